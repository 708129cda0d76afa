// The engine: clocks, input, resources, physics, delayed calls, routines, the scene manager and the back
// ends, run one frame at a time in a fixed order:
//   input, fixed steps (physics, trigger contacts, fixed-step hooks), frame hooks, due delayed calls and
//   resumed routines, late-frame hooks, end-of-frame routines, queued destroys and scene loads, render.
// Objects activated during a frame get their start hook before their first frame hook.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Calls.h"
#include "platform/engine/Input.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/Render.h"
#include "platform/engine/Report.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace pellmoor {

// Something the engine runs each frame outside the scene's components: the UI camera's press delivery,
// the preference store's commit.
class FrameStage {
 public:
  virtual ~FrameStage() = default;
  // After input is polled, before fixed steps.
  virtual void AfterInput(Engine&) {}
  // After the end-of-frame routines, before rendering.
  virtual void EndOfFrame(Engine&) {}
  virtual void OnAppPause(Engine&, bool /*paused*/) {}
  virtual void OnQuit(Engine&) {}
};

struct EngineConfig {
  std::string assetRoot;
  std::uint64_t seed = 1;
};

class Engine {
 public:
  Engine(EngineConfig config, Renderer* renderer, AudioOut* audio, EventSource* events);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The running engine; one at a time.
  static Engine& Current();
  static bool HasCurrent();

  Time& GetTime() { return time_; }
  Input& GetInput() { return input_; }
  // This frame's menu commands, from the keys and the controller (read after the input stages).
  Navigation& Nav() { return nav_; }
  // The back end's own controller, when it can make one.
  PadFeed* VirtualPad() { return events_ ? events_->VirtualPad() : nullptr; }
  Random& GetRandom() { return random_; }
  Resources& GetResources() { return resources_; }
  Physics& GetPhysics() { return physics_; }
  CallScheduler& Calls() { return calls_; }
  RoutineRunner& Routines() { return routines_; }
  SceneManager& Scenes() { return scenes_; }
  Application& App() { return app_; }
  AudioOut& Audio() { return *audio_; }
  Renderer* GetRenderer() { return renderer_; }
  DrawList& LastDrawList() { return drawList_; }
  RunReport& Report() { return report_; }

  void AddStage(FrameStage* stage) { stages_.push_back(stage); }
  void RemoveStage(FrameStage* stage);

  // Runs one frame of `realSeconds` real time (headless runs pass 1/60).
  void RunFrame(double realSeconds);
  // Application pause and resume: reaches every component's OnAppPause and every stage.
  void NotifyAppPause(bool paused);
  // Called once when the application ends (quit or window closed).
  void Shutdown();

  // Statistics for the run report and benchmarks.
  std::size_t PeakObjects() const { return peakObjects_; }
  void NoteObjectCount(std::size_t count);
  bool rendering = true;  // headless runs without a screenshot skip drawing

 private:
  void DispatchStarts();
  void BuildDrawList();

 public:
  // Runs `fn` on every started, live component of the live scenes, in dispatch order.
  template <class Fn>
  void ForEachLive(std::uint8_t hook, Fn&& fn);

 private:
  EngineConfig config_;
  Renderer* renderer_;
  AudioOut* audio_;
  EventSource* events_;
  std::unique_ptr<AudioOut> nullAudio_;
  Time time_;
  Input input_;
  Navigation nav_;
  Random random_;
  Resources resources_;
  Physics physics_;
  CallScheduler calls_;
  RoutineRunner routines_;
  SceneManager scenes_;
  Application app_;
  DrawList drawList_;
  RunReport report_;
  std::vector<FrameStage*> stages_;
  std::size_t peakObjects_ = 0;
  bool shutDown_ = false;
};

}  // namespace pellmoor
