// The scene keys of a component's object references, so the scene file names each field once and the
// component reads them in one loop.
#pragma once
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/engine/Props.h"

namespace pellmoor {

template <class T>
struct ObjectField {
  const char* key;
  SceneObject* T::*field;
};

template <class T, std::size_t N>
bool IsFieldKey(const ObjectField<T> (&fields)[N], std::string_view key) {
  return std::any_of(std::begin(fields), std::end(fields),
                     [key](const ObjectField<T>& f) { return key == f.key; });
}

// Refuses a key that is neither a field nor one of `alsoKnown` (the scene file's own "type" and "path"
// aside), then reads the references that are given.
template <class T, std::size_t N>
void ReadObjectFields(const Props& props, T& self, const ObjectField<T> (&fields)[N],
                      std::initializer_list<std::string_view> alsoKnown = {}) {
  const auto& json = props.Json();
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "path") continue;
    const bool known =
        IsFieldKey(fields, key) || std::find(alsoKnown.begin(), alsoKnown.end(), key) != alsoKnown.end();
    if (!known) props.Fail(key, "unknown property");
  }
  for (const auto& f : fields)
    if (props.Has(f.key)) self.*f.field = props.Object(f.key);
}

}  // namespace pellmoor
