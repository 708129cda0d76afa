#include "platform/engine/SceneFile.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"

namespace pellmoor {
namespace {
using nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
  throw SceneError(file + ": " + (where.empty() ? std::string("/") : where) + ": " + what);
}

Vec3 ReadVector(const json& v, Vec3 fallback, const std::string& file, const std::string& where,
                const char* key) {
  if (v.is_number()) {
    const float f = v.get<float>();
    return {f, f, f};
  }
  if (!v.is_array() || v.size() < 2 || v.size() > 3)
    Fail(file, where, std::string("'") + key + "' must be [x, y] or [x, y, z]");
  for (const auto& c : v)
    if (!c.is_number()) Fail(file, where, std::string("'") + key + "' must hold numbers");
  return {v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : fallback.z};
}

bool IsNodeKey(const std::string& k) {
  static const char* keys[] = {"name",       "tag",      "active",   "position", "rotation", "scale",
                               "components", "children", "template", "patch",    "comment"};
  for (const char* n : keys)
    if (k == n) return true;
  return false;
}
}  // namespace

SceneBuilder::SceneBuilder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {
  ++scene_.building_;
}

void SceneBuilder::LoadTemplates(const json& doc) {
  if (!doc.is_object()) Fail(file_, "", "a scene file must hold a JSON object");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "include" && it.key() != "templates" && it.key() != "objects" && it.key() != "name" &&
        it.key() != "comment")
      Fail(file_, "", "unknown key '" + it.key() + "'");
  }
  if (auto inc = doc.find("include"); inc != doc.end()) {
    if (!inc->is_array()) Fail(file_, "", "'include' must be a list of files");
    for (const auto& f : *inc) {
      if (!f.is_string()) Fail(file_, "", "'include' must be a list of files");
      const std::string rel = f.get<std::string>();
      const std::string text = scene_.GetEngine().GetResources().ReadText(rel);
      if (text.empty()) Fail(file_, "", "included file '" + rel + "' is missing or empty");
      json sub;
      try {
        sub = json::parse(text);
      } catch (const json::exception& e) {
        Fail(rel, "", std::string("not valid JSON: ") + e.what());
      }
      SceneBuilder inner(scene_, rel);
      inner.LoadTemplates(sub);
    }
  }
  if (auto t = doc.find("templates"); t != doc.end()) {
    if (!t->is_object()) Fail(file_, "", "'templates' must be an object of name to node");
    for (auto it = t->begin(); it != t->end(); ++it) {
      if (!it->is_object()) Fail(file_, "/" + it.key(), "a template must be an object node");
      scene_.AddTemplate(Template{it.key(), file_, *it});
    }
  }
}

void SceneBuilder::LoadDocument(const json& doc) {
  LoadTemplates(doc);
  const auto objs = doc.find("objects");
  if (objs == doc.end()) return;
  BuildRoots(doc, 0, objs->size());
}

std::size_t SceneBuilder::BuildRoots(const json& doc, std::size_t first, std::size_t count) {
  const auto objs = doc.find("objects");
  if (objs == doc.end()) return 0;
  if (!objs->is_array()) Fail(file_, "", "'objects' must be a list of nodes");
  std::size_t built = 0;
  for (std::size_t i = first; i < objs->size() && built < count; ++i, ++built)
    BuildNode((*objs)[i], nullptr, "");
  return built;
}

SceneObject& SceneBuilder::BuildTemplate(const Template& t, SceneObject* parent) {
  SceneObject& obj = BuildNode(t.node, parent, "/" + t.name);
  obj.SetName(t.name + "(Clone)");
  return obj;
}

SceneObject& SceneBuilder::BuildNode(const json& node, SceneObject* parent, const std::string& where) {
  if (!node.is_object()) Fail(file_, where, "a node must be a JSON object");
  std::string name;
  if (auto n = node.find("name"); n != node.end()) {
    if (!n->is_string()) Fail(file_, where, "'name' must be text");
    name = n->get<std::string>();
  }
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!IsNodeKey(it.key()))
      Fail(file_, where + "/" + (name.empty() ? "?" : name), "unknown key '" + it.key() + "'");
  SceneObject* obj = nullptr;
  std::string here;
  if (auto t = node.find("template"); t != node.end()) {
    if (!t->is_string()) Fail(file_, where, "'template' must be a template name");
    const std::string tname = t->get<std::string>();
    const Template* tpl = scene_.FindTemplate(tname);
    if (!tpl) tpl = scene_.GetEngine().GetResources().LoadTemplate(tname);
    if (!tpl) Fail(file_, where + "/" + (name.empty() ? tname : name), "unknown template '" + tname + "'");
    if (++templateDepth_ > 16) Fail(file_, where, "templates nest too deeply (a template uses itself?)");
    // Built by this builder so its properties resolve once the whole tree exists; messages name the
    // template's own file.
    std::string outerFile = std::exchange(file_, tpl->file);
    obj = &BuildNode(tpl->node, parent, "/" + tname);
    file_ = std::move(outerFile);
    --templateDepth_;
    obj->SetName(name.empty() ? tname : name);
    here = where + "/" + obj->Name();
  } else {
    if (name.empty()) Fail(file_, where + "/?", "a node needs a 'name'");
    obj = &scene_.Create(name, parent);
    here = where + "/" + name;
  }
  ApplyNodeFields(node, *obj, here, false);
  return *obj;
}

void SceneBuilder::ApplyNodeFields(const json& node, SceneObject& obj, const std::string& where, bool) {
  if (auto v = node.find("tag"); v != node.end()) {
    if (!v->is_string()) Fail(file_, where, "'tag' must be text");
    obj.SetTag(v->get<std::string>());
  }
  if (auto v = node.find("position"); v != node.end())
    obj.SetLocalPosition(ReadVector(*v, obj.LocalPosition(), file_, where, "position"));
  if (auto v = node.find("rotation"); v != node.end()) {
    if (!v->is_number()) Fail(file_, where, "'rotation' must be a number of degrees");
    obj.SetLocalRotation(v->get<float>());
  }
  if (auto v = node.find("scale"); v != node.end())
    obj.SetLocalScale(ReadVector(*v, {1, 1, 1}, file_, where, "scale"));
  if (auto v = node.find("components"); v != node.end()) {
    if (!v->is_array()) Fail(file_, where, "'components' must be a list");
    for (const auto& c : *v) {
      if (!c.is_object()) Fail(file_, where, "a component must be an object with a 'type'");
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) Fail(file_, where, "a component needs a 'type'");
      const ComponentType* ct = TypeRegistry::Get().Find(type->get<std::string>());
      if (!ct) Fail(file_, where, "unknown component type '" + type->get<std::string>() + "'");
      Component& comp = obj.AddOfType(*ct);
      pending_.push_back({&comp, &c, &obj, file_});
    }
  }
  if (auto v = node.find("children"); v != node.end()) {
    if (!v->is_array()) Fail(file_, where, "'children' must be a list of nodes");
    for (const auto& child : *v) BuildNode(child, &obj, where);
  }
  if (auto v = node.find("patch"); v != node.end()) {
    if (!v->is_array()) Fail(file_, where, "'patch' must be a list");
    for (const auto& p : *v) {
      if (!p.is_object()) Fail(file_, where, "a patch must be an object");
      const std::string path = p.value("path", std::string("."));
      SceneObject* target = obj.FindChild(path);
      if (!target) Fail(file_, where, "patch path '" + path + "' names no child");
      auto type = p.find("type");
      if (type == p.end() || !type->is_string()) Fail(file_, where, "a patch needs the component 'type'");
      Component* comp = nullptr;
      for (const auto& c : target->Components())
        if (c->Type() && c->Type()->name == type->get<std::string>()) comp = c.get();
      if (!comp)
        Fail(file_, target->Path(), "patch names a missing component '" + type->get<std::string>() + "'");
      pending_.push_back({comp, &p, target, file_});
    }
  }
  if (auto v = node.find("active"); v != node.end()) {
    if (!v->is_boolean()) Fail(file_, where, "'active' must be true or false");
    obj.SetActive(v->get<bool>());
  }
}

void SceneBuilder::ConfigureAll() {
  // Configure may instantiate templates (pools made at configure time), which appends to pending_.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const PendingConfigure p = pending_[i];
    try {
      Props props(*p.props, *p.owner, p.file);
      p.component->Configure(props);
    } catch (const SceneError&) {
      throw;
    } catch (const nlohmann::json::exception& e) {
      Fail(p.file, p.owner->Path(),
           std::string("bad property of ") + (p.component->Type() ? p.component->Type()->name : "?") + ": " +
               e.what());
    }
  }
  pending_.clear();
}

void SceneBuilder::WakeUp(SceneObject& root) {
  woke_ = true;
  scene_.FinishBuilding(&root);
}

SceneBuilder::~SceneBuilder() {
  if (!woke_) scene_.FinishBuilding(nullptr);
}

}  // namespace pellmoor
