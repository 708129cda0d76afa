/*
 * Turns parsed JSON scene documents into scene objects, or into a SceneError naming the file and
 * node. ParseSceneText reads the text; LoadTemplates then registers included and own templates,
 * after which Build creates the object trees, from a kept NodePlan where the node has one and
 * otherwise by walking and checking the JSON. Both routes only queue component properties in
 * pending_, each entry with its file and document. ConfigureAll must run once the trees exist, and
 * WakeUp after it hands the root to the scene. The builder tracks its position in file_,
 * document_, using_ and depth_, which change as templates nest.
 */
#include "platform/engine/SceneFile.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"
#include "platform/engine/Resources.h"

namespace pellmoor {
namespace {
using nlohmann::json;

// Gives messages one shape, such as "shop.json: /Canvas/Shop: 'tag' must be text"; an empty
// `where` means the document itself and is shown as "/". Because it never returns, callers use the
// checked value straight after the call.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
  throw SceneError(file + ": " + (where.empty() ? std::string("/") : where) + ": " + what);
}

// Takes `where` as a callable so that the path text is only put together on failure. `fallback`
// supplies nothing but z, and only for a two-number list: [3, 4] with a fallback z of 5 gives (3,
// 4, 5).
template <class Where>
Vec3 ReadVector(const json& v, Vec3 fallback, const std::string& file, const Where& where, const char* key) {
  // A single number fills all three axes, so 2 gives (2, 2, 2).
  if (v.is_number()) {
    const float f = v.get<float>();
    return {f, f, f};
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    Fail(file, where(), std::string("'") + key + "' must be [x, y] or [x, y, z]");
  for (const auto& c : v)
    if (!c.is_number()) Fail(file, where(), std::string("'") + key + "' must hold numbers");
  return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : fallback.z};
}

std::string Shown(std::string_view name) { return ShownInMessage(name); }

// Writes a chain for cycle messages, such as "a -> b -> a", with each part passed through Shown.
std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " -> ") + Shown(p);
  return out;
}

// "line L, column C" of a byte offset (both from 1).
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  // A parser can report an offset just past the text; clipping it keeps the count below within the
  // text.
  offset = std::min(offset, text.size());
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + offset, '\n'));
  const std::size_t lineStart = text.rfind('\n', offset == 0 ? 0 : offset - 1);
  const std::size_t column = offset == 0 || lineStart == std::string_view::npos || text[lineStart] != '\n'
                                 ? offset + 1
                                 : offset - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the nesting of arrays and objects first goes past the limit, or npos. The parser itself would
// take any depth, but copying and walking a document recurses.
std::size_t TooDeepAt(std::string_view text) {
  // Counts brackets without checking that they match: a stray closing one can take the count below
  // zero, but such text is not valid JSON and the parser rejects it afterwards.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets later in it are not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The limit itself is still allowed; the bracket that opens one level more is the one
      // reported.
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The keys a node may have, found in one pass over the node; false for any other key.
enum class NodeKey {
  Name,
  Tag,
  Active,
  Position,
  Rotation,
  Scale,
  Components,
  Children,
  Template,
  Patch,
  // Accepted so that files can carry notes; its value is neither checked nor used.
  Comment
};
// Switches on the length first, so a key is compared with four names at most. A new key must go
// under the case of its own length, or it is reported as unknown. `out` is written only on a
// match.
bool NodeKeyOf(std::string_view k, NodeKey& out) {
  auto is = [&](std::string_view name, NodeKey key) {
    if (k != name) return false;
    out = key;
    return true;
  };
  switch (k.size()) {
    case 3:
      return is("tag", NodeKey::Tag);
    case 4:
      return is("name", NodeKey::Name);
    case 5:
      return is("scale", NodeKey::Scale) || is("patch", NodeKey::Patch);
    case 6:
      return is("active", NodeKey::Active);
    case 7:
      return is("comment", NodeKey::Comment);
    case 8:
      return is("position", NodeKey::Position) || is("rotation", NodeKey::Rotation) ||
             is("children", NodeKey::Children) || is("template", NodeKey::Template);
    case 10:
      return is("components", NodeKey::Components);
    default:
      return false;
  }
}
}  // namespace

// Makes text from a file fit for a message: at most `max` bytes, with control characters replaced
// by '?' so that it cannot break the line. "..." is added after the limit is applied, so a cut
// result can be up to three bytes longer than `max`.
std::string ShownInMessage(std::string_view text, std::size_t max) {
  std::size_t n = std::min(text.size(), max);
  // Steps back over UTF-8 continuation bytes so that a cut never splits a character. With max 4
  // and a two-byte character at bytes 3 and 4, text[4] is a continuation byte, so n drops to 3 and
  // the whole character is left out.
  if (n < text.size())
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::string out(text.substr(0, n));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (n < text.size()) out += "...";
  return out;
}

// Measures the depth before parsing, since the limit protects the recursive work done on the
// finished document. Parser exceptions leave here as SceneError, so callers handle one type.
nlohmann::json ParseSceneText(std::string_view text, const std::string& file) {
  if (const std::size_t at = TooDeepAt(text); at != std::string_view::npos)
    throw SceneError(file + ": arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels at " + LineAndColumn(text, at));
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser's own text quotes the bytes it read: keep only its reason.
    std::string reason = e.what();
    // The library's message has its own position in front, up to the first ": ", and the quoted
    // input after "; last read". Both are cut, because the position is given again in this code's
    // own form.
    const std::size_t colon = reason.find(": ");
    reason = colon == std::string::npos ? std::string() : reason.substr(colon + 2);
    if (const std::size_t cut = reason.find("; last read"); cut != std::string::npos) reason.resize(cut);
    // The parser counts bytes from 1 and uses 0 for no position, while LineAndColumn takes an
    // offset from 0; the test stops 0 from wrapping round to a huge offset.
    throw SceneError(file + ": not valid JSON at " + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) +
                     (reason.empty() ? std::string() : " (" + Shown(reason) + ")"));
  } catch (const json::exception&) {
    throw SceneError(file + ": not valid JSON");
  }
}

// Vectors left by finished builders, one list per thread, so they are passed on without a lock.
// They are empty and are kept for their capacity.
std::vector<SceneBuilder::Scratch>& SceneBuilder::SpareScratch() {
  thread_local std::vector<Scratch> spare;
  return spare;
}

// The null pointer makes the other constructor point file_ at ownFile_. Filling ownFile_
// afterwards is enough, since file_ holds the member's address and not its text.
SceneBuilder::SceneBuilder(Scene& scene, std::string file)
    : SceneBuilder(scene, static_cast<const std::string*>(nullptr)) {
  ownFile_ = std::move(file);
}

// Keeps only the pointer, so a string passed here must outlive the builder and its queued
// configure entries. The cast in the constructor above selects this overload.
SceneBuilder::SceneBuilder(Scene& scene, const std::string* file)
    : scene_(scene), file_(file ? file : &ownFile_) {
  // Holds back waking while this builder works. It must be matched by exactly one FinishBuilding,
  // made by WakeUp or else by the destructor.
  ++scene_.building_;
  std::vector<Scratch>& spare = SpareScratch();
  if (!spare.empty()) {
    pending_ = std::move(spare.back().pending);
    using_ = std::move(spare.back().using_);
    spare.pop_back();
  }
}

// Registers the document's templates without building objects. Includes are handled first, so the
// templates of an included file are added before those of the file that names it.
void SceneBuilder::LoadTemplates(const std::shared_ptr<const json>& document) {
  if (!document) Fail(*file_, "", "a scene file must hold a JSON object");
  // Must come before templates are added: they hold raw pointers to nodes inside this document.
  scene_.KeepDocument(document);
  if (!document_) {
    ownDocument_ = document;
    document_ = &ownDocument_;
  }
  const json& doc = *document;
  if (!doc.is_object()) Fail(*file_, "", "a scene file must hold a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Unknown top-level keys are errors, so a misspelt "objects" is reported instead of giving an
    // empty scene.
    if (it.key() != "include" && it.key() != "templates" && it.key() != "objects" && it.key() != "name" &&
        it.key() != "comment")
      Fail(*file_, "", "unknown key '" + Shown(it.key()) + "'");
  }
  if (auto inc = doc.find("include"); inc != doc.end()) {
    if (!inc->is_array()) Fail(*file_, "", "'include' must be a list of files");
    Resources& res = scene_.GetEngine().GetResources();
    for (const auto& f : *inc) {
      if (!f.is_string()) Fail(*file_, "", "'include' must be a list of files");
      const std::string named = f.get<std::string>();
      const std::string rel = res.Contained(named);
      if (rel.empty())
        Fail(*file_, "", "'include' must name a file inside the asset folder, not '" + Shown(named) + "'");
      // The files open on the way to this one, outermost first, then this one. Only that route
      // counts, so two files may both include a third without it being a cycle.
      std::vector<std::string> chain = includers_;
      chain.push_back(*file_);
      // If a includes b and b includes a, the chain inside b is [a, b]; a is found in it and the
      // message ends with "a -> b -> a".
      if (std::find(chain.begin(), chain.end(), rel) != chain.end()) {
        chain.push_back(rel);
        Fail(*file_, "", "'include' makes a cycle: " + Joined(chain));
      }
      // The chain already counts this file, so the included one would be number size + 1; a route
      // therefore holds at most kMaxIncludeDepth files.
      if (chain.size() >= static_cast<std::size_t>(kMaxIncludeDepth))
        Fail(*file_, "", "includes nest deeper than " + std::to_string(kMaxIncludeDepth) + " files");
      const std::shared_ptr<const json> sub = res.Document(rel);
      if (!sub) Fail(*file_, "", "included file '" + Shown(rel) + "' is missing or empty");
      // A builder of its own gives the included file its own name in messages and its own chain.
      // It queues no components, and its destructor closes the build it opened.
      SceneBuilder inner(scene_, rel);
      inner.includers_ = std::move(chain);
      inner.LoadTemplates(sub);
    }
  }
  if (auto t = doc.find("templates"); t != doc.end()) {
    if (!t->is_object()) Fail(*file_, "", "'templates' must be an object of name to node");
    for (auto it = t->begin(); it != t->end(); ++it) {
      if (!it->is_object()) Fail(*file_, "/" + Shown(it.key()), "a template must be an object node");
      scene_.AddTemplate(Template{it.key(), *file_, &*it, document});
    }
  }
}

// Templates go first so that objects can use them wherever they stand in the file. LoadTemplates
// has also made sure that the document is not null and is an object, which the dereference after
// it needs.
void SceneBuilder::LoadDocument(const std::shared_ptr<const json>& document) {
  LoadTemplates(document);
  const json& doc = *document;
  const auto objs = doc.find("objects");
  if (objs == doc.end()) return;
  // The size is taken before the type is known; BuildRoots checks that "objects" is a list before
  // it reads an element.
  BuildRoots(doc, 0, objs->size());
}

// Builds a slice of the roots, so a caller can spread a scene over several calls. The result is
// how many were built, and fewer than `count` means the list has ended: with 5 objects, first 4
// and count 3 it builds one and returns 1.
std::size_t SceneBuilder::BuildRoots(const json& doc, std::size_t first, std::size_t count) {
  const auto objs = doc.find("objects");
  if (objs == doc.end()) return 0;
  if (!objs->is_array()) Fail(*file_, "", "'objects' must be a list of nodes");
  std::size_t built = 0;
  for (std::size_t i = first; i < objs->size() && built < count; ++i, ++built)
    Build((*objs)[i], nullptr, nullptr, {});
  return built;
}

// Puts the template on using_ before building, so a node inside that names the same template is
// caught as a cycle. document_ is switched for the build because plans and queued properties must
// be tied to the document that holds their nodes.
SceneObject& SceneBuilder::BuildTemplate(const Template& t, SceneObject* parent) {
  using_.emplace_back(&t, t.name);
  const Document* outerDocument = std::exchange(document_, &t.document);
  SceneObject& obj = Build(*t.node, parent, nullptr, t.name);
  document_ = outerDocument;
  using_.pop_back();
  obj.SetName(t.name + "(Clone)");
  return obj;
}

// Follows the parent links to the root and writes names on the way back, giving "/Canvas/Shop".
// The links point at Where values in the callers' stack frames, so a path can only be made while
// those calls are running.
std::string SceneBuilder::PathText(const Where* where) {
  if (!where) return {};
  return PathText(where->parent) + "/" + Shown(where->name);
}

struct SceneBuilder::NodeFields {
  const json* name = nullptr;
  const json* tag = nullptr;
  const json* active = nullptr;
  const json* position = nullptr;
  const json* rotation = nullptr;
  const json* scale = nullptr;
  const json* components = nullptr;
  const json* children = nullptr;
  const json* templateName = nullptr;
  const json* patch = nullptr;
  // Points at the key inside the node. The JSON library iterates object keys in sorted order, so
  // with several unknown keys the alphabetically first is reported, not the first written.
  const std::string* unknown = nullptr;  // the first key that is none of these

  // The fields of an object node, in one pass over its keys.
  static NodeFields Of(const json& node) {
    // Only sorts the values by key; types are not checked here, so both readers of these fields
    // must test each value before using it.
    NodeFields f;
    for (auto it = node.begin(); it != node.end(); ++it) {
      const std::string& key = it.key();
      NodeKey known{};
      if (!NodeKeyOf(key, known)) {
        if (!f.unknown) f.unknown = &key;
        continue;
      }
      const json* v = &*it;
      switch (known) {
        case NodeKey::Name:
          f.name = v;
          break;
        case NodeKey::Tag:
          f.tag = v;
          break;
        case NodeKey::Active:
          f.active = v;
          break;
        case NodeKey::Position:
          f.position = v;
          break;
        case NodeKey::Rotation:
          f.rotation = v;
          break;
        case NodeKey::Scale:
          f.scale = v;
          break;
        case NodeKey::Components:
          f.components = v;
          break;
        case NodeKey::Children:
          f.children = v;
          break;
        case NodeKey::Template:
          f.templateName = v;
          break;
        case NodeKey::Patch:
          f.patch = v;
          break;
        case NodeKey::Comment:
          break;
      }
    }
    return f;
  }
};

// A node read once and kept by its document: copies of a template and the roots of a scene that comes
// again are built without walking JSON, looking up type names or checking fields. Only a node that passes
// every check of the build from JSON is planned, so any fault is still named by that build; what depends
// on the scene (the templates a node uses, patch targets, depth) is looked at on every build, as before.
struct SceneBuilder::NodePlan {
  struct Vector {
    Vec3 value;
    bool hasZ = true;  // false: [x, y], z stays as it was
  };
  // `props` points at the component's whole JSON object inside the document, which therefore has
  // to live as long as the plan.
  struct Part {
    const ComponentType* type;
    const json* props;
  };
  struct PatchStep {
    std::string path;
    std::string type;
    const json* props;
  };
  std::string name;
  const std::string* templateName = nullptr;
  std::optional<std::string> tag;
  std::optional<Vector> position, scale;
  std::optional<float> rotation;
  std::optional<bool> active;
  std::vector<Part> components;
  std::vector<NodePlan> children;
  std::vector<PatchStep> patches;

  // False when the node has any fault the build from JSON would report.
  static bool Read(const json& node, NodePlan& out) {
    if (!node.is_object()) return false;
    const NodeFields f = NodeFields::Of(node);
    if (f.unknown) return false;
    if (f.name) {
      if (!f.name->is_string()) return false;
      out.name = f.name->get<std::string>();
    }
    if (f.tag && !Take(*f.tag, &json::is_string, out.tag)) return false;
    if (f.active && !Take(*f.active, &json::is_boolean, out.active)) return false;
    if (f.rotation && !Take(*f.rotation, &json::is_number, out.rotation)) return false;
    if (f.position && !ReadVector(*f.position, out.position)) return false;
    if (f.scale && !ReadVector(*f.scale, out.scale)) return false;
    if (f.templateName) {
      if (!f.templateName->is_string()) return false;
      out.templateName = &f.templateName->get_ref<const std::string&>();
    }
    if (const json* v = f.components) {
      if (!v->is_array()) return false;
      out.components.reserve(v->size());
      for (const auto& c : *v) {
        if (!c.is_object()) return false;
        const auto type = c.find("type");
        if (type == c.end() || !type->is_string()) return false;
        // The type is looked up once and its pointer kept, which saves the lookup by name for
        // later copies.
        const ComponentType* ct = TypeRegistry::Get().Find(type->get_ref<const std::string&>());
        if (!ct) return false;
        out.components.push_back({ct, &c});
      }
    }
    if (const json* v = f.children) {
      if (!v->is_array()) return false;
      out.children.resize(v->size());
      // Children are planned inside their parent, so one faulty descendant leaves the whole node
      // without a plan.
      for (std::size_t i = 0; i < v->size(); ++i)
        if (!Read((*v)[i], out.children[i])) return false;
    }
    if (const json* v = f.patch) {
      if (!v->is_array()) return false;
      for (const auto& p : *v) {
        if (!p.is_object()) return false;
        const auto path = p.find("path");
        if (path != p.end() && !path->is_string()) return false;
        const auto type = p.find("type");
        if (type == p.end() || !type->is_string()) return false;
        // A patch without a path gets ".", the same default as in the JSON build.
        out.patches.push_back(
            {path == p.end() ? std::string(".") : path->get<std::string>(), type->get<std::string>(), &p});
      }
    }
    // A name may be left out only when a template is used, since BuildUsed then falls back to the
    // template's name.
    return out.templateName || !out.name.empty();
  }

 private:
  template <class T>
  static bool Take(const json& v, bool (json::*is)() const noexcept, std::optional<T>& out) {
    if (!(v.*is)()) return false;
    out = v.get<T>();
    return true;
  }
  // Has no object to take z from, as a plan serves many copies. For [x, y] it stores 0 with hasZ
  // false, and BuildPlanned puts in the real z.
  static bool ReadVector(const json& v, std::optional<Vector>& out) {
    if (v.is_number()) {
      const float f = v.get<float>();
      out = Vector{{f, f, f}, true};
      return true;
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (const auto& c : v)
      if (!c.is_number()) return false;
    out =
        Vector{{v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f}, v.size() > 2};
    return true;
  }
};

// Finds or makes the plan of a node, keyed by the node's address and kept with its document.
// Without a document nothing could bound the plan's life, so null is returned and the JSON route
// is used.
const SceneBuilder::NodePlan* SceneBuilder::PlanOf(const json& node) {
  if (!document_ || !*document_) return nullptr;
  Resources& res = scene_.GetEngine().GetResources();
  if (const NodePlan* known = res.Derived<NodePlan>(&node)) return known;
  NodePlan plan;
  // A failed read is not remembered. Build then walks this node's JSON, and its children come back
  // here one by one, so sound children still get plans before the fault is reached.
  if (!NodePlan::Read(node, plan)) return nullptr;
  return &res.KeepDerived(*document_, &node, std::move(plan));
}

// Picks the name for messages: the one given by the use of a template, then the node's own, then
// "?". Only views are stored, so the text must outlive the Where.
SceneBuilder::Where SceneBuilder::Named(const Where* parent, std::string_view shownName,
                                        std::string_view name) {
  return {parent, !shownName.empty() ? shownName : !name.empty() ? name : std::string_view("?")};
}

// The check comes before the increment, so a refused node leaves depth_ as it was. A node that
// uses a template takes two levels, one for itself and one for the template's root node built
// inside it.
SceneBuilder::Depth SceneBuilder::Enter(const Where& self) {
  if (depth_ + 1 > kMaxObjectDepth)
    Fail(*file_, PathText(&self), "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
  return Depth(++depth_);
}

// Must apply fields in the same order as ApplyNodeFields, or a node would come out differently by
// the two routes. A used template is built first, so the node's own tag, position and other fields
// then override it.
SceneObject& SceneBuilder::BuildPlanned(const NodePlan& n, SceneObject* parent, const Where* parentWhere,
                                        std::string_view shownName) {
  const std::string_view name = n.name;
  const Where self = Named(parentWhere, shownName, name);
  const Depth depth = Enter(self);
  Where here = self;
  SceneObject& obj = n.templateName ? BuildUsed(*n.templateName, name, parent, parentWhere, shownName, here)
                                    : scene_.Create(n.name, parent);
  if (n.tag) obj.SetTag(*n.tag);
  if (n.position) {
    Vec3 p = n.position->value;
    // [x, y] keeps the z the object already has, which may come from its template; a scale without
    // z gets 1 instead, whatever the template had.
    if (!n.position->hasZ) p.z = obj.LocalPosition().z;
    obj.SetLocalPosition(p);
  }
  if (n.rotation) obj.SetLocalRotation(*n.rotation);
  if (n.scale) {
    Vec3 s = n.scale->value;
    if (!n.scale->hasZ) s.z = 1;
    obj.SetLocalScale(s);
  }
  obj.Reserve(n.components.size(), n.children.size());
  // Components are created now but configured later, so their properties can refer to objects
  // further on in the tree.
  for (const NodePlan::Part& part : n.components)
    pending_.push_back({&obj.AddOfType(*part.type), part.props, &obj, file_, document_});
  for (const NodePlan& child : n.children) BuildPlanned(child, &obj, &here, {});
  // Patches follow the children because a path may lead to one of them. They are also queued after
  // the component's own properties, so Configure runs on it again with the patch and the patch has
  // the last word.
  for (const NodePlan::PatchStep& p : n.patches) Patch(obj, p.path, p.type, *p.props, here);
  if (n.active) obj.SetActive(*n.active);
  return obj;
}

// A node with a plan needs no further checks of its fields. Otherwise the checks below name the
// fault, or build the node when there is no document to keep a plan with.
SceneObject& SceneBuilder::Build(const json& node, SceneObject* parent, const Where* parentWhere,
                                 std::string_view shownName) {
  if (const NodePlan* plan = PlanOf(node)) return BuildPlanned(*plan, parent, parentWhere, shownName);
  if (!node.is_object()) Fail(*file_, PathText(parentWhere), "a node must be a JSON object");
  const NodeFields f = NodeFields::Of(node);
  std::string_view name;
  if (f.name) {
    if (!f.name->is_string()) Fail(*file_, PathText(parentWhere), "'name' must be text");
    name = f.name->get_ref<const std::string&>();
  }
  // The name is read before unknown keys are reported, so that the message can say which node has
  // them.
  const Where self = Named(parentWhere, shownName, name);
  const Depth depth = Enter(self);
  if (f.unknown) Fail(*file_, PathText(&self), "unknown key '" + Shown(*f.unknown) + "'");
  SceneObject* obj = nullptr;
  Where here = self;
  if (f.templateName) {
    if (!f.templateName->is_string()) Fail(*file_, PathText(&self), "'template' must be a template name");
    obj =
        &BuildUsed(f.templateName->get_ref<const std::string&>(), name, parent, parentWhere, shownName, here);
  } else {
    if (name.empty()) Fail(*file_, PathText(parentWhere) + "/?", "a node needs a 'name'");
    obj = &scene_.Create(std::string(name), parent);
  }
  ApplyNodeFields(f, *obj, here);
  return *obj;
}

// Builds the template a node uses and gives the result the node's name, or the template's when it
// has none. `here` is set before the first check, so failures name this node and the caller can
// place children and patches under it.
SceneObject& SceneBuilder::BuildUsed(const std::string& tname, std::string_view name, SceneObject* parent,
                                     const Where* parentWhere, std::string_view shownName, Where& here) {
  const std::string_view objName = !shownName.empty() ? shownName : !name.empty() ? name : tname;
  here = {parentWhere, objName};
  Resources& res = scene_.GetEngine().GetResources();
  // The scene's own templates come first; the resources are asked only when the scene has none of
  // that name.
  const Template* tpl = scene_.FindTemplate(tname);
  if (!tpl) {
    if (!res.TemplateInside(tname))
      Fail(*file_, PathText(&here), "the template '" + Shown(tname) + "' is not inside the asset folder");
    tpl = res.LoadTemplate(tname);
  }
  if (!tpl) Fail(*file_, PathText(&here), "unknown template '" + Shown(tname) + "'");
  for (const auto& [used, usedName] : using_) {
    // Compares templates by address. If B uses C and C uses B while A is being built, using_ is
    // [A, B, C]; the message starts at the first match and shows "B -> C -> B".
    if (used != tpl) continue;
    std::vector<std::string> chain;
    bool from = false;
    for (const auto& [u, n] : using_) {
      from = from || u == tpl;
      if (from) chain.emplace_back(n);
    }
    chain.push_back(tname);
    Fail(*file_, PathText(&here), "the template '" + Shown(tname) + "' uses itself (" + Joined(chain) + ")");
  }
  // Built by this builder so its properties resolve once the whole tree exists; messages name the
  // template's own file.
  using_.emplace_back(tpl, tname);
  const std::string* outerFile = std::exchange(file_, &tpl->file);
  const Document* outerDocument = std::exchange(document_, &tpl->document);
  SceneObject& obj = Build(*tpl->node, parent, parentWhere, objName);
  // Goes back to the using file before the caller queues its own components and patches, whose
  // properties lie in the outer document.
  file_ = outerFile;
  document_ = outerDocument;
  using_.pop_back();
  obj.SetName(std::string(name.empty() ? std::string_view(tname) : name));
  return obj;
}

// Queues one more Configure for an existing component and changes nothing at once. When the target
// has several components of the type, the last is taken, as the loop does not stop at a match.
void SceneBuilder::Patch(SceneObject& obj, const std::string& path, const std::string& type, const json& p,
                         const Where& at) {
  SceneObject* target = obj.FindChild(path);
  if (!target) Fail(*file_, PathText(&at), "patch path '" + Shown(path) + "' names no child");
  Component* comp = nullptr;
  for (const auto& c : target->Components())
    if (c->Type() && c->Type()->name == type) comp = c.get();
  if (!comp) Fail(*file_, target->Path(), "patch names a missing component '" + Shown(type) + "'");
  pending_.push_back({comp, &p, target, file_, document_});
}

void SceneBuilder::ApplyNodeFields(const NodeFields& node, SceneObject& obj, const Where& at) {
  // Messages only: the path is made into text when something is wrong.
  auto where = [&at] { return PathText(&at); };
  if (const json* v = node.tag) {
    if (!v->is_string()) Fail(*file_, where(), "'tag' must be text");
    obj.SetTag(v->get<std::string>());
  }
  if (const json* v = node.position)
    obj.SetLocalPosition(ReadVector(*v, obj.LocalPosition(), *file_, where, "position"));
  if (const json* v = node.rotation) {
    if (!v->is_number()) Fail(*file_, where(), "'rotation' must be a number of degrees");
    obj.SetLocalRotation(v->get<float>());
  }
  if (const json* v = node.scale) obj.SetLocalScale(ReadVector(*v, {1, 1, 1}, *file_, where, "scale"));
  // Sizes are read ahead of the type checks below, so a value that is not a list counts as 0 here
  // and is reported there.
  obj.Reserve(node.components && node.components->is_array() ? node.components->size() : 0,
              node.children && node.children->is_array() ? node.children->size() : 0);
  if (const json* v = node.components) {
    if (!v->is_array()) Fail(*file_, where(), "'components' must be a list");
    for (const auto& c : *v) {
      if (!c.is_object()) Fail(*file_, where(), "a component must be an object with a 'type'");
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) Fail(*file_, where(), "a component needs a 'type'");
      const std::string& typeName = type->get_ref<const std::string&>();
      const ComponentType* ct = TypeRegistry::Get().Find(typeName);
      if (!ct) Fail(*file_, where(), "unknown component type '" + Shown(typeName) + "'");
      Component& comp = obj.AddOfType(*ct);
      pending_.push_back({&comp, &c, &obj, file_, document_});
    }
  }
  if (const json* v = node.children) {
    if (!v->is_array()) Fail(*file_, where(), "'children' must be a list of nodes");
    for (const auto& child : *v) Build(child, &obj, &at, {});
  }
  if (const json* v = node.patch) {
    if (!v->is_array()) Fail(*file_, where(), "'patch' must be a list");
    for (const auto& p : *v) {
      if (!p.is_object()) Fail(*file_, where(), "a patch must be an object");
      const std::string path = p.value("path", std::string("."));
      // Tested here as well as in Patch, so a wrong path is reported before a missing 'type'.
      if (!obj.FindChild(path)) Fail(*file_, where(), "patch path '" + Shown(path) + "' names no child");
      auto type = p.find("type");
      if (type == p.end() || !type->is_string()) Fail(*file_, where(), "a patch needs the component 'type'");
      Patch(obj, path, type->get<std::string>(), p, at);
    }
  }
  if (const json* v = node.active) {
    if (!v->is_boolean()) Fail(*file_, where(), "'active' must be true or false");
    obj.SetActive(v->get<bool>());
  }
}

// Runs the queued entries in order, including those added meanwhile. The queue is cleared only
// when none of them throws.
void SceneBuilder::ConfigureAll() {
  // Configure may instantiate templates (pools made at configure time), which appends to pending_.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // A copy, because an append during Configure can move the vector's storage and leave a
    // reference dangling; the index loop is needed for the same reason.
    const PendingConfigure p = pending_[i];
    try {
      Props props(*p.props, *p.owner, *p.file, p.document);
      p.component->Configure(props);
    } catch (const SceneError&) {
      throw;
    } catch (const nlohmann::json::exception& e) {
      Fail(*p.file, p.owner->Path(),
           std::string("bad property of ") + (p.component->Type() ? p.component->Type()->name : "?") + ": " +
               e.what());
    }
  }
  pending_.clear();
}

void SceneBuilder::WakeUp(SceneObject& root) {
  // Set before the call so that the destructor does not finish the build a second time if the call
  // throws.
  woke_ = true;
  scene_.FinishBuilding(&root);
}

SceneBuilder::~SceneBuilder() {
  // Reached when building failed or WakeUp was never called; without it building_ would stay
  // raised and other trees would go on waiting.
  if (!woke_) scene_.FinishBuilding(nullptr);
  std::vector<Scratch>& spare = SpareScratch();
  // Keeps at most eight spares per thread; past that the vectors are simply freed.
  if (spare.size() >= 8) return;
  // Emptied before they are handed on, so the next builder gets capacity and no entries that point
  // at this one's objects.
  pending_.clear();
  using_.clear();
  try {
    spare.push_back({std::move(pending_), std::move(using_)});
  } catch (const std::bad_alloc&) {
    // Only room that would have been reused is lost.
  }
}

}  // namespace pellmoor
