/*
 * Runs the princess of the ending: two pictures alternate until the jump clip takes over, and Jump
 * starts two timed chains, a heart that keeps re-arming itself and one call that opens the ending
 * screen. The delayed calls go by operation name, so the strings given to CallLater and CancelCall
 * must match those registered in Describe. The ending window and the object that later accepts the
 * tap are both reached through GameManager.
 */
#include "combat/PrincessManager.h"

#include "combat/TwoFrames.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayWindows.h"
#include "play/RunFinish.h"

namespace pellmoor {

namespace {
constexpr const char* kJumpClip = "princess_jump";
constexpr const char* kHeartClip = "heart_rise";
}  // namespace

void PrincessManager::Describe(TypeBuilder<PrincessManager>& b) {
  b.Op("Jump", &PrincessManager::Jump)
      .Op("DisableHeart", &PrincessManager::DisableHeart)
      .Op("EndGame", &PrincessManager::EndGame)
      .Op("RiseHeart", &PrincessManager::RiseHeart);
}

void PrincessManager::OnCreate() {
  animator_ = Object().Get<Animator>();
  body_ = Object().Get<Drawable>();
  objHeart1 = Object().FindChild("Heart");
  objHeart2 = Object().FindChild("Heart2");
}

void PrincessManager::OnStart() {
  Resources& res = GetEngine().GetResources();
  aniTexture[0] = res.LoadPicture("texture/character/Princess_1");
  aniTexture[1] = res.LoadPicture("texture/character/Princess_2");
}

void PrincessManager::OnFrame(float step) {
  // The flap pauses while the jump clip plays, so the two code paths do not both set the picture;
  // delayTime and aniKey resume where they stopped.
  if (animator_ && animator_->IsPlaying(kJumpClip)) return;
  StepTwoFrames(aniTexture, aniKey, delayTime, aniSpeed, step, body_);
}

void PrincessManager::Jump() {
  if (animator_ && animator_->HasClip(kJumpClip)) animator_->Play(kJumpClip);
  RiseHeart();
  // Hearts start at 0, 1.4, 2.8 and 4.2 s; this call at 5 s cancels the one due at 5.6 s.
  CallLater("EndGame", kEndingAfter);
}

void PrincessManager::RiseHeart() {
  SetShown(objHeart1, true);
  if (objHeart1)
    if (auto* a = objHeart1->Get<Animator>(); a && a->HasClip(kHeartClip)) a->Play(kHeartClip);
  CallLater("RiseHeart", kHeartEvery);
}

void PrincessManager::DisableHeart() { SetShown(objHeart1, false); }

void PrincessManager::EndGame() {
  // Cancelled before the early return, so the hearts stop even when there is no window to open.
  CancelCall("RiseHeart");
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->windows) return;
  SceneObject* ending = gm->windows->objEnding;
  SetShown(ending, true);
  if (ending)
    if (auto* a = ending->Get<Animator>(); a && a->HasClip("Ending")) a->Play("Ending");
  if (gm->finish) gm->finish->CallLater("EnableEndingTouch", kTouchAfter);
}

void HeartManager::Describe(TypeBuilder<HeartManager>& b) {
  b.Op("DisableHeart", &HeartManager::DisableHeart);
}

void HeartManager::DisableHeart() {
  SceneObject* parent = Object().Parent();
  if (auto* princess = parent ? parent->Get<PrincessManager>() : nullptr)
    princess->DisableHeart();
  else
    Object().SetActive(false);
}

}  // namespace pellmoor
