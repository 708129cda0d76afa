/*
 * Loads a run's artifacts from its save, repairs the stored values and turns the worn ones into
 * the hero's ability and the HUD strip. Ownership must load before the worn slots, which are
 * checked against it. A win marks an artifact as owned, updates its level and starts the routine
 * that shows its picture; DisableArtifact later gives the game back to play. Ownership and worn
 * slots live in GameManager, while the levels and the win and fire counts live in the one shared
 * keeper.
 */
#include "progression/ArtifactKeeper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "combat/CharacterManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SocialManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/Economy.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/RunEconomy.h"
#include "progression/ArtifactWindow.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {

constexpr float kWinShowDelay = 3.3f;  // the picture shows once the effect has burst
constexpr float kWinEffectSeconds = 3.4f;
constexpr float kWinHoldSeconds = 2.0f;  // the animation's length at its half speed
constexpr float kFlashSeconds = 1.0f;
constexpr float kGetMessageSeconds = 3.0f;
constexpr float kLevelMessageSeconds = 2.0f;

keys::KeyText SlotKeyOf(const GameManager& gm, std::string_view name) {
  return keys::SlotKey(gm.saveTempString, name);
}

void WarnAll(const std::vector<std::string>& warnings) {
  for (const std::string& w : warnings) log::Warning(w);
}

// Without an economy in the scene the message is dropped silently.
void ShowMessage(GameManager& gm, std::string_view key, float seconds) {
  if (gm.economy) gm.economy->PickupMessage(TextTable::Instance().Get(key), {}, kMessageInformation, seconds);
}

// The message is taken by value, because the routine resumes after UpgradeArtifact and its locals
// are gone.
Routine ShowLater(GameManager* gm, ArtifactLevelUp::Message message, float wait) {
  co_await WaitSeconds(wait);
  if (message == ArtifactLevelUp::Message::Upgrade)
    ArtifactKeeper::Get().DisplayArtifactMessageForUpgrade(*gm);
  else
    ArtifactKeeper::Get().DisplayArtifactMessageForMaxLevel(*gm);
}

constexpr std::string_view kWinClip = "artifact";

// Null means that no clip can run, so Present has to time the picture itself.
Animator* WinAnimation(const GameManager& gm) {
  Animator* a = gm.objArtifact ? gm.objArtifact->Get<Animator>() : nullptr;
  return a && a->HasClip(kWinClip) ? a : nullptr;
}

Routine Present(GameManager* gm) {
  co_await WaitSeconds(kWinShowDelay);
  ArtifactKeeper::Get().MoveArtifact(*gm);
  // A scene without the animation holds the picture as long as the animation would run.
  if (!WinAnimation(*gm)) {
    // Here the picture shows 3.3 seconds after the win and goes at 5.3. With the clip present,
    // ending the win is left to ArtifactManager::StopArtifact.
    co_await WaitSeconds(kWinHoldSeconds);
    ArtifactKeeper::Get().DisableArtifact(*gm);
  }
}

Routine HideFlash(SceneObject* flash) {
  co_await WaitSeconds(kFlashSeconds);
  SetShown(flash, false);
}

}  // namespace

ArtifactKeeper& ArtifactKeeper::Get() {
  static ArtifactKeeper keeper;
  return keeper;
}

void ArtifactKeeper::LoadRun(GameManager& gm) {
  // The win and fire counts run over the whole session, across stages, for the run report.
  levels_ = {};
  // The levels had to be cleared first: LoadArtifactLevel falls back to the level in memory where
  // none is saved, so an earlier run's levels would otherwise carry over. LoadCharArtifact comes
  // last, as it needs both the ownership string and the levels.
  LoadArtifact(gm);
  LoadFindArtifactState(gm);
  LoadCharArtifact(gm, 0);
  gm.GetEngine().Report().AddProvider(&gm, [this](nlohmann::json& out) {
    // The run is looked up when the report is made; without one, the owned count is taken from an
    // empty string.
    const GameManager* run = GameManager::Instance();
    const std::string_view owned = run ? std::string_view(run->artifact) : std::string_view{};
    out["artifacts_owned"] = OwnedCount(owned);
    out["artifact_levels"] = levels_.Sum();
    out["artifact_wins"] = wins_;
    // Starts as an empty object, so a session without fires reports {} and not null.
    nlohmann::json fires = nlohmann::json::object();
    for (int n = 1; n <= kArtifactTotal; ++n)
      if (fires_[n] > 0) fires[std::to_string(n)] = fires_[n];
    out["ability_fires"] = fires;
  });
}

void ArtifactKeeper::LoadArtifact(GameManager& gm) {
  std::vector<std::string> warnings;
  // A save without this key falls back to the string that gm already holds, and that too goes
  // through the repair.
  gm.artifact =
      RepairOwnership(SecurePrefs::GetString(SlotKeyOf(gm, keys::slot::kArtifact), gm.artifact), &warnings);
  WarnAll(warnings);
  LoadArtifactLevel(gm);
  if (const int owned = OwnedCount(gm.artifact); owned > 9)
    SocialManager::Instance().UnlockProgressArtifactAchievements(owned);
  SocialManager::Instance().UnlockProgressArtifactMasterAchievement();
}

void ArtifactKeeper::LoadArtifactLevel(GameManager& gm) {
  std::vector<std::string> warnings;
  for (int n = 1; n <= kArtifactTotal; ++n)
    levels_.Set(n,
                RepairLevel(n, SecurePrefs::GetInt(SlotKeyOf(gm, keys::ArtifactLevelName(n)), levels_.Of(n)),
                            &warnings));
  WarnAll(warnings);
}

void ArtifactKeeper::LoadFindArtifactState(GameManager& gm) {
  namespace s = keys::slot;
  auto read = [&gm](std::string_view key, bool& flag) {
    // Flags are only ever raised here: a missing key or another value leaves the flag as it was.
    if (SecurePrefs::GetInt(SlotKeyOf(gm, key), 0) == 1) flag = true;
  };
  read(s::kHaveDecoArtifact, gm.bHaveDecoArtifact);
  read(s::kHaveDeathArtifact, gm.bHaveDeathArtifact);
  read(s::kHaveChestArtifact, gm.bHaveChestArtifact);
  read(s::kHavePotionArtifact, gm.bHavePotionArtifact);
  read(s::kHaveTechnicArtifact, gm.bHaveTechnicArtifact);
  read(s::kHaveSkyArtifact, gm.bHaveSkyArtifact);
}

void ArtifactKeeper::LoadCharArtifact(GameManager& gm, int type) {
  std::array<int, kArtifactWornSlots> stored{};
  for (int i = 0; i < kArtifactWornSlots; ++i)
    stored[i] = SecurePrefs::GetInt(SlotKeyOf(gm, keys::slot::kCharArtifacts[i]), 0);
  std::vector<std::string> warnings;
  // The repair gets all slots together with the ownership string. Its result goes into gm alone;
  // the saved slots are not rewritten here.
  const std::array<int, kArtifactWornSlots> worn = RepairWorn(stored, gm.artifact, &warnings);
  WarnAll(warnings);
  for (int i = 0; i < kArtifactWornSlots; ++i) gm.charArtifact[i] = worn[i];
  ApplyWorn(gm, type);
  RefreshHud(gm);
}

void ArtifactKeeper::ReloadWorn(GameManager& gm) { LoadCharArtifact(gm, 1); }

// Returns true only if it closed an open window, so the caller can tell whether the press was
// used.
bool ArtifactKeeper::CloseWindowOnBack() {
  ArtifactEquipManager* window = ArtifactEquipManager::Instance();
  if (!window || !window->IsOpened()) return false;
  window->CloseArtifactInven();
  return true;
}

void ArtifactKeeper::ApplyWorn(GameManager& gm, int type) {
  std::array<int, kArtifactWornSlots> worn{};
  for (int i = 0; i < kArtifactWornSlots; ++i) worn[i] = gm.charArtifact[i];
  if (CharacterManager* hero = CharacterManager::Instance()) {
    // The ability is rebuilt whole from the worn slots and levels, not adjusted, so an artifact
    // taken off leaves nothing behind.
    hero->ability = AbilityOfWorn(worn, levels_);
    hero->ApplyData(type);
  }
}

void ArtifactKeeper::RefreshHud(GameManager& gm) {
  SceneObject* hud = gm.Object().OwnerScene().FindPath("/UIRoot/Artifact");
  if (!hud) return;
  std::array<int, kArtifactWornSlots> worn{};
  for (int i = 0; i < kArtifactWornSlots; ++i) worn[i] = gm.charArtifact[i];
  // The strip closes the gaps left by empty slots, so place i on the HUD need not show
  // charArtifact[i].
  const std::array<int, kArtifactWornSlots> strip = HudStrip(worn);
  bool any = false;
  for (int i = 0; i < kArtifactWornSlots; ++i) {
    SceneObject* slot = hud->FindChild(std::to_string(i + 1));
    PictureWidget* picture = slot ? slot->Get<PictureWidget>() : nullptr;
    if (!picture) continue;
    const int num = strip[i];
    // Artifact numbers start at 1 and the textures at 0: number 5 uses artifactTexture[4], and 0
    // is an empty place.
    picture->SetPictureId(num > 0 ? gm.artifactTexture[num - 1] : PictureId{});
    SetShown(slot, num > 0);
    any = any || num > 0;
  }
  SetShown(hud->FindChild("Label"), any);
}

void ArtifactKeeper::Win(GameManager& gm, int type) {
  // The upper bound is exclusive, so the + 1 lets the last artifact be drawn, just as Range(1, 11)
  // in GetArtifact gives 1 to 10.
  GetArtifactForEndless(gm, type, gm.GetEngine().GetRandom().Range(1, kArtifactTotal + 1));
}

void ArtifactKeeper::GetArtifactForEndless(GameManager& gm, int type, int draw) {
  const int num = ArtifactForWin(type, draw, gm.posStage, levels_);
  // With 0 the win ends here: nothing is saved, counted or shown, and the game state does not
  // change.
  if (num == 0) {
    log::Info("every artifact is at its highest level: nothing to win");
    return;
  }
  FindArtifactMessage(gm);
  // A repeated win skips the ownership write but still takes the level step below, as a first win
  // does.
  if (!IsOwned(gm.artifact, num)) SetArtifact(gm, num);
  UpgradeArtifact(gm, num);
  GetArtifactEffect(gm, num);
  ++wins_;
  SocialManager::Instance().UnlockProgressArtifactAchievements(OwnedCount(gm.artifact));
}

void ArtifactKeeper::GetArtifact(GameManager& gm) {
  if (OwnedCount(gm.artifact) >= 10) {
    log::Info("Full Normal Artifact!!");
    SocialManager::Instance().UnlockProgressArtifactAchievements(OwnedCount(gm.artifact));
    return;
  }
  // Fewer than ten owned in all leaves at least one of the first ten free.
  if (OwnedCount(gm.artifact, 10) >= 10) return;
  Random& rnd = gm.GetEngine().GetRandom();
  // Draws again until a free number comes up. The test above guarantees one, so the loop can end;
  // with nine of the ten owned it takes about ten draws on average.
  int num = rnd.Range(1, 11);
  while (IsOwned(gm.artifact, num)) num = rnd.Range(1, 11);
  // Unlike an endless win, this sets ownership only: no level step is taken and wins_ does not
  // rise.
  SetArtifact(gm, num);
  FindArtifactMessage(gm);
  GetArtifactEffect(gm, num);
}

void ArtifactKeeper::SetArtifact(GameManager& gm, int num) {
  if (num < 1 || num > kArtifactTotal) return;
  // The string holds one character per artifact, so number 3 is at index 2. It must already be at
  // least num characters long.
  gm.artifact[static_cast<std::size_t>(num - 1)] = '1';
  SecurePrefs::SetString(SlotKeyOf(gm, keys::slot::kArtifact), gm.artifact);
}

void ArtifactKeeper::UpgradeArtifact(GameManager& gm, int num) {
  if (num >= 1 && num <= kArtifactTotal) {
    // LevelUp decides the new level, whether to save it and which message to show; this block only
    // carries that out.
    const ArtifactLevelUp up = LevelUp(num, levels_.Of(num));
    levels_.Set(num, up.level);
    if (up.save) SecurePrefs::SetInt(SlotKeyOf(gm, keys::ArtifactLevelName(num)), up.level);
    if (up.message != ArtifactLevelUp::Message::None) gm.StartRoutine(ShowLater(&gm, up.message, up.delay));
  }
  // Needed after the level change, because a worn artifact's ability depends on its level.
  ApplyWorn(gm, 1);
  SocialManager::Instance().UnlockProgressArtifactMasterAchievement();
}

void ArtifactKeeper::GetArtifactEffect(GameManager& gm, int num) {
  gm.isGetArtifact = true;
  // Game over is left alone here and in DisableArtifact, so a win in that state cannot put the run
  // back into play.
  if (gm.gameState != GameState::GAMEOVER) gm.SetState(GameState::GETARTIFACT);
  if (gm.objArtifact && num >= 1 && num <= kArtifactTotal)
    if (SceneObject* texture = gm.objArtifact->FindChild("Texture"))
      if (PictureWidget* picture = texture->Get<PictureWidget>())
        picture->SetPictureId(gm.artifactTexture[num - 1]);
  // The won artifact's name under its picture.
  if (SceneObject* name = gm.objArtifact ? gm.objArtifact->FindChild("Name") : nullptr)
    if (Label* label = name->Get<Label>())
      label->SetText(TextTable::Instance().Get("Artifact" + std::to_string(num) + "_Name"));
  if (FxManager* fx = FxManager::Instance()) fx->PlayFor("FX_Artifact", {0, 100, -5}, kWinEffectSeconds);
  PlayEffectSound("sfx_se_get_artifact_event_01", 0.65f);
  // The picture and name are filled in by now; Present makes the object visible after its delay.
  gm.StartRoutine(Present(&gm));
}

void ArtifactKeeper::ApplyArtfact(int index) {
  // The qualifier selects the free function; without it the name would find this method itself.
  if (CharacterManager* hero = CharacterManager::Instance())
    pellmoor::ApplyArtfact(hero->ability, index, levels_.Of(index));
}

void ArtifactKeeper::InitArtifactAbility() {
  if (CharacterManager* hero = CharacterManager::Instance()) hero->ability = {};
}

void ArtifactKeeper::FindArtifactMessage(GameManager& gm) {
  ShowMessage(gm, "GetArtifact", kGetMessageSeconds);
}

void ArtifactKeeper::DisplayArtifactMessageForUpgrade(GameManager& gm) {
  ShowMessage(gm, "UpgradeArtifactMsg", kLevelMessageSeconds);
}

void ArtifactKeeper::DisplayArtifactMessageForMaxLevel(GameManager& gm) {
  ShowMessage(gm, "NoMoreUpgradeArtifact", kLevelMessageSeconds);
}

void ArtifactKeeper::MoveArtifact(GameManager& gm) {
  SetShown(gm.objArtifact, true);
  if (Animator* a = WinAnimation(gm)) a->Play(kWinClip);
}

// The common end of a win, reached from Present when there is no clip and from StopArtifact
// otherwise. It undoes the flag and state that GetArtifactEffect set.
void ArtifactKeeper::DisableArtifact(GameManager& gm) {
  gm.isGetArtifact = false;
  gm.Vibrate(1.0f, 0.1f, true);
  if (gm.gameState != GameState::GAMEOVER) gm.SetState(GameState::PLAY);
  SetShown(gm.objArtifact, false);
  PlayEffectSound("sfx_se_get_artifact_01", 0.65f);
}

void ArtifactManager::Describe(TypeBuilder<ArtifactManager>& b) {
  b.Op("StopArtifact", &ArtifactManager::StopArtifact);
}

void ArtifactManager::OnStart() {
  // kWinHoldSeconds assumes this playback speed, so the two have to change together.
  if (Animator* a = Object().Get<Animator>()) a->SetSpeed(kPlaybackSpeed);
}

void ArtifactManager::StopArtifact() {
  if (GameManager* gm = GameManager::Instance()) ArtifactKeeper::Get().DisableArtifact(*gm);
}

void ArtifactKeeper::PlayEffectUseArtifact(int num) {
  if (num < 1 || num > kArtifactTotal) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // An artifact that is not worn neither flashes nor counts as fired.
  if (std::find(gm->charArtifact.begin(), gm->charArtifact.end(), num) == gm->charArtifact.end()) return;
  // Indexed by artifact number, so entry 0 stays unused. It counts even in a scene without flash
  // objects, which the loop below skips.
  ++fires_[num];
  // The flashes sit on the HUD strip, which skips empty slots: the slot's flash is the one over the
  // place where its artifact shows.
  SceneObject* flashes[] = {gm->objEffectArtifact1, gm->objEffectArtifact2, gm->objEffectArtifact3};
  std::array<int, kArtifactWornSlots> worn{};
  for (int i = 0; i < kArtifactWornSlots; ++i) worn[i] = gm->charArtifact[i];
  const std::array<int, kArtifactWornSlots> strip = HudStrip(worn);
  for (int i = 0; i < kArtifactWornSlots; ++i) {
    if (strip[i] != num || !flashes[i]) continue;
    SetShown(flashes[i], true);
    gm->StartRoutine(HideFlash(flashes[i]));
  }
}

}  // namespace pellmoor
