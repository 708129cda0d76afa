// The recording panel of the share window ("RecordingPanel" with "Recording", "RecordStart" and
// "RecordReplay"): it switches between its record, recording and replay looks. No recording service stands
// behind it on the desktop; the replay button does nothing.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class RecordingManager : public Component {
 public:
  static RecordingManager* Instance() { return instance_; }
  static void Describe(TypeBuilder<RecordingManager>& b);

  void OnCreate() override;
  void OnDestroy() override;

  void StartRecord();
  void StopRecord();
  void ReplayRecord() {}

  bool isReplay = false;

 private:
  void Show(const char* child, bool shown);
  static RecordingManager* instance_;
};

}  // namespace pellmoor
