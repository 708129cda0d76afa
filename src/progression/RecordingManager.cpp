/*
 * Switches three child objects so that either the recording mark shows alone or the start and
 * replay buttons show together, with isReplay telling which.
 */
#include "progression/RecordingManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Registry.h"

namespace pellmoor {

RecordingManager* RecordingManager::instance_ = nullptr;

void RecordingManager::Describe(TypeBuilder<RecordingManager>& b) {
  b.Op("StartRecord", &RecordingManager::StartRecord)
      .Op("StopRecord", &RecordingManager::StopRecord)
      .Op("ReplayRecord", &RecordingManager::ReplayRecord);
}

void RecordingManager::OnCreate() { instance_ = this; }

// A panel that registered itself later keeps its place when this one is destroyed.
void RecordingManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

// A child that is absent is passed over, so a panel may lack some parts.
void RecordingManager::Show(const char* child, bool shown) {
  if (SceneObject* o = Object().FindChild(child)) o->SetActive(shown);
}

void RecordingManager::StartRecord() {
  Show("Recording", true);
  Show("RecordStart", false);
  Show("RecordReplay", false);
  isReplay = false;
  log::Info("StartRecord");
}

void RecordingManager::StopRecord() {
  Show("RecordReplay", true);
  Show("RecordStart", true);
  Show("Recording", false);
  isReplay = true;
  log::Info("StopRecord");
}

}  // namespace pellmoor
