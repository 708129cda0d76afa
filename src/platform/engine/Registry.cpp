/*
 * Looks up component types and their operations by exact name, giving null when nothing matches;
 * Get builds the shared registry on first use.
 */
#include "platform/engine/Registry.h"

namespace pellmoor {

const Operation* ComponentType::FindOperation(std::string_view op) const {
  for (const auto& o : operations)
    if (o.name == op) return &o;
  return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace pellmoor
