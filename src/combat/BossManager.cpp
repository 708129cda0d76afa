#include "combat/BossManager.h"

#include <cmath>
#include <string>

#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "core/DataTables.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "play/GameManager.h"

namespace pellmoor {

namespace {

constexpr int kSword = 0, kLightning = 1, kFireball = 5, kPowerSword = 6, kLaser = 7, kExplosion = 8;
constexpr int kIdleStep = 99;
// 1 world unit in the stage root's local units (the screen is 2 world units,
// 720 local units, tall).
constexpr float kRetreatLimitX = 400;

bool IsCharged(int type) { return type == kPowerSword || type == kLaser; }
bool IsWeapon(int type) { return type == kSword || type == kFireball; }
bool IsLightning(int type) { return type == kLightning; }

// The report's boss counters: kept in the report's own values so they outlive
// scene reloads.
void EnsureReportKeys() {
  if (!Engine::HasCurrent()) return;
  nlohmann::json &v = Engine::Current().Report().Values();
  if (!v.contains("bosses_met")) v["bosses_met"] = 0;
  if (!v.contains("bosses_beaten")) v["bosses_beaten"] = 0;
}
void CountReport(const char *key) {
  if (!Engine::HasCurrent()) return;
  EnsureReportKeys();
  nlohmann::json &v = Engine::Current().Report().Values();
  v[key] = v[key].get<int>() + 1;
}
int ReportCount(const char *key) {
  if (!Engine::HasCurrent()) return 0;
  const nlohmann::json &v = Engine::Current().Report().Values();
  return v.contains(key) ? v[key].get<int>() : 0;
}

}  // namespace

BossList BossTypeOfName(std::string_view name) {
  static constexpr std::array<std::string_view, 13> kNames = {"",
                                                              "Skeleton Warrior",
                                                              "Cycops",
                                                              "Death",
                                                              "Troll",
                                                              "Mud Golem",
                                                              "Troll Captain",
                                                              "Ettin",
                                                              "Horned Demon",
                                                              "Gold Dragon",
                                                              "Green Dragon",
                                                              "Purple Dragon",
                                                              "Red Dragon"};
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<BossList>(i);
  return BossList::Monster;
}

void BossManager::Describe(TypeBuilder<BossManager> &b) {
  b.Op("BossNextStep", &BossManager::BossNextStep)
      .Op("BossPreviousStep", &BossManager::BossPreviousStep)
      .Op("BossFirstStep", &BossManager::BossFirstStep)
      .Op("BossRandomStep", &BossManager::BossRandomStep)
      .Op("DisableAllEffect", &BossManager::DisableAllEffect)
      .Op("DeathPlayer", &BossManager::DeathPlayer);
}

int BossManager::BossesMet() { return ReportCount("bosses_met"); }
int BossManager::BossesBeaten() { return ReportCount("bosses_beaten"); }

// --- Hooks from MonsterManager
// --------------------------------------------------------------------------

void BossManager::OnSetData(MonsterManager &monster, const MonsterProperty &data, int kind) {
  EnsureReportKeys();
  BossManager *boss = monster.Object().Get<BossManager>();
  if (kind != 2) {
    // A pooled object that was a boss once is an ordinary monster now.
    if (kind == 0 || kind == 1) monster.BossType = 0;
    if (boss) {
      boss->StopAllRoutines();
      boss->CancelAllCalls();
      boss->DisableAllEffect();
      boss->active_ = false;
    }
    return;
  }
  if (!boss) boss = &monster.Object().Add<BossManager>();
  boss->monster_ = &monster;
  boss->StopAllRoutines();
  boss->CancelAllCalls();
  boss->bKeyLock = boss->bHittLock = boss->isShiled = false;
  boss->iSelectShild = boss->tempRandom = boss->blockCount = 0;
  monster.bossState = static_cast<int>(BossState::NORMAL);
  monster.fBossSpeed = 0.5f;
  monster.patternCounter = 0;
  boss->SetBossEffect();
  boss->CheckBoss(data);
  boss->active_ = monster.BossType != 0;
  if (boss->active_) {
    CountReport("bosses_met");
    boss->appearedAt_ = boss->GetEngine().GetTime().GameTime();
    log::Info("boss " + data.name + " appears");
  }
}

bool BossManager::RouteHit(MonsterManager &monster, int type) {
  BossManager *boss = monster.Object().Get<BossManager>();
  if (!boss || !boss->active_ || monster.BossType == 0) return false;
  boss->BossHitted(type);
  return true;
}

void BossManager::OnDeath(MonsterManager &monster) {
  BossManager *boss = monster.Object().Get<BossManager>();
  if (!boss || !boss->active_) return;
  boss->StopAllRoutines();
  boss->CancelAllCalls();
  boss->DisableAllEffect();
  boss->active_ = false;
  CountReport("bosses_beaten");
  const double took = boss->GetEngine().GetTime().GameTime() - boss->appearedAt_;
  log::Info("boss " + monster.mon_name + " beaten after " + std::to_string(static_cast<int>(took)) + " s");
}

void BossManager::OnDeactivate() {
  // Back in the pool: nothing of the pattern may keep showing.
  DisableAllEffect();
}

void BossManager::OnDestroy() {
  // The scene frees the effect objects itself.
  for (SceneObject **e : Effects()) *e = nullptr;
}

// --- Set-up
// -----------------------------------------------------------------------------------------------

void BossManager::CheckBoss(const MonsterProperty &data) {
  monster_->BossType = static_cast<int>(BossTypeOfName(data.name));
  if (GameManager *gm = GameManager::Instance()) gm->iBossType = monster_->BossType;
}

std::array<SceneObject **, 10> BossManager::Effects() {
  return {&objBossStun,  &objDefShild,     &objWShild,     &objRShild, &objBShild,
          &objHpRecover, &objBreathCharge, &objBreathShot, &objPShild, &objBerserk};
}

void BossManager::DestroyEffects() {
  for (SceneObject **e : Effects()) {
    if (*e && !(*e)->IsDestroyed()) Object().OwnerScene().Destroy(**e);
    *e = nullptr;
  }
}

void BossManager::SetBossEffect() {
  static constexpr std::array<const char *, 10> kPaths = {
      "BossEffect/Boss_effect_01", "BossEffect/Boss_effect_03", "BossEffect/Boss_effect_04",
      "BossEffect/Boss_effect_05", "BossEffect/Boss_effect_06", "BossEffect/Boss_effect_07",
      "BossEffect/Boss_effect_09", "BossEffect/Boss_effect_10", "BossEffect/Boss_effect_11",
      "BossEffect/Boss_effect_12"};
  // New copies for every boss; the last boss's copies go, so repeated boss
  // calls leave nothing behind.
  DestroyEffects();
  Resources &res = GetEngine().GetResources();
  SceneObject *parent = Object().Parent();
  const auto effects = Effects();
  for (std::size_t i = 0; i < kPaths.size(); ++i) {
    const Template *t = res.LoadTemplate(kPaths[i]);
    if (!t) {
      log::Warning(std::string("no boss effect ") + kPaths[i]);
      continue;
    }
    SceneObject &copy = Object().OwnerScene().Instantiate(*t, parent);
    copy.SetActive(false);
    *effects[i] = &copy;
  }
}

// --- Frame
// ------------------------------------------------------------------------------------------------

void BossManager::OnFrame(float /*step*/) {
  if (!active_ || !monster_ || monster_->IsReleasing() || monster_->BossType == 0) return;
  if (monster_->bBossDeath) return;
  const GameManager *gm = GameManager::Instance();
  if (gm && gm->bPlayerDeath) DeathPlayer();
  SetBossPattern(monster_->BossType);
}

void BossManager::DeathPlayer() {
  StopAllRoutines();
  DisableAllEffect();
  if (monster_) monster_->patternCounter = kIdleStep;
}

BossList BossManager::Type() const {
  return monster_ ? static_cast<BossList>(monster_->BossType) : BossList::Monster;
}
BossState BossManager::State() const {
  return monster_ ? static_cast<BossState>(monster_->bossState) : BossState::NORMAL;
}
int BossManager::Step() const { return monster_ ? monster_->patternCounter : 0; }
void BossManager::SetStance(BossState s) { monster_->bossState = static_cast<int>(s); }

bool BossManager::Once() {
  if (bKeyLock) return false;
  bKeyLock = true;
  return true;
}

void BossManager::SetBossPattern(int type) {
  BossMove(type);
  const int step = monster_->patternCounter;
  switch (static_cast<BossList>(type)) {
    case BossList::Skeleton_Warrior:
      RunSkeletonWarrior(step);
      break;
    case BossList::Cycops:
      RunCycops(step);
      break;
    case BossList::Death:
      RunDeath(step);
      break;
    case BossList::Troll:
      RunTroll(step);
      break;
    case BossList::Mud_Golem:
      RunMudGolem(step);
      break;
    case BossList::Troll_Captain:
      RunTrollCaptain(step);
      break;
    case BossList::Ettin:
      RunEttin(step);
      break;
    case BossList::Horned_Demon:
      RunHornedDemon(step);
      break;
    case BossList::Gold_Dragon:
      RunGoldDragon(step);
      break;
    case BossList::Green_Dragon:
      RunGreenDragon(step);
      break;
    case BossList::Purple_Dragon:
      RunPurpleDragon(step);
      break;
    case BossList::Red_Dragon:
      RunRedDragon(step);
      break;
    case BossList::Monster:
      break;
  }
}

// --- Movement
// ---------------------------------------------------------------------------------------------

bool BossManager::CanWalk() const {
  const GameManager *gm = GameManager::Instance();
  if (!gm || !gm->bScroll) return false;
  return GetEngine().GetTime().GameTime() - monster_->delayMove > 0.4;
}

void BossManager::Approach(float factor) {
  if (!CanWalk()) return;
  const float dt = static_cast<float>(GetEngine().GetTime().FrameStep());
  // Turned half a turn, the boss's own +x points at the hero.
  Object().Translate({monster_->speed * factor * dt, 0, 0});
}

void BossManager::Retreat(float factor) {
  if (!CanWalk() || Object().LocalPosition().x >= kRetreatLimitX) return;
  const float dt = static_cast<float>(GetEngine().GetTime().FrameStep());
  Object().Translate({-monster_->speed * factor * dt, 0, 0});
}

void BossManager::BossMove(int type) {
  if (monster_->monState == MonState::AIR) return;
  const int s = monster_->patternCounter;
  switch (static_cast<BossList>(type)) {
    case BossList::Skeleton_Warrior:
      if (s == 0)
        Approach(1);
      else if (s == 1)
        Retreat(0.5f);
      break;
    case BossList::Cycops:
    case BossList::Ettin:
    case BossList::Gold_Dragon:
      if (s == 0) Approach(1);
      break;
    case BossList::Death:
      if (s == 0)
        Approach(1);
      else if (s == 1)
        Approach(4);
      break;
    case BossList::Troll:
      if (s == 0 || s == 1) Approach(1);
      break;
    case BossList::Mud_Golem:
      if (s == 0) {
        Approach(monster_->fBossSpeed);
      } else if (s == 1) {
        Retreat(1);
        if (Object().LocalPosition().x >= kRetreatLimitX && CanWalk()) BossNextStep();
      }
      break;
    case BossList::Troll_Captain:
      if (s == 0 || s == 2)
        Approach(1);
      else if (s == 1)
        Approach(1.25f);
      break;
    case BossList::Horned_Demon:
      if (Object().LocalPosition().x > kRetreatLimitX) Approach(1);
      break;
    case BossList::Green_Dragon:
      if (s == 0)
        Approach(1);
      else if (s == 1 || s == 2)
        Retreat(1);
      break;
    case BossList::Purple_Dragon:
      if (s == 0)
        Approach(1);
      else if (s == 1)
        Retreat(1);
      break;
    case BossList::Red_Dragon:
      if (s == 0 || s == 2 || s == 5)
        Approach(1);
      else if (s == 1)
        Retreat(1);
      break;
    case BossList::Monster:
      break;
  }
}

// --- Steps
// ------------------------------------------------------------------------------------------------

void BossManager::BossNextStep() {
  if (!monster_) return;
  ++monster_->patternCounter;
  bKeyLock = false;
}

void BossManager::BossPreviousStep() {
  if (!monster_) return;
  if (monster_->patternCounter > 0) --monster_->patternCounter;
  bKeyLock = false;
}

void BossManager::BossFirstStep() { setBossStep(0); }

void BossManager::setBossStep(int step) {
  if (!monster_) return;
  monster_->patternCounter = step;
  bKeyLock = false;
}

void BossManager::BossRandomStep() {
  if (!monster_) return;
  int r = GetEngine().GetRandom().Range(0, 4);
  // Fire rain never comes twice in a row.
  if (tempRandom == 1 && r == 1) r = 0;
  tempRandom = r;
  setBossStep(r);
}

// --- Effects
// ----------------------------------------------------------------------------------------------

void BossManager::Show(SceneObject *effect, float up, float toward) {
  if (!effect) return;
  Vec3 p = Object().Position();
  // Toward the hero is to the left of the boss, the way it faces.
  float side = -1;
  if (const CharacterManager *hero = CharacterManager::Instance())
    side = hero->Object().Position().x <= p.x ? -1.0f : 1.0f;
  p.x += side * toward;
  p.y += up;
  const Vec3 old = effect->Position();
  effect->SetPosition({p.x, p.y, old.z});
  if (!effect->ActiveSelf()) effect->SetActive(true);
}

void BossManager::Hide(SceneObject *effect) {
  if (effect && effect->ActiveSelf()) effect->SetActive(false);
}

void BossManager::BossShild(int iOption) {
  SceneObject *shields[] = {objBShild, objRShild, objWShild, objPShild, objDefShild};
  if (iOption < 0 || iOption > 4) return;
  isShiled = true;
  Show(shields[iOption], 0, 0);
}

void BossManager::BossStun() { Show(objBossStun, 0.5f, 0); }
void BossManager::RecoverHp() { Show(objHpRecover, 0, 0); }
void BossManager::BossBreathCharge() { Show(objBreathCharge, 0, 0.5f); }
void BossManager::BossBreathShot() {
  Hide(objBreathCharge);
  Show(objBreathShot, 0, 0.5f);
}

void BossManager::DisableAllEffect() {
  for (SceneObject **e : Effects()) Hide(*e);
}

// --- Routines
// ---------------------------------------------------------------------------------------------

Routine BossManager::HornShotSpawn() {
  for (;;) {
    co_await WaitSeconds(GetEngine().GetRandom().Range(2.0f, 5.0f));
    if (State() != BossState::ATK) co_return;
    if (GameManager *gm = GameManager::Instance()) gm->PickupHornshot(Object().Position());
  }
}

Routine BossManager::AngleSpawn() {
  for (;;) {
    co_await WaitSeconds(5);
    if (State() == BossState::STUN) co_return;
    if (SoundManager *sound = SoundManager::Instance())
      sound->Play_Effect_Sound("sfx_se_angel_appear", false, 0.65f);
    if (GameManager *gm = GameManager::Instance()) gm->ActiveAngel();
  }
}

Routine BossManager::BossFireSpawn() {
  const bool rain = Type() == BossList::Purple_Dragon || Type() == BossList::Red_Dragon;
  if (!rain) {
    co_await NextFrame();
    if (GameManager *gm = GameManager::Instance()) gm->PickupBossFire(Object().Position());
    co_return;
  }
  for (;;) {
    co_await WaitSeconds(GetEngine().GetRandom().Range(0.4f, 1.3f));
    if (State() != BossState::ATK) co_return;
    if (GameManager *gm = GameManager::Instance()) gm->PickupBossFire(Object().Position());
  }
}

Routine BossManager::BossRecoverHp(float percent) {
  for (;;) {
    MonsterManager &m = *monster_;
    m.hp = std::min(m.hpMax, m.hp + static_cast<int>(std::trunc(percent * static_cast<float>(m.hpMax))));
    m.UpdateHpBar();
    const BossList t = Type();
    bool again = false;
    if (t == BossList::Troll || t == BossList::Green_Dragon) again = State() == BossState::DEF;
    if (t == BossList::Troll_Captain) again = State() != BossState::NORMAL;
    if (!again) co_return;
    co_await WaitSeconds(0.5);
    // The stance is tested again when the wait is over, so a stance left
    // meanwhile heals no more.
    if (t == BossList::Troll || t == BossList::Green_Dragon) {
      if (State() != BossState::DEF) co_return;
    } else if (State() == BossState::NORMAL) {
      co_return;
    }
  }
}

// --- Hit rules
// --------------------------------------------------------------------------------------------

void BossManager::Plain(int type, int option) { monster_->Hitted(type, true, option); }

void BossManager::BlockCount() {
  if (blockCount > 3) {
    SetStance(BossState::NORMAL);
    BossNextStep();
    blockCount = 0;
  } else {
    ++blockCount;
  }
}

void BossManager::DrawShield() {
  if (GetEngine().GetRandom().Range(0, 100) % 2 == 1) {
    SetStance(BossState::R_SHILD);
    iSelectShild = 1;
    Hide(objBShild);
  } else {
    SetStance(BossState::B_SHILD);
    iSelectShild = 0;
    Hide(objRShild);
  }
}

void BossManager::ShieldHit(int type) {
  if (State() == BossState::B_SHILD) {
    if (IsWeapon(type))
      Plain(type, 3);
    else if (IsLightning(type))
      Plain(type);
  } else if (State() == BossState::R_SHILD) {
    if (IsWeapon(type))
      Plain(type);
    else if (IsLightning(type))
      Plain(type, 3);
  }
}

void BossManager::BossHitted(int type) {
  if (!monster_ || monster_->bBossDeath) return;
  const int step = monster_->patternCounter;
  switch (Type()) {
    case BossList::Skeleton_Warrior:
      if (step == 0) {
        Plain(type, 6);
      } else if (step == 1) {
        if (!bHittLock) {
          BossNextStep();
          CancelCall("BossPreviousStep");
          bHittLock = true;
        }
      } else if (step == 2) {
        Plain(type, 2);
      } else {
        Plain(type);
      }
      break;
    case BossList::Cycops:
      if (step == 0) {
        const int tenth = static_cast<int>(std::trunc(static_cast<float>(monster_->hpMax) * 0.1f));
        if (monster_->hp < monster_->tempHpMax - tenth) {
          BossNextStep();
          monster_->tempHpMax -= tenth;
        }
        Plain(type);
      } else if (step == 1) {
        Plain(type, IsLightning(type) ? 2 : 0);
      } else {
        Plain(type);
      }
      break;
    case BossList::Death:
      if (step == 0) {
        if (IsCharged(type)) {
          Hide(objWShild);
          BossNextStep();
        }
      } else {
        Plain(type);
      }
      break;
    case BossList::Troll:
      if (step == 0 && IsLightning(type)) BlockCount();
      Plain(type);
      break;
    case BossList::Mud_Golem:
      if (step == 0) {
        if (IsCharged(type) && ++blockCount > 4) {
          BossNextStep();
          blockCount = 0;
        }
        Plain(type, 5);
      } else {
        Plain(type);
      }
      break;
    case BossList::Troll_Captain:
      if (step == 0) {
        if (IsCharged(type)) BossNextStep();
      } else if (step == 1) {
        if (IsLightning(type)) BlockCount();
        Plain(type);
      } else {
        Plain(type);
      }
      break;
    case BossList::Ettin:
      ShieldHit(type);
      break;
    case BossList::Horned_Demon:
      if (step == 0) {
        if (type == kExplosion && !bHittLock) {
          BossNextStep();
          bHittLock = true;
        }
      } else if (step == 1) {
        if (IsLightning(type)) Plain(type, 2);
      }
      break;
    case BossList::Gold_Dragon:
      if (step == 1 && IsCharged(type)) {
        CancelCall("BossNextStep");
        setBossStep(0);
        Plain(type, 5);
      } else if (step == 2 && IsCharged(type)) {
        CancelCall("BossFirstStep");
        setBossStep(0);
        Plain(type, 5);
      } else {
        Plain(type);
      }
      break;
    case BossList::Green_Dragon:
      if (step == 1 && IsLightning(type)) {
        BossNextStep();
        StartRoutine(BossFireSpawn());
      } else if (step == 2 && IsLightning(type)) {
        StartRoutine(BossFireSpawn());
      }
      Plain(type);
      break;
    case BossList::Purple_Dragon:
      if (step == 0) {
        Plain(type, 4);
        Plain(type);
      } else if (step == 1) {
        if (IsLightning(type)) Plain(type);
      } else {
        Plain(type);
      }
      break;
    case BossList::Red_Dragon:
      if (step == 0) {
        // The M shield takes no damage at all; only charged hits wear it down.
        if (IsCharged(type) && ++blockCount >= 3) {
          setBossStep(5);
          blockCount = 0;
          Hide(objWShild);
        }
      } else if (step == 2) {
        ShieldHit(type);
      } else if (step == 3) {
        if (IsCharged(type)) {
          CancelCall("BossNextStep");
          BossRandomStep();
        }
        Plain(type);
      } else if (step == 4) {
        if (IsCharged(type)) {
          setBossStep(5);
          Hide(objBreathCharge);
          Hide(objBreathShot);
        }
        Plain(type);
      } else {
        Plain(type);
      }
      break;
    case BossList::Monster:
      Plain(type);
      break;
  }
}

// --- Each boss's steps
// ------------------------------------------------------------------------------------

void BossManager::RunSkeletonWarrior(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::DEF);
      BossShild(4);
      if (Once()) {
        Hide(objBossStun);
        CallLater("BossNextStep", 5);
      }
      break;
    case 1:
      SetStance(BossState::ATK);
      if (Once()) {
        Hide(objDefShild);
        CallLater("BossPreviousStep", 1);
      }
      break;
    case 2:
      SetStance(BossState::STUN);
      BossStun();
      if (Once()) {
        bHittLock = false;
        if (RigidBody *rb = Object().Get<RigidBody>()) rb->velocity = {0, 0};
        CallLater("BossFirstStep", 3);
      }
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunCycops(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::NORMAL);
      Hide(objBossStun);
      bKeyLock = true;
      break;
    case 1:
      SetStance(BossState::STUN);
      BossStun();
      if (Once()) CallLater("BossFirstStep", 2);
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunDeath(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::W_SHILD);
      BossShild(2);
      bKeyLock = true;
      break;
    case 1:
      SetStance(BossState::ATK);
      if (Once()) CallLater("BossFirstStep", 3);
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunTroll(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::DEF);
      RecoverHp();
      if (Once()) StartRoutine(BossRecoverHp(0.03f));
      break;
    case 1:
      SetStance(BossState::NORMAL);
      if (Once()) {
        Hide(objHpRecover);
        CallLater("BossFirstStep", 5);
      }
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunMudGolem(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::W_SHILD);
      BossShild(2);
      bKeyLock = true;
      break;
    case 1:
      SetStance(BossState::ATK);
      if (Once()) {
        Hide(objWShild);
        monster_->fBossSpeed += 0.5f;
      }
      break;
    case 2:
      SetStance(BossState::ATK);
      if (Once()) CallLater("BossFirstStep", 3);
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunTrollCaptain(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::W_SHILD);
      BossShild(2);
      RecoverHp();
      if (Once()) StartRoutine(BossRecoverHp(0.06f));
      break;
    case 1:
      SetStance(BossState::DEF);
      RecoverHp();
      if (Once()) Hide(objWShild);
      break;
    case 2:
      SetStance(BossState::NORMAL);
      if (Once()) {
        Hide(objHpRecover);
        CallLater("BossFirstStep", 10);
      }
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunEttin(int step) {
  if (step != 0) {
    setBossStep(0);
    return;
  }
  if (Once()) {
    DrawShield();
    CallLater("BossFirstStep", GetEngine().GetRandom().Range(1.0f, 5.0f));
  }
  BossShild(iSelectShild);
}

void BossManager::RunHornedDemon(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::ATK);
      if (Once()) {
        Hide(objBossStun);
        StartRoutine(HornShotSpawn());
        StartRoutine(AngleSpawn());
      }
      break;
    case 1:
      SetStance(BossState::STUN);
      BossStun();
      if (Once()) {
        CallLater("BossFirstStep", 1.5f);
        bHittLock = false;
        StopAllRoutines();
      }
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunGoldDragon(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::ATK);
      if (Once()) {
        Hide(objBreathShot);
        Hide(objBreathCharge);
        Hide(objBossStun);
        CallLater("BossNextStep", GetEngine().GetRandom().Range(1.0f, 5.0f));
      }
      break;
    case 1:
      SetStance(BossState::CHARGE);
      BossBreathCharge();
      if (Once()) CallLater("BossNextStep", 1.8f);
      break;
    case 2:
      SetStance(BossState::BREATH);
      BossBreathShot();
      if (Once()) CallLater("BossFirstStep", 3);
      break;
    case 3:
      SetStance(BossState::STUN);
      BossStun();
      if (Once()) {
        if (RigidBody *rb = Object().Get<RigidBody>()) rb->velocity = {0, 0};
        Hide(objBreathShot);
        Hide(objBreathCharge);
        CallLater("BossFirstStep", 2);
      }
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunGreenDragon(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::ATK);
      if (Once()) {
        Hide(objHpRecover);
        CallLater("BossNextStep", 7);
        CallLater("BossFirstStep", 12);
        CancelCall("BossPreviousStep");
      }
      break;
    case 1:
      SetStance(BossState::DEF);
      RecoverHp();
      if (Once()) StartRoutine(BossRecoverHp(0.05f));
      break;
    case 2:
      SetStance(BossState::NORMAL);
      if (Once()) {
        Hide(objHpRecover);
        CallLater("BossPreviousStep", 2);
      }
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunPurpleDragon(int step) {
  switch (step) {
    case 0:
      SetStance(BossState::P_SHILD);
      BossShild(3);
      if (Once()) CallLater("BossNextStep", 7);
      break;
    case 1:
      SetStance(BossState::ATK);
      if (Once()) {
        Hide(objPShild);
        StartRoutine(BossFireSpawn());
        CallLater("BossFirstStep", 7);
      }
      break;
    default:
      setBossStep(0);
      break;
  }
}

void BossManager::RunRedDragon(int step) {
  if (step != 2) {
    Hide(objBShild);
    Hide(objRShild);
  }
  if (step != 0) {
    Hide(objWShild);
    blockCount = 0;
  }
  if (step >= 0 && step <= 2) {
    Hide(objBreathCharge);
    Hide(objBreathShot);
  }
  switch (step) {
    case 0:
      SetStance(BossState::M_SHILD);
      BossShild(2);
      if (Once()) CallLater("BossRandomStep", 7);
      break;
    case 1:
      SetStance(BossState::ATK);
      if (Once()) {
        StartRoutine(BossFireSpawn());
        CallLater("BossRandomStep", 8);
      }
      break;
    case 2:
      if (Once()) {
        DrawShield();
        CallLater("BossRandomStep", 5);
      }
      BossShild(iSelectShild);
      break;
    case 3:
      SetStance(BossState::CHARGE);
      BossBreathCharge();
      if (Once()) CallLater("BossNextStep", 3);
      break;
    case 4:
      SetStance(BossState::BREATH);
      BossBreathShot();
      if (Once()) CallLater("BossRandomStep", 2);
      break;
    case 5:
      SetStance(BossState::NORMAL);
      break;
    default:
      setBossStep(0);
      break;
  }
}

}  // namespace pellmoor
