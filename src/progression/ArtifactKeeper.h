// The keeper of the slot's artifacts in the play scene: it loads ownership, levels, worn slots and the
// discovery flags with the run (mending what is stored badly), gives the hero the worn abilities, wins
// and levels artifacts up at a stage clear or a rebirth with their presentation, and flashes a worn slot
// when its ability fires. It is the run's RunArtifacts, installed when progression registers its types.
#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "play/GameManager.h"
#include "play/RunLinks.h"
#include "progression/ArtifactRules.h"

namespace pellmoor {

class ArtifactKeeper : public RunArtifacts {
 public:
  static ArtifactKeeper& Get();

  void LoadRun(GameManager& gm) override;
  void Win(GameManager& gm, int type) override;
  void PlayEffectUseArtifact(int num) override;
  void ReloadWorn(GameManager& gm) override;
  bool CloseWindowOnBack() override;

  // The controller's operations of the artifacts.
  void LoadArtifact(GameManager& gm);
  void LoadArtifactLevel(GameManager& gm);
  void LoadFindArtifactState(GameManager& gm);
  void LoadCharArtifact(GameManager& gm, int type);
  // Wins with the draw given (1..20), for the caller that drew it.
  void GetArtifactForEndless(GameManager& gm, int type, int draw);
  void UpgradeArtifact(GameManager& gm, int num);
  // The plain award of one of the ten stage artifacts not yet owned; no level changes. Nothing once
  // ten are owned.
  void GetArtifact(GameManager& gm);
  void SetArtifact(GameManager& gm, int num);
  void GetArtifactEffect(GameManager& gm, int num);
  // The presentation: the won artifact shows and its animation runs; at its end the play comes back.
  void MoveArtifact(GameManager& gm);
  void DisableArtifact(GameManager& gm);

  // Ownership and levels as the rest of the game asks for them.
  int GetArtifactState(const GameManager& gm, int num) const { return IsOwned(gm.artifact, num) ? 1 : 0; }
  int GetArtifactCount(const GameManager& gm, int cnt) const { return OwnedCount(gm.artifact, cnt); }
  bool IsArftifactMaxLevel(int num) const {
    return num >= 1 && num <= kArtifactTotal && levels_.Of(num) == kArtifactMaxLevel;
  }
  bool IsAllArifactMaxLevel() const { return levels_.Sum() == kArtifactTotal * kArtifactMaxLevel; }
  int GetArtfactNotMaxNum() const { return NotMaxNumber(levels_); }
  // Adds what artifact `index` gives at its level to the hero's abilities; 0 or another number adds nothing.
  void ApplyArtfact(int index);
  // Resets: ownership to none, the worn slots to empty, the hero's abilities to none, every level to 0.
  void InitArtifact(GameManager& gm) { gm.artifact = std::string(kArtifactTotal, '0'); }
  void InitCharArtifact(GameManager& gm) { gm.charArtifact = {}; }
  void InitArtifactAbility();
  void InitArtifactLevel() { levels_ = {}; }
  // The floating messages of a win and of its level up.
  void FindArtifactMessage(GameManager& gm);
  void DisplayArtifactMessageForUpgrade(GameManager& gm);
  void DisplayArtifactMessageForMaxLevel(GameManager& gm);

  const ArtifactLevel& Levels() const { return levels_; }
  int Wins() const { return wins_; }
  const std::array<int, kArtifactTotal + 1>& Fires() const { return fires_; }

 private:
  void ApplyWorn(GameManager& gm, int type);
  void RefreshHud(GameManager& gm);

  ArtifactLevel levels_;
  int wins_ = 0;
  std::array<int, kArtifactTotal + 1> fires_{};
};

// On the win presentation: its animation "artifact" runs at half speed, and its last frame ends the
// presentation.
class ArtifactManager : public Component {
 public:
  static constexpr float kPlaybackSpeed = 0.5f;
  static void Describe(TypeBuilder<ArtifactManager>& b);
  void OnStart() override;
  void StopArtifact();
};

}  // namespace pellmoor
