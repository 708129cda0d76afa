// Scene and template files. A scene file is a JSON object:
//   { "include": ["templates/Effects.json"],          shared template files, merged in
//     "templates": { "Monster": <node>, ... },        object trees copied at run time
//     "objects": [ <node>, ... ] }                    the scene's roots, in scene order
// A node: { "name", "tag", "active" (default true), "position" [x, y, z], "rotation" (z degrees),
//   "scale" [x, y, z] or a number, "components": [ { "type": "Label", ...properties } ],
//   "children": [ <node>, ... ], "template": "Name" (build the named template here, then apply this node's
//   fields on top), "patch": [ { "path": "Child/Path", "type": "Label", ...properties } ] (re-configure a
//   component inside the template) }.
// Unknown keys, unknown component types and references that name nothing are errors naming the file and
// the object path.
//
// A damaged or hostile file is an error, never a crash, so the loader has limits far beyond any scene of
// the game (the deepest today nests 8 objects and 17 JSON levels): a file nests arrays and objects at most
// kMaxJsonDepth deep, an object tree (counting the templates it uses) at most kMaxObjectDepth deep, and
// includes at most kMaxIncludeDepth files deep. An include cycle or a template that uses itself is named
// as such. `include` and template names resolve only inside the asset folder (see
// Resources::Contained). Messages name files, object paths and, shortened, names; a parse error gives
// the line and column, never the text read there.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Scene.h"

namespace pellmoor {

inline constexpr int kMaxJsonDepth = 256;
inline constexpr int kMaxObjectDepth = 64;
inline constexpr int kMaxIncludeDepth = 64;

// Text read from a file, fit for a message: at most `max` bytes (not cutting a UTF-8 character, "..."
// marking the cut) and no control characters.
std::string ShownInMessage(std::string_view text, std::size_t max = 60);

// Parses the text of a scene or template file; throws SceneError naming `file`.
nlohmann::json ParseSceneText(std::string_view text, const std::string& file);

class SceneBuilder {
 public:
  SceneBuilder(Scene& scene, std::string file);
  // Reading `file`, which outlives the builder (a template's own).
  SceneBuilder(Scene& scene, const std::string* file);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // Templates and objects of a whole document; the scene is not live yet. The scene keeps the document,
  // since its templates and properties are read from it.
  void LoadDocument(const std::shared_ptr<const nlohmann::json>& doc);
  // Only the templates and includes of a document.
  void LoadTemplates(const std::shared_ptr<const nlohmann::json>& doc);
  // The roots of a document, from `first` for at most `count` roots; returns how many were built.
  std::size_t BuildRoots(const nlohmann::json& doc, std::size_t first, std::size_t count);
  SceneObject& BuildTemplate(const Template& t, SceneObject* parent);
  // Runs every queued Configure now that all referenced objects exist.
  void ConfigureAll();
  // Creation, activation and start hooks for a tree built into a live scene.
  void WakeUp(SceneObject& root);

 private:
  using Document = std::shared_ptr<const nlohmann::json>;
  struct PendingConfigure {
    Component* component;
    const nlohmann::json* props;
    SceneObject* owner;
    const std::string* file;   // the builder's own or a template's, both outliving the configure
    const Document* document;  // likewise
  };
  // The path of the object being built, for messages: made into text only when one is shown.
  struct Where {
    const Where* parent;
    std::string_view name;
  };
  struct NodeFields;
  struct NodePlan;
  // One level deeper in the object tree while it lives.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) {}
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
    ~Depth() { --depth; }
  };
  static std::string PathText(const Where* where);
  // Where an object lies: named as it is shown in paths, or by its own name.
  static Where Named(const Where* parent, std::string_view shownName, std::string_view name);
  // Past the deepest nesting a scene may have, an error naming the object.
  Depth Enter(const Where& self);
  // `parent` is where the parent lies; `shownName` the name the object has in paths when it differs
  // from the node's own (the root of a template takes the name of the node that uses it).
  SceneObject& Build(const nlohmann::json& node, SceneObject* parent, const Where* parentWhere,
                     std::string_view shownName);
  void ApplyNodeFields(const NodeFields& node, SceneObject& obj, const Where& where);
  // The same build from a node read beforehand (see NodePlan).
  SceneObject& BuildPlanned(const NodePlan& plan, SceneObject* parent, const Where* parentWhere,
                            std::string_view shownName);
  const NodePlan* PlanOf(const nlohmann::json& node);
  // A node naming a template: the template's tree, named `name` (or after the template).
  SceneObject& BuildUsed(const std::string& templateName, std::string_view name, SceneObject* parent,
                         const Where* parentWhere, std::string_view shownName, Where& here);
  void Patch(SceneObject& obj, const std::string& path, const std::string& type, const nlohmann::json& props,
             const Where& where);
  Scene& scene_;
  std::string ownFile_;
  const std::string* file_;  // the file being read: ownFile_, or the file of the template being built
  Document ownDocument_;
  const Document* document_ = nullptr;  // the document being read, like file_
  // Lists a builder fills and empties again: the room of earlier builders is handed on (a pool fills
  // with thirty copies, each by a builder of its own).
  struct Scratch {
    std::vector<PendingConfigure> pending;
    std::vector<std::pair<const Template*, std::string_view>> using_;
  };
  static std::vector<Scratch>& SpareScratch();
  std::vector<PendingConfigure> pending_;
  std::vector<std::string> includers_;                               // the files that include this one
  std::vector<std::pair<const Template*, std::string_view>> using_;  // the templates being built, outermost
                                                                     // first
  int depth_ = 0;
  bool woke_ = false;
};

}  // namespace pellmoor
