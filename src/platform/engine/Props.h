// Component properties read from a scene file, with references to other objects, templates and named
// operations resolved against the scene. Any error names the file, the object path and the key.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace pellmoor {

struct Template;

// A bound named operation: the scene's "GameManager.OpenShop".
struct Binding {
  Component* target = nullptr;
  const Operation* operation = nullptr;
  explicit operator bool() const { return target && operation; }
  void Call() const {
    if (target && operation) operation->call(*target);
  }
};

class Props {
 public:
  // `base` is the object relative references start from; `file` is for messages.
  Props(const nlohmann::json& json, SceneObject& owner, std::string_view file);
  // Properties that lie in a parsed document kept by the scene or the resources: what is worked out from
  // them may be kept by their node (Resources::Derived).
  Props(const nlohmann::json& json, SceneObject& owner, std::string_view file,
        const std::shared_ptr<const nlohmann::json>* document);

  bool Has(std::string_view key) const;
  int Int(std::string_view key, int fallback = 0) const;
  long long Long(std::string_view key, long long fallback = 0) const;
  float Float(std::string_view key, float fallback = 0) const;
  bool Bool(std::string_view key, bool fallback = false) const;
  std::string Text(std::string_view key, std::string_view fallback = {}) const;
  // [x, y] or [x, y, z], or a single number for all three.
  Vec3 Vector(std::string_view key, Vec3 fallback = {}) const;
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components 0..1.
  Color ColorValue(std::string_view key, Color fallback = {}) const;
  // A colour written like ColorValue's, found elsewhere under `key` (a list's entry); errors name `key`.
  Color ColorOf(const nlohmann::json& value, std::string_view key) const;
  std::vector<std::string> TextList(std::string_view key) const;
  std::vector<float> FloatList(std::string_view key) const;

  // An object reference: "/Root/Child" from the scene's roots, "Child/Sub" from the owner, "." the owner.
  // Null or absent gives nullptr; a path that names nothing is an error.
  SceneObject* Object(std::string_view key) const;
  std::vector<SceneObject*> Objects(std::string_view key) const;
  // The component T on a referenced object; an error when the object has none.
  template <class T>
  T* Get(std::string_view key) const {
    SceneObject* o = Object(key);
    if (!o) return nullptr;
    T* t = o->Get<T>();
    if (!t) Fail(key, "the object '" + o->Path() + "' has no component of the expected type");
    return t;
  }
  // A template of the scene by name, or a template resource by path ("Effect/PS/FX_Heal").
  const Template* TemplateRef(std::string_view key) const;
  // "Type.Operation": the operation on the owner's component of that type, or else on the first
  // component of that type in the scene (or among the objects kept across scenes).
  Binding BindingRef(std::string_view key) const;
  Binding ResolveBinding(std::string_view text, std::string_view key) const;
  SceneObject* ResolvePath(std::string_view path, std::string_view key) const;

  const nlohmann::json& Json() const { return json_; }
  const nlohmann::json* Find(std::string_view key) const;
  SceneObject& Owner() const { return owner_; }
  std::string_view File() const { return file_; }
  // The document the properties lie in, or null when they are not in a kept document.
  const std::shared_ptr<const nlohmann::json>* Document() const { return document_; }
  [[noreturn]] void Fail(std::string_view key, std::string_view what) const;

 private:
  const nlohmann::json& json_;
  SceneObject& owner_;
  std::string_view file_;
  const std::shared_ptr<const nlohmann::json>* document_ = nullptr;
};

}  // namespace pellmoor
