/*
 * Moves a decoration with the ground and breaks it on a tap or a hit. Taps arrive through
 * OnTouchEnter and hits through OnTrigger; both end in DropCoin, which plays the burst, rolls the
 * gold, pays out gold and score, and sends the object back to its pool. The releasing_ flag, set
 * by DeactiveDeco and cleared by OnActivate, keeps one break from paying twice. The last part
 * holds the GameManager methods that count tapped decorations towards an artifact.
 */
#include "play/DecoManager.h"

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/LandManager.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunLinks.h"

namespace pellmoor {

void DecoManager::Describe(TypeBuilder<DecoManager>& b) {
  b.Op("UpdateSpeed", &DecoManager::UpdateSpeed)
      .Op("DeactiveDeco", &DecoManager::DeactiveDeco)
      .Op("DisableEnter", &DecoManager::DisableEnter)
      .Op("OnTouchEnter", &DecoManager::OnTouchEnter);
}

void DecoManager::OnCreate() { myTransform = &Object(); }

void DecoManager::OnStart() { UpdateSpeed(); }

void DecoManager::OnActivate() {
  releasing_ = false;
  decoState = DecoState::MOVE;
}

void DecoManager::UpdateSpeed() {
  if (LandManager* land = LandManager::Find()) speed = land->scrollSpeed;
}

void DecoManager::DeactiveDeco() {
  GameManager* gm = GameManager::Instance();
  if (!gm || releasing_ || !Object().ActiveInScene()) return;
  // Set before the routine starts, so movement and further breaks stop at once, even though the
  // object reaches the pool later.
  releasing_ = true;
  StartRoutine(PushGO(gm->Pool(PoolId::Deco), &Object(), 0));
}

Routine DecoManager::PushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  return PushAfterGameTime(pool, *obj, waitSecond, [this] { decoState = DecoState::READY; });
}

void DecoManager::OnFrame(float step) {
  const GameManager* gm = GameManager::Instance();
  // Unlike a break, leaving the screen is only checked while the world scrolls.
  if (releasing_ || !gm || !gm->bScroll) return;
  Object().Translate({speed * step, 0, 0});
  if (Object().LocalPosition().x < kLeaveX) DeactiveDeco();
}

// --- Breaking ----------------------------------------------------------------------------------------

void DecoManager::OnPress(bool down) {
  if (down) OnTouchEnter();
}

void DecoManager::OnTouchEnter() {
  const GameManager* gm = GameManager::Instance();
  if (gm && (gm->gameState == GameState::SHOP || gm->gameState == GameState::PAUSE)) return;
  if (bEnter) return;
  // Stays set until DisableEnter clears it; OnActivate leaves it alone.
  bEnter = true;
  DropCoin(kTap);
}

void DecoManager::OnTrigger(SceneObject& other) {
  if (other.CompareTag("sword")) {
    // Only the plain sword vibrates; the other attacks below break the decoration without it.
    if (GameManager* gm = GameManager::Instance()) gm->Vibrate(0.5f, 0.1f, true);
    DropCoin(kHit);
  } else if (other.CompareTag("power_sword") || other.CompareTag("laser") || other.CompareTag("explosion") ||
             other.CompareTag("bomb")) {
    DropCoin(kHit);
  } else if (other.CompareTag("Character")) {
    // The hero bursts through decorations while its run boost shows.
    const RunHero* hero = runlinks::Hero();
    if (hero && hero->RunBoostShown()) DropCoin(kHit);
  }
}

std::int64_t DecoManager::CutToTwoDigits(std::int64_t g) {
  // Amounts under 1000 keep all their digits, so 987 stays 987.
  if (g < 1000) return g;
  std::int64_t unit = 1;
  while (g / unit >= 100) unit *= 10;
  // For 3456 the unit has grown to 100; 3456 / 100 is 34, and 34 * 100 gives 3400.
  return g / unit * unit;
}

void DecoManager::DropCoin(int type) {
  GameManager* gm = GameManager::Instance();
  const RunHero* hero = runlinks::Hero();
  if (!gm || (hero && hero->IsDead())) return;
  // A decoration breaks once, even when a tap and a hit reach it in the same frame.
  if (releasing_ || !Object().ActiveInScene()) return;
  // Taken once, so the message, the coins and the score all use the same spot.
  const Vec3 pos = Object().LocalPosition();
  // The combo factor multiplies both gold and score; it is announced only from 2 upwards.
  const int num = gm->economy->GetDecoDropRate();
  if (num >= 2) gm->economy->PickupMessage(std::to_string(num) + "X", {pos.x, pos.y + 50, pos.z}, 1, 1);
  PlayDestroyEffect(type);

  // Stays 0 when the level has no row in monsterArray. The base is then 1 and the roll gives 1 or
  // 2 gold, so a break still pays something.
  int dropMoney = 0;
  const int level = gm->GetMonsterLevel();
  // Levels count from 1 and the array from 0, so both ends are checked before level - 1 is used as
  // an index.
  if (level >= 1 && static_cast<std::size_t>(level) <= gm->monsterArray.size())
    dropMoney = gm->monsterArray[static_cast<std::size_t>(level - 1)].drop_money;
  const int base = static_cast<int>(dropMoney * 0.1) + 1;
  // The upper bound is exclusive. A drop_money of 12345 gives a base of 1235 and a roll from 1235
  // to 2470; a roll of 1999 is cut to 1900.
  lastGoldRoll = CutToTwoDigits(GetEngine().GetRandom().Range(base, 2 * base + 1));
  // The factor is applied after the cut: 1900 with a factor of 3 drops 5700.
  gm->drops->DropCoin(num * lastGoldRoll, pos);

  // Comes after the checks and PlayDestroyEffect, since it sets the flag that makes DropCoin
  // refuse a second break.
  DeactiveDeco();
  gm->economy->AddScore(num * 100, pos);
  ++gm->run.countDecorationsBroken;
}

std::string_view DecoManager::DestroyEffectName(int kind) {
  static constexpr std::string_view kNames[kDecoTypes] = {"FX_Destroy001", "FX_Destroy002", "FX_Destroy003",
                                                          "FX_Destroy004", "FX_Destroy005"};
  // A kind outside the table gives an empty name, and PlayDestroyEffect then plays the sound
  // without a burst.
  return kind >= 0 && kind < kDecoTypes ? kNames[kind] : std::string_view{};
}

void DecoManager::PlayDestroyEffect(int type) {
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound("sfx_se_pot_break_01", false, SoundManager::kEffectVolume);
  const std::string_view fx = DestroyEffectName(decoType);
  if (!fx.empty())
    if (FxManager* effects = FxManager::Instance()) {
      Vec3 at = Object().Position();
      at.z = -5;
      effects->PlayFor(fx, at, kEffectSeconds);
    }
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Only a tap on kind 0 adds to the row, and only until the artifact is held. A hit on kind 0 or
  // a tap on another kind resets it; a hit on another kind leaves the count as it is.
  if (decoType == 0) {
    if (type == kTap && !gm->bHaveDecoArtifact)
      gm->IncreaseDestroyDeco();
    else
      gm->InitDestroyDeco();
  } else if (type == kTap) {
    gm->InitDestroyDeco();
  }
}

// --- The controller's count of tapped plain decorations -------------------------------------------------

void GameManager::IncreaseDestroyDeco() {
  ++run.countDestoryDeco;
  // Ten in a row earn the decoration artifact, once any artifact has been found.
  if (run.countDestoryDeco >= 10 && artifact.find('1') != std::string::npos) {
    bHaveDecoArtifact = true;
    SecurePrefs::SetInt(prefkeys::SlotKey(saveTempString, prefkeys::slot::kHaveDecoArtifact), 1);
  }
}

void GameManager::InitDestroyDeco() { run.countDestoryDeco = 0; }

}  // namespace pellmoor
