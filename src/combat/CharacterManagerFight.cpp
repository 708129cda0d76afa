// The hero's fight: its attacks and their targets, the timed boosts, the hits it takes, the protection
// and its death.
#include <cmath>

#include "combat/CharacterManager.h"
#include "combat/HeroControls.h"
#include "combat/MonsterManager.h"
#include "core/NameVariants.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "play/DecoManager.h"
#include "play/GameManager.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"

namespace pellmoor {

namespace {
double Now() { return Engine::Current().GetTime().GameTime(); }
}  // namespace

// --- Attacks -------------------------------------------------------------------------------------------

void CharacterManager::SkillAttack3() {
  // Counted before the checks, so a refused swing still adds one to the requests.
  ++fight_.attackRequests;
  // A swing needs state MOVE and more than 0.3 s of game time since the last one. With a swing at
  // 10.0, a request at 10.2 does nothing and leaves swordTime alone, so repeated requests do not
  // push the next swing back.
  if (charState != CharState::MOVE || !CanAttack() || Now() - fight_.swordTime <= 0.3) return;
  Random& rnd = GetEngine().GetRandom();
  static constexpr std::string_view kSwingEffectPrefix = "effect05_0";
  static const NameVariants kSwings(kSwingEffectPrefix, 1, 3);
  // The variants run from 1 to 3 and the roll is Range(1, 4), so its upper bound is one past the
  // last variant. Change both together when adding a picture; the sounds below follow the same
  // pattern.
  const std::string& name = kSwings[rnd.Range(1, 4)];
  if (SceneObject* slash = PlayFx(name, Object().Position(), 0.2f)) {
    const Vec3 p = slash->LocalPosition();
    // The effect starts at the hero's position, then gets a fixed local x and z; only its height
    // still follows the hero.
    slash->SetLocalPosition({-130, p.y, -5});
  }
  static constexpr std::string_view kSwordSoundPrefix = "sfx_se_sword_0";
  static const NameVariants kSwordSounds(kSwordSoundPrefix, 1, 3);
  PlaySound(kSwordSounds[rnd.Range(1, 4)]);
  fight_.swordTime = static_cast<float>(Now());
}

// Same gate as the sword swing, but with its own timer and a gap of 0.1 s, so the two attacks do
// not delay each other. The fireball itself comes from HeroControls; this method keeps the timing
// and plays the sound.
void CharacterManager::SkillAttack2() {
  ++fight_.attackRequests;
  if (charState != CharState::MOVE || !CanAttack() || Now() - fight_.fireballTime <= 0.1) return;
  fight_.fireballTime = static_cast<float>(Now());
  if (HeroControls* controls = HeroControls::Instance()) controls->PickupFireball();
  static constexpr std::string_view kFireballSoundPrefix = "sfx_se_fireball_0";
  static const NameVariants kFireballSounds(kFireballSoundPrefix, 1, 3);
  PlaySound(kFireballSounds[GetEngine().GetRandom().Range(1, 4)]);
}

// Makes no check of state or time and does not count as an attack request, so whoever calls it
// decides whether the charged attack is due.
void CharacterManager::PowerAttack(int type) {
  if (type == 1) {
    if (SceneObject* blade = PlayFx("effect07", Object().Position(), 0.6f)) {
      if (RigidBody* rb = blade->Get<RigidBody>()) {
        // Cleared before the push, so the blade's flight depends on the force alone and not on any
        // speed the body already had.
        rb->velocity = {0, 0};
        rb->AddForce({300, 0});
      }
    }
    PlaySound("sfx_se_charge_sword");
  } else {
    if (SceneObject* laser = PlayFx("effect08", Object().Position(), 0.6f)) {
      const Vec3 p = laser->LocalPosition();
      laser->SetLocalPosition({-130, p.y, -5});
    }
    PlaySound("sfx_se_laser");
  }
}

void CharacterManager::OnChargeEffect() {
  if (IsDead()) return;
  if (objChargeEffect) objChargeEffect->SetActive(true);
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound("sfx_se_charge_ready", true, 0.65f);
  if (GameManager* gm = GameManager::Instance()) gm->Vibrate(0.2f, 0.1f, false);
}

void CharacterManager::OffChargeEffect() {
  // DeathProcess calls this whether or not a charge is shown. The early return keeps such a call
  // from stopping a looping sound or a vibration that the charge did not start.
  if (!Shown(objChargeEffect)) return;
  objChargeEffect->SetActive(false);
  if (SoundManager* sound = SoundManager::Instance()) sound->StopLoopEffect();
  if (GameManager* gm = GameManager::Instance()) gm->CancelVibration();
}

// Finds the targets first and pays afterwards, so a cast with nobody in reach costs no mana. It
// refuses only a dead hero or a failed CanAttack; unlike the sword and the fireball it does not
// ask for state MOVE and has no timer.
void CharacterManager::SkillAttack(int type) {
  ++fight_.attackRequests;
  if (IsDead() || !CanAttack()) return;
  GameManager* gm = GameManager::Instance();
  // A copy: hits below may send monsters back to their pool and later queries replace the list. A hit
  // may cast again (the air skill), so each depth has a buffer of its own, kept for the next cast.
  struct Depth {
    // The destructor lowers the depth on every way out, including the early returns below, so the
    // count always matches the casts still running.
    int& depth;
    ~Depth() { --depth; }
  } depth{++fight_.skillDepth};
  // A nested cast may add a buffer while an outer one still holds its reference. Adding at the end
  // of a deque leaves references to its elements valid; a vector could move them and break the
  // outer loop.
  if (fight_.skillHits.size() < static_cast<std::size_t>(fight_.skillDepth)) fight_.skillHits.emplace_back();
  std::vector<SceneObject*>& found = fight_.skillHits[static_cast<std::size_t>(fight_.skillDepth - 1)];
  found = GetSkillTargetMonster();
  if (found.empty()) {
    if (type == 0 && gm) gm->economy->PickupMessage("NoEnemy", Object().LocalPosition(), 0, 1);
    return;
  }
  if (type == 0 && !UsedMana()) return;
  if (gm) {
    gm->Vibrate(1, 0.1f, true);
    gm->Shake(0.2f, 0.02f);
  }
  // The bolt is drawn at the first target in the pool's order, which need not be the leftmost one.
  PlayFx("FX_Lightning", found.front()->Position(), 1.1f);
  for (SceneObject* o : found) {
    // A hit earlier in this loop may have switched off a later target, so each is checked again
    // just before its turn.
    if (!o->ActiveInScene()) continue;
    if (o->Name() == "Monster(Clone)") {
      if (auto* m = o->Get<MonsterManager>())
        m->Hitted(type == 0 ? AttackType::SKILL : AttackType::SKILL_SECOND);
    } else if (o->Name() == "Deco(Clone)") {
      if (auto* d = o->Get<DecoManager>()) d->DropCoin(0);
    }
  }
  static constexpr std::string_view kSkillSoundPrefix = "sfx_se_skill_effect_0";
  static const NameVariants kSkillSounds(kSkillSoundPrefix, 1, 2);
  PlaySound(kSkillSounds[GetEngine().GetRandom().Range(1, 3)]);
}

// Takes the mana for one cast, or returns false and changes nothing. With a cost of 30, 50 mana
// becomes 20 and the button goes off, since 20 cannot pay for another; exactly 30 is enough and
// leaves 0.
bool CharacterManager::UsedMana() {
  const int mp = sheet_.curMp.Get();
  if (mp - mpCost < 0) return false;
  sheet_.curMp.Set(mp - mpCost);
  if (sheet_.curMp.Get() < mpCost) SetSkillButton(false);
  UpdateMpBar();
  // A refill already running picks up the lower value on its next tick. A second one would double
  // the refill speed.
  if (!fight_.isManaCharge) StartRoutine(ManaCharge());
  return true;
}

Routine CharacterManager::ManaCharge() {
  fight_.isManaCharge = true;
  // Seconds per point of mana: a recovery rate of 0 gives 0.1 s and a rate of 50 gives 0.05 s. It
  // is worked out once, so a changed rate counts from the next refill on.
  const float interval = static_cast<float>((100 - sheet_.ability.manaRecoverRate) * 0.1 * 0.01);
  for (;;) {
    co_await WaitSeconds(interval);
    const int mp = sheet_.curMp.Get();
    // The refill ends on the tick after the last point. At 99 of 100 one tick adds the point, and
    // the next finds 101 above the maximum, clears the flag and ends.
    if (mp + 1 > sheet_.mpMax.Get()) {
      sheet_.curMp.Set(sheet_.mpMax.Get());
      fight_.isManaCharge = false;
      SetSkillButton(true);
      UpdateMpBar();
      co_return;
    }
    // In any other state the ticks go on without adding mana, so the refill pauses and resumes by
    // itself when the hero moves again.
    if (charState == CharState::MOVE) {
      sheet_.curMp.Set(mp + 1);
      if (mp + 1 >= mpCost) SetSkillButton(true);
      UpdateMpBar();
    }
  }
}

void CharacterManager::AttackMonsterAir() {
  const GameManager* gm = GameManager::Instance();
  if (IsDead() || (gm && (gm->gameState == GameState::SHOP || gm->gameState == GameState::PAUSE))) return;
  // A copy, because the hit below may lead to another target query, which clears the shared list.
  const std::vector<SceneObject*> found = GetAirTargetMonster();
  if (found.empty()) return;
  if (auto* m = found.front()->Get<MonsterManager>()) m->Hitted(AttackType::AIR_ATTACK);
  if (GameManager* g = GameManager::Instance()) g->Vibrate(0.5f, 0.1f, true);
}

void CharacterManager::ExplosionAttack(SceneObject* obj) {
  const GameManager* gm = GameManager::Instance();
  if (!obj || IsDead() || (gm && (gm->gameState == GameState::SHOP || gm->gameState == GameState::PAUSE)))
    return;
  const std::vector<SceneObject*> found = GetExplosionTargetMonster(obj);
  for (SceneObject* o : found) {
    if (!o->ActiveInScene()) continue;
    if (o->Name() == "Monster(Clone)") {
      if (auto* m = o->Get<MonsterManager>()) m->Hitted(AttackType::LAMP_EXPLOSION);
    } else if (auto* d = o->Get<DecoManager>()) {
      d->DropCoin(0);
    }
  }
}

namespace {

float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// What the target queries walk: the live monsters and decorations of the stage pool.
template <typename F>
void ForEachTarget(F&& f) {
  // Calls f with the object and its MonsterManager, or with null for a decoration, so callbacks
  // must test the pointer. Monsters being released are left out. The callbacks only choose or
  // collect; hits come later, outside this walk over the pool's children.
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->stagePool) return;
  for (SceneObject* o : gm->stagePool->Children()) {
    if (!o->ActiveInScene()) continue;
    if (o->Name() == "Monster(Clone)") {
      if (auto* m = o->Get<MonsterManager>(); m && !m->IsReleasing()) f(o, m);
    } else if (o->Name() == "Deco(Clone)") {
      f(o, static_cast<MonsterManager*>(nullptr));
    }
  }
}

// Expects a monster, never null. Bosses can be struck from further right than ordinary monsters.
bool InSkillReach(const SceneObject* o, const MonsterManager* m) {
  return o->LocalPosition().x < (m->BossType != BossList::Monster ? 700 : 630);
}

}  // namespace

// Works in two passes: the leftmost monster becomes the anchor, then everything nearer than 100 to
// it is collected. With the anchor at x 200, a neighbour at the same height and depth is taken at
// 280 but not at 300. Decorations need only be near; monsters must also be alive and in reach.
// Without a monster the list is empty, even if decorations are there.
std::vector<SceneObject*>& CharacterManager::GetSkillTargetMonster() {
  fight_.targets.clear();
  SceneObject* anchor = nullptr;
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if (m && (!anchor || o->LocalPosition().x < anchor->LocalPosition().x)) anchor = o;
  });
  if (!anchor) return fight_.targets;
  const Vec3 a = anchor->LocalPosition();
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if (Distance(o->LocalPosition(), a) >= 100) return;
    if (!m || (m->GetState() != MonState::DEAD && InSkillReach(o, m))) fight_.targets.push_back(o);
  });
  return fight_.targets;
}

// Uses the distance from obj instead of an anchor. The test d != 0 leaves out a monster standing
// exactly at obj's position, which includes obj itself when it is a monster.
std::vector<SceneObject*>& CharacterManager::GetExplosionTargetMonster(const SceneObject* obj) {
  fight_.targets.clear();
  if (!obj) return fight_.targets;
  const Vec3 a = obj->LocalPosition();
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    const float d = Distance(o->LocalPosition(), a);
    if (d >= 100) return;
    if (!m || (m->GetState() != MonState::DEAD && o->LocalPosition().x < 630 && d != 0))
      fight_.targets.push_back(o);
  });
  return fight_.targets;
}

// Returns at most one target, the leftmost monster in state AIR left of x 630.
std::vector<SceneObject*>& CharacterManager::GetAirTargetMonster() {
  fight_.targets.clear();
  SceneObject* best = nullptr;
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if (!m || m->GetState() != MonState::AIR || o->LocalPosition().x >= 630) return;
    if (!best || o->LocalPosition().x < best->LocalPosition().x) best = o;
  });
  if (best) fight_.targets.push_back(best);
  return fight_.targets;
}

bool CharacterManager::IsSwordDistance() const {
  bool any = false;
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if ((!m || m->GetState() != MonState::DEAD) && o->LocalPosition().x < 0) any = true;
  });
  return any;
}

bool CharacterManager::IsFireballDistance() const {
  bool any = false;
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if ((!m || m->GetState() != MonState::DEAD) && o->LocalPosition().x < 560) any = true;
  });
  return any;
}

// --- Boosts --------------------------------------------------------------------------------------------

void CharacterManager::ScheduleBoostEnd(const char* endOp) {
  // The warning sound comes one second before the boost ends.
  CallLater("PlaySfxOffProtect", 4);
  // The run boost gets here without ShowTimedEffect, so its old end may still be pending and would
  // cut the new boost short. Renewed after 3 s, a boost lasts until 8 s, not 5.
  CancelCall(endOp);
  CallLater(endOp, 5);
}

// Drops the pending end of an effect already shown, so the caller must schedule a new one
// afterwards or the effect stays on.
void CharacterManager::ShowTimedEffect(SceneObject* effect, const char* endOp, std::string_view sound) {
  if (Shown(effect)) {
    CancelCall("PlaySfxOffProtect");
    CancelCall(endOp);
  } else {
    PlaySound(sound);
  }
  if (effect) effect->SetActive(true);
}

// The shown object is the boost's whole state: IsPowerBoost reads it, so hiding the object ends
// the boost.
void CharacterManager::OnPowerEffect() {
  if (IsDead()) return;
  ShowTimedEffect(objPowerEffect, "OffPowerEffect", "sfx_se_powerup");
  ScheduleBoostEnd("OffPowerEffect");
}

void CharacterManager::OffPowerEffect() {
  if (objPowerEffect) objPowerEffect->SetActive(false);
}

void CharacterManager::OnSpeedEffect() {
  ShowTimedEffect(objSpeedEffect, "OffSpeedEffect", "sfx_se_speedup");
  ScheduleBoostEnd("OffSpeedEffect");
}

void CharacterManager::OffSpeedEffect() {
  if (objSpeedEffect) objSpeedEffect->SetActive(false);
}

void CharacterManager::OnRunEffect() {
  // Ending the old boost also resets the speed, so this must come before SetSpeed below, which has
  // the last word.
  if (Shown(objRunEffect)) OffRunEffect();
  PlaySound("sfx_se_run");
  if (objRunEffect) objRunEffect->SetActive(true);
  ScheduleBoostEnd("OffRunEffect");
  // At 50 the ground moves 5 units per second, and the ratio is 50 / 7, about 7.14.
  SetSpeed(kSpeedRun, Ratio(kSpeedRun));
}

void CharacterManager::OffRunEffect() {
  if (objRunEffect) objRunEffect->SetActive(false);
  // No earlier speed is remembered; SetSpeedCheck chooses the one to go on with.
  SetSpeedCheck();
}

void CharacterManager::UseSpecialItem5() {
  HealHP(100, false);
  HealMana(100, false);
  PlayFx("effect02", Object().Position(), 2.1f);
  PlaySound("sfx_se_recover_all");
}

void CharacterManager::HideKillLabel() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->killLabel) gm->killLabel->Object().SetActive(false);
}

void CharacterManager::PlaySfxOffProtect() { PlaySound("sfx_se_offprotect_01"); }

// --- Damage, protection and death ----------------------------------------------------------------------

void CharacterManager::Hitted(int monAtk, bool bReturn, int type) {
  if (IsDead()) return;
  // Gathers the hero's values of this moment, so the damage rule works on plain numbers and the
  // results are applied here.
  HeroTarget target;
  target.def = GetDef();
  target.helmetOption2 = sheet_.options.helmetOption2;
  target.shoesOption2 = sheet_.options.shoesOption2;
  target.curHp = sheet_.curHp.Get();
  target.shieldShown = Shown(objShieldEffect);
  target.runBoost = IsRunBoost();
  Random& rnd = GetEngine().GetRandom();
  const HeroHit hit = HeroHitted(monAtk, type, target, rnd);
  // An ignored hit leaves no trace: no effect, sound, number or saved HP.
  if (hit.ignored) return;
  PlayFx(kHeroHitEffect, Object().Position(), 0.6f);
  static const NameVariants kHitSounds(kHitSoundPrefix, 1, 3);
  PlaySound(kHitSounds[rnd.Range(1, 4)]);
  GameManager* gm = GameManager::Instance();
  if (gm) gm->economy->PickupDamage(hit.damage, &Object(), false, bReturn);
  // The number shown above is hit.damage, while the HP and the damage total use hit.hpLoss; the
  // two are separate results of the rule.
  AddCurHP(-hit.hpLoss);
  fight_.damageTaken += hit.hpLoss;
  SaveCharacter(prefkeys::slot::kCurHp, sheet_.curHp.Get());
  if (objMiniHpBar) objMiniHpBar->SetActive(true);
  fight_.displayTime = static_cast<float>(Now());
  UpdateHpBar();
  if (sheet_.curHp.Get() <= 0) {
    DeathProcess();
  } else if (gm && gm->tutorials) {
    gm->tutorials->OnHeroHit(sheet_.curHp.Get());
  }
}

// Renewing a shown protection first drops its pending calls, then both are set again for the full
// 5 s.
void CharacterManager::ActiveProtect() {
  ShowTimedEffect(objShieldEffect, "DisableProtect", "sfx_se_protect_01");
  CallLater("PlaySfxOffProtect", 4);
  CallLater("DisableProtect", 5);
}

void CharacterManager::DisableProtect() {
  if (objShieldEffect) objShieldEffect->SetActive(false);
}

void CharacterManager::DeathProcess() {
  if (IsDead()) return;
  // Set first, so hits and power boosts arriving from here on return at once and the death is
  // processed only once.
  charState = CharState::DEAD;
  ++fight_.deaths;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::SHOP) gm->windows->CloseShop();
  if (gm) gm->bPlayerDeath = true;
  OffChargeEffect();
  if (objMiniHpBar) objMiniHpBar->SetActive(false);
  // The dying pose only: the world goes on scrolling past the fallen hero.
  PlayDeathClip();
  // The results follow after 1.5 s and the game over music after 3 s; the run's music stops at
  // once, leaving a gap between them.
  CallLater("GameOverDataProcess", 1.5f);
  if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM();
  CallLater("GameOverBgm", 3);
  PlaySound("sfx_se_pc_dead_effect_01");
}

void CharacterManager::GameOverDataProcess() {
  if (GameManager* gm = GameManager::Instance()) {
    gm->finish->AddDeath();
    gm->finish->GameOverSetData();
  }
}

void CharacterManager::GameOverBgm() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM("sfx_bgm_gameover", 0.35f);
}

void CharacterManager::ActiveDialogue() {
  GameManager* gm = GameManager::Instance();
  // With tutorialStart at 0 no line is spoken and the retry count is not refreshed either.
  if (!gm || !gm->tutorials || gm->tutorials->tutorialStart == 0 || !objCharacterDialogue) return;
  gm->finish->DisplayRetryCount();
  objCharacterDialogue->SetActive(true);
  if (SceneObject* text = objCharacterDialogue->FindChild("text"))
    if (Label* label = text->Get<Label>()) label->SetText(gm->drops->PickupDialogue());
  CallLater("DeactiveDialogue", 4);
}

void CharacterManager::DeactiveDialogue() {
  if (objCharacterDialogue) objCharacterDialogue->SetActive(false);
}

}  // namespace pellmoor
