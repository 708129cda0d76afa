// A boss on the shipped play scene, headless: the hero stands ready with an HP pool nothing can empty, the
// world stands still unless a test scrolls it, and bosses are set up as the spawner does and driven by
// direct hits.
#pragma once
#include <string>

#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "play/GameManager.h"
#include "play/GameSceneFixture.h"

namespace pellmoor::testing {

// Attack types as hits name them.
constexpr int kSword = 0, kLightning = 1, kFireball = 5, kPowerSword = 6, kLaser = 7, kExplosion = 8,
              kBomb = 9;

class BossSceneFixture : public GameSceneFixture {
 protected:
  void SetUp() override {
    Hand(0, 0);
    Start();
    Hero().charState = CharState::MOVE;
    Gm().bScroll = false;  // nothing spawns or walks unless a test says so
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

  // The named boss, set up as the spawner does, at a local x in front of the
  // hero.
  BossManager &Boss(const std::string &name, int hp = 1000000, float x = 300) {
    GameManager &gm = Gm();
    SceneObject *m = gm.monsterPool.pop();
    m->SetLocalPosition({x, -90, -3});
    m->SetLocalRotation(-180);
    m->SetLocalScale(GameManager::DoubleSize);
    auto *mm = m->Get<MonsterManager>();
    mm->SetData(gm.monsterArray[RowOf(name)], 2);
    mm->hp = mm->hpMax = mm->tempHpMax = hp;
    m->SetActive(true);
    Frames(1);
    auto *b = m->Get<BossManager>();
    EXPECT_NE(b, nullptr);
    return *b;
  }

  static MonsterManager &M(BossManager &b) { return *b.Monster(); }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  static bool Shown(const SceneObject *e) { return e && e->ActiveSelf(); }

  // How far the boss walks (local x, signed) in `frames` frames of scrolling
  // world, from where it stands.
  float Walked(BossManager &b, int frames) {
    const float from = b.Object().LocalPosition().x;
    Gm().bScroll = true;
    Frames(frames);
    Gm().bScroll = false;
    return b.Object().LocalPosition().x - from;
  }
};

}  // namespace pellmoor::testing
