// One registry maps the type names used in scene files to component constructors, and operation names to
// members, so scene files can bind buttons and animation events and code can schedule calls by name.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/TextMap.h"

namespace pellmoor {

class Component;

// A named operation without arguments on a component type.
struct Operation {
  std::string name;
  std::function<void(Component&)> call;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> make;
  std::vector<Operation> operations;
  // The engine kinds of the type's components (Component::Kind), worked out from the first one attached;
  // -1 until then.
  mutable int kinds = -1;
  const std::type_info* cppType = nullptr;  // what `make` makes
  // Which of the per-frame hooks the type overrides (Component::Hook); the passes skip the others.
  std::uint8_t hooks = 0xFF;

  const Operation* FindOperation(std::string_view op) const;
};

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}
  // Registers `fn` as operation `name`; a duplicate name on one type is an error at start.
  TypeBuilder& Op(std::string name, void (T::*fn)()) {
    if (type_.FindOperation(name)) throw RegistryError("duplicate operation " + type_.name + "." + name);
    type_.operations.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

 private:
  ComponentType& type_;
};

// The per-frame hooks T declares below the base (1 fixed step, 2 frame, 4 late frame). A hook the
// registry cannot name (declared private) counts as declared.
template <class T, class Base = Component>
constexpr std::uint8_t HooksOf() {
  using Hook = void (Base::*)(float);
  std::uint8_t mask = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFixedStep), Hook>; }) mask |= 1;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnFrame), Hook>; }) mask |= 2;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnLateFrame), Hook>; }) mask |= 4;
  return mask;
}

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  // Registers T under `name`. T may provide `static void Describe(TypeBuilder<T>&)` to add operations.
  // Registering the same C++ type again under the same name is ignored (registration functions may run
  // more than once, for example in tests); any other duplicate is an error.
  template <class T>
  const ComponentType& Add(std::string name) {
    const std::type_index key(typeid(T));
    if (auto it = byCppType_.find(key); it != byCppType_.end()) {
      if (it->second->name == name) return *it->second;
      throw RegistryError("type registered twice under two names: " + it->second->name + ", " + name);
    }
    if (Find(name)) throw RegistryError("duplicate component type name " + name);
    auto type = std::make_unique<ComponentType>();
    type->name = std::move(name);
    type->make = [] { return std::unique_ptr<Component>(new T()); };
    type->cppType = &typeid(T);
    type->hooks = HooksOf<T>();
    if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) {
      TypeBuilder<T> builder(*type);
      T::Describe(builder);
    }
    const ComponentType& ref = *type;
    byName_.emplace(ref.name, type.get());
    byCppType_.emplace(key, type.get());
    types_.push_back(std::move(type));
    return ref;
  }

  const ComponentType* Find(std::string_view name) const;
  template <class T>
  const ComponentType* TypeOf() const {
    auto it = byCppType_.find(std::type_index(typeid(T)));
    return it == byCppType_.end() ? nullptr : it->second;
  }

 private:
  std::vector<std::unique_ptr<ComponentType>> types_;
  TextMap<ComponentType*> byName_;  // every component of a scene file is looked up by name
  std::unordered_map<std::type_index, ComponentType*> byCppType_;
};

// Registers the engine's own component types (bodies, colliders, renderers, animation, camera).
void RegisterEngineTypes();

}  // namespace pellmoor
