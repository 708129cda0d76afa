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
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/Scene.h"

namespace pellmoor {

class SceneBuilder {
 public:
  SceneBuilder(Scene& scene, std::string file);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // Templates and objects of a whole document; the scene is not live yet.
  void LoadDocument(const nlohmann::json& doc);
  // Only the templates and includes of a document.
  void LoadTemplates(const nlohmann::json& doc);
  // The roots of a document, from `first` for at most `count` roots; returns how many were built.
  std::size_t BuildRoots(const nlohmann::json& doc, std::size_t first, std::size_t count);
  SceneObject& BuildNode(const nlohmann::json& node, SceneObject* parent, const std::string& where);
  SceneObject& BuildTemplate(const Template& t, SceneObject* parent);
  // Runs every queued Configure now that all referenced objects exist.
  void ConfigureAll();
  // Creation, activation and start hooks for a tree built into a live scene.
  void WakeUp(SceneObject& root);

 private:
  struct PendingConfigure {
    Component* component;
    const nlohmann::json* props;
    SceneObject* owner;
    std::string file;
  };
  void ApplyNodeFields(const nlohmann::json& node, SceneObject& obj, const std::string& where,
                       bool fromTemplate);
  Scene& scene_;
  std::string file_;
  std::vector<PendingConfigure> pending_;
  int templateDepth_ = 0;
  bool woke_ = false;
};

}  // namespace pellmoor
