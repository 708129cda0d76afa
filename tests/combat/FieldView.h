// What stands on the field, as a player would see it: the active objects of a scene by name
// ("Hornshot(Clone)", "effect03(Clone)"), wherever they hang in the tree.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace pellmoor::testing {

inline void CollectActive(SceneObject &o, const std::string &name, std::vector<SceneObject *> &out) {
  if (!o.ActiveSelf()) return;
  if (o.Name() == name) out.push_back(&o);
  for (SceneObject *c : o.Children()) CollectActive(*c, name, out);
}

// The active copies of a template ("Hornshot" finds "Hornshot(Clone)").
inline std::vector<SceneObject *> OnField(const Scene &scene, const std::string &tmpl) {
  std::vector<SceneObject *> out;
  for (SceneObject *root : scene.Roots()) CollectActive(*root, tmpl + "(Clone)", out);
  return out;
}

inline std::size_t CountOnField(const Scene &scene, const std::string &tmpl) {
  return OnField(scene, tmpl).size();
}

// The one copy that came onto the field since `before` was taken, or null.
inline SceneObject *NewOnField(const Scene &scene, const std::string &tmpl,
                               const std::vector<SceneObject *> &before) {
  const std::set<SceneObject *> old(before.begin(), before.end());
  for (SceneObject *o : OnField(scene, tmpl))
    if (!old.count(o)) return o;
  return nullptr;
}

}  // namespace pellmoor::testing
