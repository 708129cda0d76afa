// A boss on the shipped play scene, headless: the hero stands ready with an HP pool nothing can empty, the
// world stands still unless a test scrolls it, and bosses are set up as the spawner does and driven by
// direct hits.
//
// Tests watch what the game shows: the boss's stance, the effects standing on the field (shields, stun
// stars, recovery, breath), the fill of its HP bar, the hero's HP, projectiles in flight and the run
// report. Only this fixture sets the scene up through the controller and the monster, so a change inside
// them touches it alone.
#pragma once
#include <cmath>
#include <set>
#include <string>

#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Sprite.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"

namespace pellmoor::testing {

constexpr AttackType kSword = AttackType::SWORD, kLightning = AttackType::SKILL,
                     kFireball = AttackType::FIREBALL, kPowerSword = AttackType::POWER_SWORD,
                     kLaser = AttackType::LASER, kExplosion = AttackType::EXPLOSION, kBomb = AttackType::BOMB;

// The boss effects by the name of their template.
inline constexpr const char *kStunFx = "Boss_effect_01", *kGuardFx = "Boss_effect_03",
                            *kWShieldFx = "Boss_effect_04", *kRShieldFx = "Boss_effect_05",
                            *kBShieldFx = "Boss_effect_06", *kRecoveryFx = "Boss_effect_07",
                            *kChargeFx = "Boss_effect_09", *kBreathFx = "Boss_effect_10",
                            *kPShieldFx = "Boss_effect_11";
inline constexpr const char *kAllBossFx[] = {kStunFx,     kGuardFx,  kWShieldFx, kRShieldFx, kBShieldFx,
                                             kRecoveryFx, kChargeFx, kBreathFx,  kPShieldFx};

class BossSceneFixture : public GameSceneFixture {
 protected:
  void SetUp() override {
    // A first run, as these tests always had: the hero says nothing until taught, and with no go press
    // no tutorial window opens.
    SecurePrefs::SetInt(prefkeys::kTutorialStart, 0);
    Hand(0, 0);
    Start();
    Hero().charState = CharState::MOVE;
    Scroll(false);  // nothing spawns or walks unless a test says so
    // A hero who survives whatever the bosses send while the rules are watched.
    Hero().SetHPMax(100000000);
    Hero().SetCurHP(100000000);
    Frames(30);
  }

  std::size_t RowOf(const std::string &name) {
    const auto &rows = Gm().monsterArray;
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].name == name) return i;
    ADD_FAILURE() << "no row " << name;
    return 0;
  }

  // The named boss, set up as the spawner does, at a local x in front of the hero, with `hp` HP.
  BossManager &Boss(const std::string &name, int hp = 1000000, float x = 300) {
    GameManager &gm = Gm();
    SceneObject *m = gm.Pool(PoolId::Monster).pop();
    m->SetLocalPosition({x, -90, -3});
    m->SetLocalRotation(-180);
    m->SetLocalScale(GameManager::DoubleSize);
    auto *mm = m->Get<MonsterManager>();
    mm->SetData(gm.monsterArray[RowOf(name)], 2);
    mm->hp = mm->hpMax = mm->tempHpMax = hp;
    mm->UpdateHpBar();
    m->SetActive(true);
    Frames(1);
    auto *b = m->Get<BossManager>();
    EXPECT_NE(b, nullptr);
    return *b;
  }

  // Set-up: the boss's HP as a test wants it before the next hit.
  static void SetHp(BossManager &b, int hp) {
    b.Monster()->hp = hp;
    b.Monster()->UpdateHpBar();
  }
  // Set-up: the boss is the stage's last monster, whose death ends the stage.
  void MakeLast(BossManager &b) { b.Monster()->lv = Gm().MonsterMaxLevel; }
  // Set-up: the world scrolls (the boss may walk) or stands.
  void Scroll(bool on) { Gm().SetScroll(on); }
  // Set-up: the hero's death as the controller sees it, without the death sequence.
  void HeroDown(bool down) { Gm().bPlayerDeath = down; }

  static void Hit(BossManager &b, AttackType t) { b.Monster()->Hitted(t); }

  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  // The fill of the boss's HP bar: its HP share.
  static float HpFill(BossManager &b) {
    SceneObject *bar = b.Object().FindChild("miniHpUI/miniHpBar");
    const Sprite *s = bar ? bar->Get<Sprite>() : nullptr;
    EXPECT_NE(s, nullptr);
    return s ? s->FillAmount() : -1;
  }
  // HP as the bar shows it, for a boss of `hpMax`.
  static int HpShown(BossManager &b, int hpMax) {
    return static_cast<int>(std::lround(static_cast<double>(HpFill(b)) * hpMax));
  }
  static bool Unhurt(BossManager &b) { return HpFill(b) == 1.0f; }

  // A boss effect of that template standing on the field.
  bool Shows(const char *effect) {
    const std::string name = std::string(effect) + "(Clone)";
    for (SceneObject *c : Find("/Stage/StagePool").Children())
      if (c->Name() == name && c->ActiveSelf()) return true;
    return false;
  }
  // The effects standing on the field, by template name.
  std::set<std::string> EffectsShown() {
    std::set<std::string> out;
    for (const char *e : kAllBossFx)
      if (Shows(e)) out.insert(e);
    return out;
  }

  int HeroHp() { return Hero().GetCurHP(); }

  // Projectiles of a template ("Hornshot", "BossFire") that come onto the field in `seconds`.
  int Launched(const std::string &tmpl, double seconds) {
    const std::string name = tmpl + "(Clone)";
    std::set<SceneObject *> flying;
    auto now = [&] {
      std::set<SceneObject *> s;
      for (SceneObject *c : Find("/Stage/ObjectPool").Children())
        if (c->Name() == name && c->ActiveSelf()) s.insert(c);
      return s;
    };
    flying = now();
    int n = 0;
    for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5); ++f) {
      Frames(1);
      const auto s = now();
      for (SceneObject *o : s) n += flying.count(o) == 0;
      flying = s;
    }
    return n;
  }

  // A value of the run report as the game would write it now.
  nlohmann::json Reported(const char *key) { return engine().Report().Build().value(key, nlohmann::json()); }

  // How far the boss walks (local x, signed) in `frames` frames of scrolling world, from where it stands.
  float Walked(BossManager &b, int frames) {
    const float from = b.Object().LocalPosition().x;
    Scroll(true);
    Frames(frames);
    Scroll(false);
    return b.Object().LocalPosition().x - from;
  }

  // Frames until the boss takes `stance`, at most `seconds`; true when it did.
  bool WaitFor(BossManager &b, BossState stance, double seconds = 100) {
    for (int f = 0; f < static_cast<int>(seconds * 60) && b.State() != stance; ++f) Frames(1);
    return b.State() == stance;
  }
};

}  // namespace pellmoor::testing
