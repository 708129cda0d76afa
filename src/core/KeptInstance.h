// The services that last across scenes (the sound manager, the ads facade) are found the same way: one
// placed in a loaded scene counts, else one is made among the kept objects from its template, or bare when
// the template is missing or broken (with a warning), so the game goes on without it.
#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"

namespace pellmoor {

template <class T>
T* FindInLiveScenes(Engine& engine) {
  Scene* live[2];
  const std::size_t n = engine.Scenes().LiveScenes(live);
  for (std::size_t i = 0; i < n; ++i)
    if (auto* found = live[i]->FindComponent<T>(true)) return found;
  return nullptr;
}

template <class T>
T& MakeKept(Engine& engine, std::string_view templatePath, const std::string& name) {
  Scene& kept = engine.Scenes().Persistent();
  T* made = nullptr;
  if (const Template* t = engine.GetResources().LoadTemplate(templatePath)) {
    try {
      SceneObject& obj = kept.Instantiate(*t);
      obj.SetName(name);
      made = obj.Get<T>();
      if (!made) log::Warning(std::string(templatePath) + " has no " + name + "; a bare one is made");
    } catch (const SceneError& e) {
      log::Warning(e.what());
    }
  }
  if (!made) made = &kept.Create(name).template Add<T>();
  return *made;
}

}  // namespace pellmoor
