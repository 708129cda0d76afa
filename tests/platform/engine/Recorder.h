// A component that records its hooks into a shared journal, for call-order tests.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"

namespace pellmoor::testing {

// The static lives inside an inline function, so every file that includes this header appends to
// the same list. It outlasts a single test, so a test that compares the whole journal has to clear
// it first.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
 public:
  std::string label;
  bool recordFrames = true;
  // One-shot: the next frame hook switches this object on and sets the pointer back to null, so
  // later frames leave the object alone.
  SceneObject* activateOnFrame = nullptr;
  int pings = 0;

  static void Describe(TypeBuilder<Recorder>& t) {
    t.Op("Ping", &Recorder::Ping).Op("Pong", &Recorder::Pong);
  }
  void Configure(const Props& p) override {
    label = p.Text("label", label);
    recordFrames = p.Bool("frames", recordFrames);
    if (p.Has("activateOnFrame")) activateOnFrame = p.Object("activateOnFrame");
  }
  void Ping() {
    ++pings;
    Note("ping");
  }
  void Pong() { Note("pong"); }
  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("activate"); }
  void OnStart() override { Note("start"); }
  void OnFixedStep(float) override {
    if (recordFrames) Note("fixed");
  }
  void OnFrame(float) override {
    if (recordFrames) Note("frame");
    if (activateOnFrame) {
      activateOnFrame->SetActive(true);
      activateOnFrame = nullptr;
    }
  }
  void OnLateFrame(float) override {
    if (recordFrames) Note("late");
  }
  void OnDeactivate() override { Note("deactivate"); }
  void OnTrigger(SceneObject& other) override { Note("trigger:" + other.Tag()); }
  void OnAppPause(bool paused) override { Note(paused ? "pause" : "resume"); }
  void Note(const std::string& what) {
    // An empty label falls back to the object's name, so a recorder on object A writes "A.frame".
    // Two recorders on one object need a label on at least one of them, or their entries look
    // alike.
    Journal().push_back((label.empty() ? Object().Name() : label) + "." + what);
  }
};

inline void RegisterTestTypes() { TypeRegistry::Get().Add<Recorder>("Recorder"); }

}  // namespace pellmoor::testing
