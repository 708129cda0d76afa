#include "platform/engine/Engine.h"

#include <algorithm>
#include <stdexcept>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/engine/Log.h"
#include "platform/engine/NullBackend.h"

namespace pellmoor {
namespace {

// A pass over every live component, whatever its type declares (the pause and resume hook).
constexpr std::uint8_t kEveryHook = 0xFF;
Engine* g_current = nullptr;

// Scenes are built and torn down whole: thousands of small blocks freed together, then as many asked for
// again. glibc's fast bins keep freed small blocks unmerged and later walk them all to merge them, a
// tenth of a retry; its per-thread cache serves small blocks quickly without them.
void TuneHeap() {
#if defined(__GLIBC__) && defined(M_MXFAST)
  static const bool tuned = mallopt(M_MXFAST, 0) == 1;
  (void)tuned;
#endif
}
}  // namespace

Engine::Engine(EngineConfig config, Renderer* renderer, AudioOut* audio, EventSource* events)
    : config_(std::move(config)), renderer_(renderer), audio_(audio), events_(events), scenes_(*this) {
  if (g_current) throw std::logic_error("only one engine may run at a time");
  g_current = this;
  TuneHeap();
  if (!audio_) {
    nullAudio_ = std::make_unique<NullAudio>();
    audio_ = nullAudio_.get();
  }
  RegisterEngineTypes();
  random_.Seed(config_.seed);
  resources_.SetRoot(config_.assetRoot);
  app_.Attach(events_, renderer_);
  scenes_.Init();
}

Engine::~Engine() {
  Shutdown();
  scenes_.UnloadAll();
  routines_.StopEverything();
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::RemoveStage(FrameStage* stage) { std::erase(stages_, stage); }

void Engine::NoteObjectCount(std::size_t count) {
  std::size_t total = count;
  Scene* live[2];
  const std::size_t n = scenes_.LiveScenes(live);
  total = 0;
  for (std::size_t i = 0; i < n; ++i) total += live[i]->ObjectCount();
  peakObjects_ = std::max({peakObjects_, total, count});
}

template <class Fn>
void Engine::ForEachLive(std::uint8_t hook, Fn&& fn) {
  Scene* live[2];
  const std::size_t n = scenes_.LiveScenes(live);
  for (std::size_t s = 0; s < n; ++s) {
    Scene& scene = *live[s];
    const auto& list =
        hook == kEveryHook ? scene.LiveList() : scene.LiveWith(static_cast<Component::Hook>(hook));
    // Components attached during the pass wait for the next one. Hooks may change the list; the walk then
    // finds its place again after the last component it reached, so each is reached at most once and in
    // order, as a walk over every component would.
    const std::uint64_t limit = Scene::NextOrder();
    std::uint64_t version = scene.LiveVersion();
    std::uint64_t last = 0;
    std::size_t i = 0;
    for (;;) {
      if (scene.LiveVersion() != version) {
        version = scene.LiveVersion();
        i = static_cast<std::size_t>(
            std::upper_bound(list.begin(), list.end(), last,
                             [](std::uint64_t order, const Component* c) { return order < c->order_; }) -
            list.begin());
      }
      if (i >= list.size()) break;
      Component* c = list[i++];
      if (c->order_ >= limit) break;
      last = c->order_;
      // IsLive spelled out so that it inlines: it runs for every live component three times a frame.
      if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_->ActiveInScene()) fn(*c);
    }
  }
}

void Engine::DispatchStarts() {
  Scene* live[2];
  const std::size_t n = scenes_.LiveScenes(live);
  for (int guard = 0; guard < 8; ++guard) {
    bool any = false;
    for (std::size_t s = 0; s < n; ++s) any |= live[s]->RunPendingStarts();
    if (!any) return;
  }
}

void Engine::RunFrame(double realSeconds) {
  if (events_) {
    const EventSource::Events ev = events_->Poll(input_);
    if (ev.pause) NotifyAppPause(true);
    if (ev.resume) NotifyAppPause(false);
    if (ev.quit) app_.Quit();
  }
  const int steps = time_.BeginFrame(realSeconds);
  routines_.SetClock(time_.FrameCount(), time_.GameTime(), time_.RealTime());
  for (FrameStage* s : stages_) s->AfterInput(*this);
  nav_.Update(input_, time_.RealTime());

  Scene* live[2];
  for (int i = 0; i < steps; ++i) {
    DispatchStarts();
    const std::size_t n = scenes_.LiveScenes(live);
    physics_.Step(live, n, Time::kFixedStep);
    ForEachLive(Component::kFixedStepHook, [](Component& c) { c.OnFixedStep(Time::kFixedStep); });
    time_.AdvanceFixed();
  }

  DispatchStarts();
  const float dt = time_.FrameStep();
  ForEachLive(Component::kFrameHook, [dt](Component& c) { c.OnFrame(dt); });
  calls_.RunDue(time_.GameTime());
  routines_.ResumeFramePass();

  DispatchStarts();
  ForEachLive(Component::kLateFrameHook, [dt](Component& c) { c.OnLateFrame(dt); });
  routines_.ResumeEndOfFramePass();

  for (FrameStage* s : stages_) s->EndOfFrame(*this);
  {
    const std::size_t n = scenes_.LiveScenes(live);
    std::size_t total = 0;
    for (std::size_t i = 0; i < n; ++i) {
      live[i]->Collect();
      total += live[i]->ObjectCount();
    }
    peakObjects_ = std::max(peakObjects_, total);
  }
  scenes_.EndOfFrame();

  if (rendering && renderer_) {
    BuildDrawList();
    renderer_->Render(drawList_, resources_);
  }
  // Edges seen this frame settle; events arriving before the next frame count for it.
  input_.BeginFrame();
}

void Engine::BuildDrawList() {
  drawList_.Clear();
  Scene* live[2];
  const std::size_t n = scenes_.LiveScenes(live);
  bool worldCam = false, uiCam = false;
  for (std::size_t s = 0; s < n; ++s) {
    for (Component* c : live[s]->LiveDrawing()) {
      if (c->IsKind(Component::kDrawable)) {
        static_cast<Drawable*>(c)->Collect(drawList_);
      } else {
        auto* cam = static_cast<Camera*>(c);
        const Vec2 p = WorldToPixels(cam->Object().Position());
        if (cam->ui && !uiCam) {
          drawList_.uiCamera = p;
          uiCam = true;
        } else if (!cam->ui && !worldCam) {
          drawList_.worldCamera = p;
          worldCam = true;
        }
      }
    }
  }
  if (!worldCam) drawList_.worldCamera = {};
  if (!uiCam) drawList_.uiCamera = {};
  drawList_.Sort();
}

void Engine::NotifyAppPause(bool paused) {
  if (app_.Paused() == paused) return;
  app_.SetPaused(paused);
  ForEachLive(kEveryHook, [paused](Component& c) { c.OnAppPause(paused); });
  for (FrameStage* s : stages_) s->OnAppPause(*this, paused);
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (FrameStage* s : stages_) s->OnQuit(*this);
  audio_->StopAll();
}

}  // namespace pellmoor
