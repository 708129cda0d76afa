/*
 * Runs a boss fight on a pooled monster from patterns kept as data. OnSetData adds or resets the
 * component, makes the effect copies, finds the boss type by name and looks up its pattern in the
 * scene's BossBook. From then on OnFrame moves the boss and runs the current step's rules, while
 * RouteHit passes hits to that step's hit rules; both lead to Run, which carries out the actions.
 * Step and stance live in the MonsterManager, and bKeyLock holds back a step's entry actions after
 * their first run until a step change clears it.
 */
#include "combat/BossManager.h"

#include <cmath>
#include <string>

#include "combat/BossHpBar.h"
#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "combat/ProjectileLauncher.h"
#include "core/DataTables.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Props.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Widget.h"
#include "play/GameManager.h"

namespace pellmoor {

namespace {

constexpr int kIdleStep = 99;
// The line a retreating boss stops at and an approaching Horned Demon starts from: 1 world unit right of
// the centre in the stage root's local units (the screen is 2 world units, 720 local units, tall).
constexpr float kRetreatLimitX = 400;

// The report's boss counters: kept in the report's own values so they outlive
// scene reloads.
void EnsureReportKeys() {
  // Both counters are made at 0 together, so a report can show bosses met and none beaten, and
  // CountReport can read its key without a test.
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

// These names are the ones delayed calls use, and BossBook hands this type to the pattern parser.
// The spawn names lead to the Start methods, because a routine has to go through StartRoutine to
// run.
void BossManager::Describe(TypeBuilder<BossManager> &b) {
  b.Op("BossNextStep", &BossManager::BossNextStep)
      .Op("BossPreviousStep", &BossManager::BossPreviousStep)
      .Op("BossFirstStep", &BossManager::BossFirstStep)
      .Op("BossRandomStep", &BossManager::BossRandomStep)
      .Op("DisableAllEffect", &BossManager::DisableAllEffect)
      .Op("DeathPlayer", &BossManager::DeathPlayer)
      .Op("BossStun", &BossManager::BossStun)
      .Op("RecoverHp", &BossManager::RecoverHp)
      .Op("BossBreathCharge", &BossManager::BossBreathCharge)
      .Op("BossBreathShot", &BossManager::BossBreathShot)
      .Op("DrawShield", &BossManager::DrawShield)
      .Op("Halt", &BossManager::Halt)
      .Op("UnlockHits", &BossManager::UnlockHits)
      .Op("ResetBlockCount", &BossManager::ResetBlockCount)
      .Op("StopRoutines", &BossManager::StopRoutines)
      .Op("HornShotSpawn", &BossManager::StartHornShots)
      .Op("AngleSpawn", &BossManager::StartAngelCalls)
      .Op("BossFireSpawn", &BossManager::StartBossFire)
      .Op("BossFireRain", &BossManager::StartFireRain);
  // The book of patterns comes with the bosses that read it.
  TypeRegistry::Get().Add<BossBook>("BossBook");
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
    if (kind == 0 || kind == 1) monster.BossType = BossList::Monster;
    // The component stays on the pooled object, so the old fight's routines, delayed calls and
    // effects must be ended here or they would go on under an ordinary monster.
    if (boss) {
      boss->StopAllRoutines();
      boss->CancelAllCalls();
      boss->DisableAllEffect();
      boss->active_ = false;
      boss->pattern_ = nullptr;
    }
    return;
  }
  if (!boss) boss = &monster.Object().Add<BossManager>();
  boss->monster_ = &monster;
  // Routines and delayed calls of the last fight go first; one left over could change the step or
  // the locks that are reset below.
  boss->StopAllRoutines();
  boss->CancelAllCalls();
  boss->bKeyLock = boss->bHittLock = boss->isShiled = false;
  boss->iSelectShild = boss->tempRandom = boss->blockCount = 0;
  monster.bossState = BossState::NORMAL;
  monster.fBossSpeed = 0.5f;
  monster.patternCounter = 0;
  boss->SetBossEffect();
  // Sets BossType from the name, so it has to come before active_ and the search in the book,
  // which both read it.
  boss->CheckBoss(data);
  boss->active_ = monster.BossType != BossList::Monster;
  boss->pattern_ = nullptr;
  if (boss->active_) {
    CountReport("bosses_met");
    boss->appearedAt_ = boss->GetEngine().GetTime().GameTime();
    log::Info("boss " + data.name + " appears");
    if (BossHpBar *bar = BossHpBar::Instance()) bar->Track(&monster);
    const BossBook *book = monster.Object().OwnerScene().FindComponent<BossBook>(true);
    // Without a book or a fitting pattern this stays null: OnFrame then does nothing and RouteHit
    // returns false.
    boss->pattern_ = book ? book->Find(monster.BossType) : nullptr;
    if (!boss->pattern_)
      log::Error("boss " + data.name + " has no pattern to run: it stands and takes plain hits");
  }
}

// False means the boss rules had no part in the hit. True comes back even when no rule of the step
// matches, so a pattern can make a boss ignore an attack by leaving it out.
bool BossManager::RouteHit(MonsterManager &monster, AttackType type) {
  BossManager *boss = monster.Object().Get<BossManager>();
  if (!boss || !boss->active_ || !boss->pattern_ || monster.BossType == BossList::Monster) return false;
  boss->BossHitted(type);
  return true;
}

void BossManager::OnDeath(MonsterManager &monster) {
  if (ProjectileLauncher *launcher = ProjectileLauncher::Instance()) launcher->SetBoss(BossList::Monster);
  BossManager *boss = monster.Object().Get<BossManager>();
  if (!boss || !boss->active_) return;
  boss->StopAllRoutines();
  boss->CancelAllCalls();
  boss->DisableAllEffect();
  // With active_ cleared, a second call for the same boss returns above and is not counted again.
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
  monster_->BossType = BossTypeOfName(data.name);
  if (ProjectileLauncher *launcher = ProjectileLauncher::Instance()) launcher->SetBoss(monster_->BossType);
}

// The order is a contract: SetBossEffect pairs it with kBossEffectPaths by index, and the Hide
// action uses its effect number as an index here. It gives the addresses of the fields, so callers
// can fill or clear them.
std::array<SceneObject **, kBossEffectCount> BossManager::Effects() {
  return {&objBossStun,  &objDefShild,     &objWShild,     &objRShild, &objBShild,
          &objHpRecover, &objBreathCharge, &objBreathShot, &objPShild, &objBerserk};
}

void BossManager::DestroyEffects() {
  for (SceneObject **e : Effects()) {
    if (*e && !(*e)->IsDestroyed()) Object().OwnerScene().Destroy(**e);
    *e = nullptr;
  }
}

namespace {
constexpr std::array<const char *, kBossEffectCount> kBossEffectPaths = {
    "BossEffect/Boss_effect_01", "BossEffect/Boss_effect_03", "BossEffect/Boss_effect_04",
    "BossEffect/Boss_effect_05", "BossEffect/Boss_effect_06", "BossEffect/Boss_effect_07",
    "BossEffect/Boss_effect_09", "BossEffect/Boss_effect_10", "BossEffect/Boss_effect_11",
    "BossEffect/Boss_effect_12"};
}  // namespace

void BossManager::ReadEffectTemplates(Resources &res) {
  for (const char *path : kBossEffectPaths) res.LoadTemplate(path);
}

void BossManager::SetBossEffect() {
  const auto &kPaths = kBossEffectPaths;
  // New copies for every boss; the last boss's copies go, so repeated boss
  // calls leave nothing behind.
  DestroyEffects();
  Resources &res = GetEngine().GetResources();
  // The copies become siblings of the boss, not children, so they do not take on its half turn or
  // scale; Show has to place them.
  SceneObject *parent = Object().Parent();
  const auto effects = Effects();
  for (std::size_t i = 0; i < kPaths.size(); ++i) {
    const Template *t = res.LoadTemplate(kPaths[i]);
    // A missing template leaves its field null, as DestroyEffects set it. Show and Hide accept
    // null, so the fight goes on without that effect.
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
  if (!active_ || !pattern_ || !monster_ || monster_->IsReleasing() ||
      monster_->BossType == BossList::Monster)
    return;
  if (monster_->bBossDeath) return;
  const GameManager *gm = GameManager::Instance();
  // Repeated on each frame while the hero is dead, so a routine or effect started by the rules
  // below does not outlast the next frame.
  if (gm && gm->bPlayerDeath) DeathPlayer();
  SetBossPattern(monster_->BossType);
}

void BossManager::DeathPlayer() {
  StopAllRoutines();
  DisableAllEffect();
  if (monster_) monster_->patternCounter = kIdleStep;
}

BossList BossManager::Type() const { return monster_ ? monster_->BossType : BossList::Monster; }
BossState BossManager::State() const { return monster_ ? monster_->bossState : BossState::NORMAL; }
int BossManager::Step() const { return monster_ ? monster_->patternCounter : 0; }
void BossManager::SetStance(BossState s) { monster_->bossState = s; }

// True on the first call after a step change, false until the next one clears bKeyLock.
bool BossManager::Once() {
  if (bKeyLock) return false;
  bKeyLock = true;
  return true;
}

void BossManager::SetBossPattern(BossList type) {
  // A pattern found for another boss type is not run, should BossType have changed since the
  // look-up.
  if (!pattern_ || pattern_->type != type) return;
  BossMove(type);
  // The movement may have changed the step: the rules are the new step's.
  const int step = Step();
  // A step the pattern does not list runs the shared rules once and falls back to step 0, whose
  // own rules begin on the next frame.
  if (!pattern_->Knows(step)) {
    Run(pattern_->otherSteps.everyFrame, AttackType::SWORD);
    setBossStep(0);
    return;
  }
  const BossStep &s = pattern_->StepOrOther(step);
  // A step without a stance keeps the one already set.
  if (s.stance) SetStance(*s.stance);
  // If an entry action changes the step, s still refers to the old one: its everyFrame actions run
  // once more, and the new step's entry actions wait for the next frame. SWORD stands in as the
  // attack type here, since no hit started these actions.
  if (Once()) Run(s.onEnter, AttackType::SWORD);
  Run(s.everyFrame, AttackType::SWORD);
}

// --- Movement
// ---------------------------------------------------------------------------------------------

bool BossManager::CanWalk() const {
  const GameManager *gm = GameManager::Instance();
  if (!gm || !gm->bScroll) return false;
  // With delayMove at 10.0 the boss walks again once the game time is past 10.4.
  return GetEngine().GetTime().GameTime() - monster_->delayMove > 0.4;
}

void BossManager::Approach(float factor) {
  if (!CanWalk()) return;
  const float dt = static_cast<float>(GetEngine().GetTime().FrameStep());
  // Turned half a turn, the boss's own +x points at the hero.
  Object().Translate({monster_->speed * factor * dt, 0, 0});
}

void BossManager::Retreat(float factor) {
  // The line is tested before the move, so the last move can end a little beyond kRetreatLimitX.
  if (!CanWalk() || Object().LocalPosition().x >= kRetreatLimitX) return;
  const float dt = static_cast<float>(GetEngine().GetTime().FrameStep());
  Object().Translate({-monster_->speed * factor * dt, 0, 0});
}

void BossManager::BossMove(BossList /*type*/) {
  if (!pattern_ || monster_->monState == MonState::AIR) return;
  const BossMoveRule &m = pattern_->StepOrOther(Step()).move;
  using K = BossMoveRule::Kind;
  switch (m.kind) {
    case K::None:
      break;
    case K::Approach:
      // With the fBossSpeed of 0.5 that a fight starts with, a factor of 2 walks at 1 times the
      // monster's speed; Faster actions raise that.
      Approach(m.byWalkingFactor ? m.factor * monster_->fBossSpeed : m.factor);
      break;
    case K::Retreat:
      Retreat(m.factor);
      // Reaching the line can call an operation that changes the step, which is why SetBossPattern
      // reads the step after the movement. It is called again each frame while the boss can walk,
      // stands at the line and keeps this step.
      if (m.atLine && Object().LocalPosition().x >= kRetreatLimitX && CanWalk()) m.atLine->call(*this);
      break;
    case K::FromAfar:
      // Walks in only while beyond the line, then stands.
      if (Object().LocalPosition().x > kRetreatLimitX) Approach(m.factor);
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
  // Step 0 has nothing before it and stays, but the cleared lock makes its entry actions run
  // again.
  if (monster_->patternCounter > 0) --monster_->patternCounter;
  bKeyLock = false;
}

void BossManager::BossFirstStep() { setBossStep(0); }

// Setting the step the boss is already in also clears the lock, so its entry actions are repeated.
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
  // The replaced value is what is remembered: draws of 1, 1, 1 give the steps 1, 0, 1.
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
  // Without a hero the side stays left. A hero to the right turns it, so a toward of 0.5 puts the
  // breath on his side of the boss.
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

void BossManager::BossShild(int shield) {
  // Places 0 and 1 must match the values DrawShield gives iSelectShild, since the Shield action
  // passes that number on.
  SceneObject *shields[] = {objBShild, objRShild, objWShild, objPShild, objDefShild};
  if (shield < 0 || shield > 4) return;
  isShiled = true;
  Show(shields[shield], 0, 0);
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
    // The stance is tested after the wait, so an attack stance left meanwhile ends the routine
    // without one more shot.
    if (State() != BossState::ATK) co_return;
    if (ProjectileLauncher *launcher = ProjectileLauncher::Instance())
      launcher->PickupHornshot(Object().Position());
  }
}

Routine BossManager::AngleSpawn() {
  for (;;) {
    co_await WaitSeconds(5);
    // Calls go on every 5 seconds through all stances but STUN, which ends the routine when a wait
    // is over.
    if (State() == BossState::STUN) co_return;
    if (SoundManager *sound = SoundManager::Instance())
      sound->Play_Effect_Sound("sfx_se_angel_appear", false, 0.65f);
    if (GameManager *gm = GameManager::Instance()) gm->ActiveAngel();
  }
}

Routine BossManager::BossFireSpawn() {
  // Waits one frame, then fires a single shot whatever the stance; BossFireRain is the one that
  // repeats.
  co_await NextFrame();
  if (ProjectileLauncher *launcher = ProjectileLauncher::Instance())
    launcher->PickupBossFire(Object().Position());
}

Routine BossManager::BossFireRain() {
  for (;;) {
    co_await WaitSeconds(GetEngine().GetRandom().Range(0.4f, 1.3f));
    if (State() != BossState::ATK) co_return;
    if (ProjectileLauncher *launcher = ProjectileLauncher::Instance())
      launcher->PickupBossFire(Object().Position());
  }
}

Routine BossManager::BossRecoverHp(float percent, BossState stance, bool whileIn) {
  // With whileIn true the healing lasts while the boss is in the stance, with false while it is in
  // another one.
  const auto holds = [&] { return (State() == stance) == whileIn; };
  for (;;) {
    MonsterManager &m = *monster_;
    // The first portion is given before the stance is tested. Example: 0.05 of an hpMax of 1030 is
    // 51.5, cut to 51, and hp stops at hpMax.
    m.hp = std::min(m.hpMax, m.hp + static_cast<int>(std::trunc(percent * static_cast<float>(m.hpMax))));
    m.UpdateHpBar();
    if (!holds()) co_return;
    co_await WaitSeconds(0.5);
    // The stance is tested again when the wait is over, so a stance left
    // meanwhile heals no more.
    if (!holds()) co_return;
  }
}

void BossManager::StartHornShots() { StartRoutine(HornShotSpawn()); }
void BossManager::StartAngelCalls() { StartRoutine(AngleSpawn()); }
void BossManager::StartBossFire() { StartRoutine(BossFireSpawn()); }
void BossManager::StartFireRain() { StartRoutine(BossFireRain()); }
void BossManager::StopRoutines() { StopAllRoutines(); }

// --- Actions and hit rules
// --------------------------------------------------------------------------------

void BossManager::DrawShield() {
  // Range gives 0 to 99, half of them odd, so both stances are equally likely. The choice is only
  // stored here; a Shield action with a negative number shows it, and the other shield is hidden
  // so that the two do not overlap.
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

void BossManager::Halt() {
  if (RigidBody *rb = Object().Get<RigidBody>()) rb->velocity = {0, 0};
}
void BossManager::UnlockHits() { bHittLock = false; }
void BossManager::ResetBlockCount() { blockCount = 0; }

// The attack type is passed down through nested actions, so a Hit inside a Count or HpFalls still
// lands as the attack that set it off.
void BossManager::Run(const std::vector<BossAction> &actions, AttackType hit) {
  for (const BossAction &a : actions) Run(a, hit);
}

void BossManager::Run(const BossAction &a, AttackType hit) {
  using K = BossAction::Kind;
  switch (a.kind) {
    case K::Call:
      a.operation->call(*this);
      break;
    case K::Hit:
      monster_->Hitted(hit, true, a.option);
      break;
    case K::Stance:
      SetStance(a.stance);
      break;
    case K::Step:
      setBossStep(a.number);
      break;
    case K::Hide:
      Hide(*Effects()[static_cast<std::size_t>(a.effect)]);
      break;
    case K::Shield:
      // A negative number means the shield DrawShield chose.
      BossShild(a.number < 0 ? iSelectShild : a.number);
      break;
    case K::After:
      // With from 1 and to 3 the delay is random between them; if to is not above from, it is
      // exactly from.
      CallLater(a.operationName, a.to > a.from ? GetEngine().GetRandom().Range(a.from, a.to) : a.from);
      break;
    case K::Cancel:
      CancelCall(a.operationName);
      break;
    case K::Recover:
      StartRoutine(BossRecoverHp(a.amount, a.stance, a.whileStance));
      break;
    case K::Count:
      // With number 3 the first two pass only count, and the third clears the count and runs the
      // actions. All Count actions share blockCount and a step change does not clear it;
      // ResetBlockCount does.
      if (++blockCount >= a.number) {
        blockCount = 0;
        Run(a.then, hit);
      }
      break;
    case K::FirstHit:
      if (!bHittLock) {
        // Locked before the actions run, so an UnlockHits among them takes effect. Otherwise later
        // hits do nothing here until UnlockHits is called.
        bHittLock = true;
        Run(a.then, hit);
      }
      break;
    case K::HpFalls: {
      const int part = static_cast<int>(std::trunc(static_cast<float>(monster_->hpMax) * a.amount));
      // Example: hpMax 1000 and amount 0.25 make part 250. With tempHpMax at 1000, an hp of 750
      // does nothing and 749 runs the actions; tempHpMax drops to 750, so the next time is below
      // 500. One hit through several parts runs them once, and the rest is caught by later tests.
      if (monster_->hp < monster_->tempHpMax - part) {
        Run(a.then, hit);
        monster_->tempHpMax -= part;
      }
      break;
    }
    case K::Faster:
      monster_->fBossSpeed += a.amount;
      break;
  }
}

void BossManager::BossHitted(AttackType type) {
  if (!monster_ || monster_->bBossDeath || !pattern_) return;
  // Read once, so the rules are compared with the stance at the moment of the hit.
  const BossState stance = State();
  // Only the first matching rule runs, so the order in the pattern counts: a narrow rule must
  // stand before a general one. Returning at once also keeps a step change made by the actions
  // from affecting the search.
  for (const BossHitRule &rule : pattern_->StepOrOther(Step()).hits)
    if (rule.Matches(type, stance)) {
      Run(rule.actions, type);
      return;
    }
}

// --- The book of patterns
// ---------------------------------------------------------------------------------

void BossBook::Configure(const Props &props) {
  CheckPropertyKeys(props, {"file"});
  file_ = props.Text("file", file_);
}

void BossBook::OnCreate() {
  patterns_.reset();
  error_.clear();
  const ComponentType *ops = TypeRegistry::Get().TypeOf<BossManager>();
  const std::string text = GetEngine().GetResources().ReadText(file_);
  try {
    // Each failure in this block becomes error_ and leaves patterns_ empty, so the scene still
    // starts and Find returns null.
    if (!ops) throw BossPatternError(file_ + ": the boss type is not registered");
    if (text.empty()) throw BossPatternError(file_ + ": missing or empty");
    // Every play scene (each retry) has its book: the file is parsed once and the result copied.
    struct Parsed {
      std::string file, text;
      const ComponentType *ops = nullptr;
      std::optional<BossPatterns> patterns;
    };
    static Parsed last;
    // The text is part of the comparison, so a file changed between two scenes is parsed again.
    if (!last.patterns || last.ops != ops || last.file != file_ || last.text != text) {
      // Emptied before parsing: if Parse throws, no old patterns remain and the next scene tries
      // again.
      last.patterns.reset();
      last.patterns = BossPatterns::Parse(text, file_, *ops);
      last.file = file_;
      last.text = text;
      last.ops = ops;
    }
    patterns_ = last.patterns;
  } catch (const BossPatternError &e) {
    error_ = e.what();
    log::Error(std::string("the boss patterns cannot be used: ") + error_ + "; bosses stand without them");
  }
}

const BossPattern *BossBook::Find(BossList type) const { return patterns_ ? patterns_->Find(type) : nullptr; }

}  // namespace pellmoor
