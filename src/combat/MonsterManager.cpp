/*
 * Runs one pooled monster from spawn to return. OnActivate clears what the last life left, SetData
 * fills in the numbers and pictures of a table row, and OnFrame animates, lands and walks it.
 * Contacts and presses end in Hitted, which lets the hit rules compute an outcome and then applies
 * it; a kill goes on to DeathProcess and from there to DeactiveMonster. monState and releasing_
 * guard these steps, so a dead or returning monster takes no further hits. Bosses share the path,
 * but BossManager sees their hits first and they do not walk here.
 */
#include "combat/MonsterManager.h"

#include <algorithm>
#include <cmath>

#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/DamageRules.h"
#include "core/AchievementsManager.h"
#include "core/NameVariants.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Props.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/LandManager.h"
#include "play/PlayTutorials.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"
#include "play/RunLinks.h"

namespace pellmoor {

void MonsterManager::Describe(TypeBuilder<MonsterManager>& b) {
  b.Op("UpdateSpeed", &MonsterManager::UpdateSpeed)
      .Op("UpdateHpBar", &MonsterManager::UpdateHpBar)
      .Op("DisableHpBar", &MonsterManager::DisableHpBar)
      .Op("DeactiveMonster", &MonsterManager::DeactiveMonster)
      .Op("AirAttack", &MonsterManager::AirAttack);
}

void MonsterManager::Configure(const Props& props) {
  CheckPropertyKeys(props, {"aniSpeed"});
  // The current value is the fallback, so leaving the key out keeps the default.
  aniSpeed = props.Float("aniSpeed", aniSpeed);
}

void MonsterManager::OnCreate() {
  rb_ = Object().Get<RigidBody>();
  objMiniHpBar = Object().FindChild("miniHpUI");
  if (objMiniHpBar)
    if (SceneObject* bar = objMiniHpBar->FindChild("miniHpBar")) miniHpBar = bar->Get<Sprite>();
  // The picture sits on the first drawable that is not part of the HP bar.
  body_ = Object().Get<Drawable>();
  // A drawable on the object itself wins; otherwise the children are searched in order, passing
  // over the HP bar, whose sprite would else be swapped by the walking animation.
  if (!body_)
    for (SceneObject* child : Object().Children())
      if (child != objMiniHpBar)
        if (Drawable* d = child->GetInChildren<Drawable>(true)) {
          body_ = d;
          break;
        }
}

void MonsterManager::OnStart() { UpdateSpeed(); }

void MonsterManager::OnActivate() {
  // A copy from the pool starts on the ground, walking, whatever its last life left behind.
  releasing_ = false;
  monState = MonState::READY;
  bBossDeath = false;
  // Puts the last stop far in the past, so the 0.4 second pause in OnFrame does not hold a fresh
  // monster.
  delayMove = -1000;
  if (rb_) {
    // Gravity also tells Land that a flight is under way, so a walking monster must have it off.
    rb_->useGravity = false;
    rb_->velocity = {0, 0};
    rb_->mass = 1;
    // The knock-back's drag from the start, so the pushes that keep the field in order ease off rather than
    // sending a boss sliding across the whole field and out of the hero's reach.
    rb_->drag = 3;
  }
  if (objMiniHpBar) objMiniHpBar->SetActive(false);
}

// Type 0 is a normal monster, 1 an elite and 2 a boss. Any other type keeps the previous attack,
// defence, HP and gold, so callers must pass one of the three.
void MonsterManager::SetData(const MonsterProperty& data, int type) {
  lv = data.level;
  mon_name = data.name;
  if (type == 0 || type == 2) {
    isElite = false;
    atk = data.atk;
    p_def = data.p_def;
    m_def = data.m_def;
    hp = hpMax = tempHpMax = data.hp;
    drop_money = data.drop_money;
    if (type == 2) {
      patternCounter = 0;
      if (GameManager* gm = GameManager::Instance()) gm->isBossMode = true;
    }
  } else if (type == 1) {
    isElite = true;
    atk = data.atk;
    p_def = data.p_def;
    m_def = data.m_def;
    // An elite has three times the row's HP and twice its gold, with the same attack and defence:
    // 200 HP becomes 600.
    hp = hpMax = tempHpMax = 3 * data.hp;
    drop_money = 2 * data.drop_money;
  }
  // Kind 2 starts the boss pattern (its type, effects and steps); other kinds end a pooled boss's.
  BossManager::OnSetData(*this, data, type);
  // A row of the scene's table has its pictures loaded already; any other row is looked up.
  const GameManager* gm = GameManager::Instance();
  // The pictures share the table's row index, so a row passed by reference from monsterArray gets
  // its index from its address.
  const std::size_t row =
      gm && !gm->monsterArray.empty() ? static_cast<std::size_t>(&data - gm->monsterArray.data()) : 0;
  if (gm && row < gm->monsterPictures.size() && &gm->monsterArray[row] == &data) {
    aniTexture = gm->monsterPictures[row];
  } else {
    Resources& res = GetEngine().GetResources();
    aniTexture[0] = res.LoadPicture(data.texture1Path);
    aniTexture[1] = res.LoadPicture(data.texture2Path);
  }
  // The first picture shows at once and the second is queued for aniSpeed seconds later.
  ShowFrame(0);
  aniKey = 1;
  delayTime = aniSpeed;
  if (objMiniHpBar) {
    // The bar's width grows with level in endless mode and with HP otherwise. HP 5000 gives (0.5 +
    // 1) × 0.0078131249 × 0.6, about 0.00703; endless level 10 gives (1 + 1) × 0.0078131249 × 0.3,
    // about 0.00469. The x scale is negative. hp must be set before this, so an elite's tripled HP
    // counts.
    const bool endless = gm && gm->isEndlessMode;
    const float v = endless ? static_cast<float>(lv) : static_cast<float>(hp);
    const float d = endless ? 10.0f : 10000.0f;
    const float f = endless ? 0.3f : 0.6f;
    Vec3 s = objMiniHpBar->LocalScale();
    s.x = (v / d + 1) * -0.0078131249f * f;
    objMiniHpBar->SetLocalScale(s);
  }
}

void MonsterManager::UpdateSpeed() {
  // The speed is a copy: when the land's scrollSpeed changes, UpdateSpeed has to be called again.
  // Without a land the old speed stays.
  if (LandManager* land = LandManager::Find()) speed = land->scrollSpeed;
}

void MonsterManager::UpdateHpBar() {
  // A maximum of 0 shows an empty bar instead of dividing by zero.
  if (miniHpBar) miniHpBar->SetFillAmount(hpMax > 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0);
}

void MonsterManager::DisableHpBar() {
  if (objMiniHpBar) objMiniHpBar->SetActive(false);
}

void MonsterManager::DeactiveMonster() {
  GameManager* gm = GameManager::Instance();
  // Once on its way back it is not sent again: a second push would hand the same monster out twice.
  if (!gm || releasing_ || !Object().ActiveInScene()) return;
  // Set before the routine starts, because the object can still be active and touched until the
  // routine switches it off.
  releasing_ = true;
  StartRoutine(MonsterPushGO(gm->Pool(PoolId::Monster), &Object(), 0));
}

Routine MonsterManager::MonsterPushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  co_await WaitSeconds(waitSecond);
  monState = MonState::READY;
  // Switched off before the push, so the pool receives an inactive object.
  obj->SetActive(false);
  pool.push(obj);
}

void MonsterManager::ShowFrame(int key) {
  // A frame without a picture leaves the one already showing.
  if (body_ && aniTexture[key]) body_->SetPictureId(aniTexture[key]);
}

void MonsterManager::OnFrame(float step) {
  const double now = GetEngine().GetTime().GameTime();
  // The bar goes away 3 seconds of game time after the last ShowMiniHpBar.
  if (objMiniHpBar && objMiniHpBar->ActiveSelf() && now - displayTime > 3) objMiniHpBar->SetActive(false);
  if (delayTime <= 0) {
    ShowFrame(aniKey);
    aniKey = aniKey == 0 ? 1 : 0;
    delayTime = aniSpeed;
  } else {
    delayTime -= step;
  }
  // The picture keeps alternating on the way back to the pool, but the monster no longer moves or
  // lands.
  if (releasing_) return;
  // Landing comes before the walk, so a monster that touches down is no longer AIR and may walk in
  // the same frame.
  Land();
  KeepFieldInOrder();
  const GameManager* gm = GameManager::Instance();
  if (BossType != BossList::Monster) {
    // The boss patterns come with the bosses; a boss never walks by the rule below.
    if (gm && gm->bPlayerDeath) patternCounter = 99;
    return;
  }
  if (monState == MonState::AIR || !gm || !gm->bScroll) return;
  // A hit that stops the monster holds it for 0.4 seconds: stopped at 10.0, it walks again after
  // 10.4.
  if (now - delayMove > 0.4) Object().Translate({speed * step, 0, 0});
  // A monster that leaves on the left goes straight back to the pool, without the kill, drops and
  // score of DeathProcess.
  if (Object().LocalPosition().x < -700) DeactiveMonster();
}

void MonsterManager::Land() {
  if (!rb_ || !rb_->useGravity) return;
  const Vec3 p = Object().LocalPosition();
  const float sx = std::abs(Object().LocalScale().x);
  // An elite lands at -125 and the others at -155, but an x scale of 256 counts as landed from -90
  // whatever the kind.
  const bool landed = (isElite && p.y <= -125) || (!isElite && p.y <= -155) || (sx == 256 && p.y <= -90);
  if (!landed) return;
  rb_->useGravity = false;
  rb_->velocity = {0, 0};
  rb_->mass = 1;
  // A frame can carry the fall past the line, so the height is set to the exact ground.
  Object().SetLocalPosition({p.x, LandingGround(sx), p.z});
  // A monster killed in the air stays DEAD on landing; READY would let it be hit and rewarded
  // again.
  if (monState != MonState::DEAD) monState = MonState::READY;
}

void MonsterManager::KeepFieldInOrder() {
  if (!rb_) return;
  Random& rnd = GetEngine().GetRandom();
  const float x = Object().LocalPosition().x;
  // Positive force pushes right, back into the field. A boss at -140 gets both pushes, 50 to 149
  // here and 30 to 59 from the next rule; other monsters get only the second.
  if (BossType != BossList::Monster && x < -90) rb_->AddForce({static_cast<float>(rnd.Range(50, 150)), 0});
  if (x < -130) rb_->AddForce({static_cast<float>(rnd.Range(30, 60)), 0});
  // Stops a monster on the ground from sliding further out on the right; one in the air keeps its
  // knock-back motion.
  if (x > 670 && monState != MonState::AIR) rb_->velocity = {0, 0};
}

void MonsterManager::OnTrigger(SceneObject& other) {
  CharacterManager* hero = CharacterManager::Instance();
  if (!hero || hero->IsDead() || releasing_ || monState == MonState::DEAD) return;
  GameManager* gm = GameManager::Instance();
  const float otherX = other.LocalPosition().x;
  if (other.CompareTag("Character")) {
    // The last argument is 1 only for a Skeleton Warrior in its DEF state, and 0 for other
    // monsters and states.
    const int s = BossType == BossList::Skeleton_Warrior && bossState == BossState::DEF ? 1 : 0;
    hero->Hitted(MonsterContactAttack(atk, GetEngine().GetRandom()), false, s);
    // Under the run boost the contact works both ways: the monster also takes a sword hit.
    if (hero->IsRunBoost()) {
      Hitted(AttackType::SWORD);
      PlayHitEffect(0.6f);
    }
  } else if (other.CompareTag("sword") || other.CompareTag("power_sword")) {
    // The limit of 700 is measured on the attack, not on the monster. A plain sword hits at any x,
    // but its effect and vibration still need x below 700; a power sword beyond it does nothing.
    if (other.CompareTag("sword"))
      Hitted(AttackType::SWORD);
    else if (otherX < 700)
      Hitted(AttackType::POWER_SWORD);
    if (otherX < 700) {
      PlayHitEffect(0.61f);
      if (gm) gm->Vibrate(0.5f, 0.1f, true);
    }
  } else if (other.CompareTag("laser")) {
    if (otherX < 700) {
      Hitted(AttackType::LASER);
      PlayHitEffect(0.6f);
      if (gm) gm->Vibrate(0.5f, 0.1f, true);
    }
  } else if (other.CompareTag("explosion")) {
    Hitted(AttackType::EXPLOSION);
  } else if (other.CompareTag("bomb")) {
    Hitted(AttackType::BOMB);
  }
}

void MonsterManager::PlayHitEffect(float seconds) {
  Random& rnd = GetEngine().GetRandom();
  static const NameVariants kHitSounds(kHitSoundPrefix, 1, 3);
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound(kHitSounds[rnd.Range(1, 4)], false, 0.65f);
  if (FxManager* fx = FxManager::Instance())
    if (SceneObject* e = fx->PlayFor("FX_Attack", Object().Position(), seconds)) {
      const Vec3 p = e->LocalPosition();
      e->SetLocalPosition({p.x, p.y, -5});
    }
}

void MonsterManager::ShowMiniHpBar() {
  if (objMiniHpBar) objMiniHpBar->SetActive(true);
  // Each call restarts the 3 seconds after which OnFrame hides the bar.
  displayTime = static_cast<float>(GetEngine().GetTime().GameTime());
}

// Applies one hit in three stages: the guards, the outcome from MonsterHitted, then its effects in
// order. HP changes only near the end, so everything before it still sees the old value.
void MonsterManager::Hitted(AttackType type, bool isBoss, HitOption iOption) {
  CharacterManager* hero = CharacterManager::Instance();
  GameManager* gm = GameManager::Instance();
  if (!hero || !gm || releasing_ || !Object().ActiveInScene()) return;
  if (monState == MonState::DEAD || hero->IsDead()) return;
  // A boss's stance decides the hit option: its hit rules call back with isBoss true.
  if (BossType != BossList::Monster && !isBoss && BossManager::RouteHit(*this, type)) return;
  // The rules work on a copy of this monster's numbers and answer with an outcome; the members are
  // updated from it below.
  MonsterTarget target;
  target.monState = monState;
  target.isBoss = BossType != BossList::Monster;
  target.isHornedDemon = BossType == BossList::Horned_Demon;
  target.scaleX = std::abs(Object().LocalScale().x);
  target.p_def = p_def;
  target.m_def = m_def;
  target.hp = hp;
  target.hpMax = hpMax;
  Random& rnd = GetEngine().GetRandom();
  const MonsterHit hit = MonsterHitted(type, iOption, hero->Strike(), target, rnd);
  if (hit.ignored) return;
  const double now = GetEngine().GetTime().GameTime();

  if (hit.stop) delayMove = static_cast<float>(now);
  // Knockback clears the velocity and sets its own force, so the extra push and the mass change
  // have to follow it.
  if (hit.knockback != KnockKind::NONE) Knockback(static_cast<int>(hit.knockback));
  if (hit.pushForce > 0 && rb_) rb_->AddForce({static_cast<float>(hit.pushForce), 0});
  // The heavier mass lasts until Land or the next activation puts it back to 1.
  if (hit.massTwo && rb_) rb_->mass = 2;
  if (hit.airHitEffect) {
    static const NameVariants kAirHitSounds(kAirHitSoundPrefix, 1, 2);
    if (SoundManager* sound = SoundManager::Instance())
      sound->Play_Effect_Sound(kAirHitSounds[rnd.Range(1, 3)], false, 0.65f);
    if (FxManager* fx = FxManager::Instance())
      if (SceneObject* e = fx->PlayFor(std::string(kAirHitEffect), Object().Position(), 0.6f)) {
        const Vec3 p = e->LocalPosition();
        e->SetLocalPosition({p.x, p.y, -5});
        e->SetLocalRotation(rnd.Range(0.0f, 360.0f));
      }
  }
  if (hit.airHitEffect) gm->economy->DisplayHitCombo(&Object());
  if (hit.vibrate) gm->Vibrate(1, 0.5f, true);
  if (hit.reverseSound)
    if (SoundManager* sound = SoundManager::Instance())
      sound->Play_Effect_Sound(kReverseSound, false, kReverseVolume);
  if (hit.reflected) hero->Hitted(hit.reflectedDamage, true, 0);
  if (hit.showNumber) gm->economy->PickupDamage(hit.shownNumber, &Object(), hit.critical, false);
  RunArtifacts& artifacts = runlinks::Artifacts();
  if (hit.necklaceMana) {
    hero->HealMana(hero->ability.rateManaRecover, true);
    artifacts.PlayEffectUseArtifact(kArtifactNecklaceMana);
  }
  // The delays are 0.1, 1.1, 2.1 and so on, which spreads the extra skills out instead of starting
  // them together.
  for (int i = 0; i < hit.addSkills; ++i) hero->QueueExtraSkill(static_cast<float>(i) + 0.1f);
  if (hit.addSkills > 0) artifacts.PlayEffectUseArtifact(kArtifactSpellBookDestroyer);
  if (hit.airSkill) {
    hero->SkillAttack(1);
    artifacts.PlayEffectUseArtifact(kArtifactSpellBookRecluse);
  }
  if (hit.featherGriffon) artifacts.PlayEffectUseArtifact(kArtifactFeatherGriffon);
  // An outcome that leaves HP alone ends here, after its effects: no bar, no damage tally and no
  // death.
  if (!hit.hpChanged) return;
  hitDamage = hit.damageToMonster;
  hp = hit.hpAfter;
  hero->damageDealt += hit.damageToMonster;
  ShowMiniHpBar();
  UpdateHpBar();
  // The hero is checked again because the reflected damage above may have killed him since the
  // first test. The death gets the type from the outcome, not the argument.
  if (hit.killed && !hero->IsDead()) DeathProcess(hit.type);
}

void MonsterManager::Knockback(int kind) {
  if (!rb_ || releasing_ || monState == MonState::DEAD) return;
  const float sx = std::abs(Object().LocalScale().x);
  const float g = KnockbackGround(isElite, sx);
  Vec3 p = Object().LocalPosition();
  // With a ground of -155 the flight starts at -154; Land counts -155 and below as landed and
  // would otherwise end it at once.
  if (p.y <= g) {
    p.y = g + 1;
    Object().SetLocalPosition(p);
  }
  const KnockbackMotion m = KnockbackForce(static_cast<KnockKind>(kind));
  // Old motion is cleared so that a repeated knock-back throws the monster the same way as the
  // first.
  rb_->velocity = {0, 0};
  // Gravity brings the monster down and also makes Land start watching for the ground.
  rb_->useGravity = true;
  rb_->drag = m.drag;
  rb_->AddForce({m.forceX, m.forceY});
  // AIR stops the walk and turns a press on the monster into an air attack.
  monState = MonState::AIR;
  if (SoundManager* sound = SoundManager::Instance()) sound->Play_Effect_Sound(kKnockbackSound, false, 0.65f);
  if (GameManager* gm = GameManager::Instance(); gm && gm->tutorials)
    gm->tutorials->OnKnockback(gm->GetMonsterLevel());
}

void MonsterManager::AirAttack() {
  // A time scale of 0 means the game is paused, when no hit may land.
  if (GetEngine().GetTime().TimeScale() != 0) Hitted(AttackType::AIR_ATTACK);
}

void MonsterManager::OnPress(bool isDown) {
  if (!isDown || GetEngine().GetTime().TimeScale() == 0) return;
  // A press hits only a monster in the air; on the ground it just shows the HP bar.
  if (monState == MonState::AIR)
    Hitted(AttackType::AIR_ATTACK);
  else
    ShowMiniHpBar();
}

// Settles a kill: effects, drops, kill count and score, boss bookkeeping, the end of the stage,
// then the artifact rolls for the hero. It relies on Hitted's guards to run once per life.
void MonsterManager::DeathProcess(AttackType type) {
  GameManager* gm = GameManager::Instance();
  CharacterManager* hero = CharacterManager::Instance();
  if (!gm || !hero) return;
  const bool last = lv == gm->MonsterMaxLevel;
  // The stage's last monster: the moment the share window will offer as a picture.
  if (last) {
    // Taken before the death effects below are started.
    gm->run.snapshotFrame = static_cast<long long>(GetEngine().GetTime().FrameCount());
    gm->TakeSnapshot();
  }
  // Set before the rewards, because the explosion below could reach this monster again and Hitted
  // turns away the DEAD.
  monState = MonState::DEAD;
  // Effects are placed by the world position and drops by the local one.
  const Vec3 at = Object().Position();
  const Vec3 local = Object().LocalPosition();
  if (FxManager* fx = FxManager::Instance())
    if (SceneObject* e = fx->PlayFor(last ? "FX_BossDeath" : "FX_Ghost", at, 1.1f)) {
      const Vec3 p = e->LocalPosition();
      e->SetLocalPosition({p.x, p.y, -5});
    }
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound(last ? "sfx_se_boss_dead_effect_01" : "sfx_se_monster_dead_effect_01", false,
                             0.65f);

  Random& rnd = GetEngine().GetRandom();
  // Only a sword kill can set off the explosion. Testing the chance for more than 0 first avoids a
  // roll when the hero has none.
  if (type == AttackType::SWORD && hero->ability.chanceExplosion > 0 &&
      IsChance(rnd, hero->ability.chanceExplosion)) {
    hero->ExplosionAttack(&Object());
    runlinks::Artifacts().PlayEffectUseArtifact(kArtifactLampMagic);
    gm->Shake(0.3f, 0.02f);
    gm->Vibrate(1, 0.1f, true);
    if (SoundManager* sound = SoundManager::Instance())
      sound->Play_Effect_Sound("sfx_se_explosion_01", false, 0.65f);
    if (FxManager* fx = FxManager::Instance())
      if (SceneObject* e = fx->PlayFor("FX_Explosion", at, 0.6f)) {
        const Vec3 p = e->LocalPosition();
        e->SetLocalPosition({p.x, p.y, -5});
      }
  }

  gm->drops->DropCoin(KillGold(drop_money, lv), local);
  // Each drop is its own roll.
  if (IsChance(rnd, hero->ability.chanceDropGem + 5)) gm->drops->DropGem(KillGemValue(lv), local);
  // The roll is 1 to 100 and the five values from 96 up win, a 5 percent chance.
  if (rnd.Range(1, 101) >= 96) gm->drops->PickupKey(local);
  if (rnd.Range(1, 101) >= 96) gm->drops->PickupPotion(local);
  if (rnd.Range(1, 101) >= 96) gm->drops->PickupManaPotion(local);
  gm->drops->DropSpecialItem(10, local);

  // Read once, so the label, food, score and record below all use the same count.
  const int c = gm->economy->GetMonsterKillCount();
  if (c > 1 && gm->killLabel) {
    // Drops the hide still pending from the previous kill, which would otherwise take the new text
    // away too early.
    hero->CancelCall("HideKillLabel");
    gm->killLabel->SetText(std::to_string(c) + "KILL");
    gm->killLabel->Object().SetActive(true);
    hero->CallLater("HideKillLabel", 1);
  }
  if (c > 1) {
    // Food comes from a count of 2 and the artifact from 10; a single kill gives neither.
    gm->drops->PickupFood(local, 4, c);
    if (c > 9) gm->SetDeathArtifact();
  }
  const long long points = KillPoints(c, type, isElite, lv);
  // Capped before the cast, since the points are 64-bit and a larger value would not fit in an
  // int.
  gm->economy->AddScore(static_cast<int>(std::min<long long>(points, 2000000000LL)), local);
  if (c > gm->finish->GetMaxKill()) gm->finish->SetMaxKill(c);
  gm->finish->AddKillMonster();
  ++hero->kills;
  if (mon_name == "Pharaoh" && type == AttackType::AIR_ATTACK) gm->SetTechicArtifact();
  if (BossType != BossList::Monster) {
    // Matches "Dragon" anywhere in the name, case included, so any boss whose name contains it
    // counts.
    if (mon_name.find("Dragon") != std::string::npos) {
      if (AchievementsManager* am = AchievementsManager::Instance()) {
        am->AddKillDragon();
      } else {
        // Without the achievements manager the kill is added directly to the slot's saved counter,
        // so it is not lost.
        const prefkeys::KeyText key = prefkeys::SlotKey(gm->saveTempString, prefkeys::slot::kCountKillDragon);
        SecurePrefs::SetInt(key, SecurePrefs::GetInt(key, 0) + 1);
      }
    }
    BossManager::OnDeath(*this);
    bBossDeath = true;
    patternCounter = 99;
    gm->isBossMode = false;
  }
  if (last) {
    gm->Vibrate(1, 1, true);
    hero->Stop();
    gm->finish->EndGame(2);
  }
  // No protection is rolled while the run boost is on.
  if (!hero->IsRunBoost() && hero->ability.chanceProtect > 0 && IsChance(rnd, hero->ability.chanceProtect)) {
    hero->ActiveProtect();
    runlinks::Artifacts().PlayEffectUseArtifact(kArtifactJewelProtectection);
  }
  if (hero->ability.chanceHPRecover > 0 && IsChance(rnd, hero->ability.chanceHPRecover)) {
    hero->HealHP(hero->ability.rateHPRecover, true);
    runlinks::Artifacts().PlayEffectUseArtifact(kArtifactRingHealth);
  }
  if (type == AttackType::SKILL || type == AttackType::SKILL_SECOND) hero->CountSkillKill();
  // Comes last, because the steps above still use this object and its fields, and Hitted and
  // Knockback do nothing once releasing_ is set.
  DeactiveMonster();
}

}  // namespace pellmoor
