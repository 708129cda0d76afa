/*
 * Lets the run drive the fighters through abstract interfaces, each call passed on to the combat
 * object behind it. The hero is looked up whenever CurrentHero is called, the launcher on each
 * pickup, and a monster through the scene object handed in. The three link objects live at file
 * scope, so the pointers given to runlinks stay valid from scene to scene.
 */
#include "combat/FighterLinks.h"

#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "combat/ProjectileLauncher.h"
#include "play/RunLinks.h"

namespace pellmoor {

namespace {

// Forwards to the scene's one hero; the object holds no state, so one serves every scene.
class HeroLink final : public RunHero {
 public:
  // Set by CurrentHero and dereferenced untested by every method below. Callers should fetch the
  // link anew through CurrentHero rather than keep it across a scene change.
  CharacterManager* hero = nullptr;

  bool IsDead() const override { return hero->IsDead(); }
  // The effect object may be absent, which counts as not shown.
  bool RunBoostShown() const override { return hero->objRunEffect && hero->objRunEffect->ActiveInScene(); }
  int GoldRate() const override { return hero->ability.getGoldRate; }
  int TreasureRate() const override { return hero->ability.rateTreasureReward; }
  int GetGem() const override { return hero->GetGem(); }
  void SetGem(int n) override { hero->SetGem(n); }
  void AddGem(int n) override { hero->AddGem(n); }
  int GetKey() const override { return hero->GetKey(); }
  void AddKey(int n) override { hero->AddKey(n); }
  int GetHPPotion() const override { return hero->GetHPPotion(); }
  void AddHPPotion(int n) override { hero->AddHPPotion(n); }
  int GetManaPotion() const override { return hero->GetManaPotion(); }
  void AddManaPotion(int n) override { hero->AddManaPotion(n); }
  int GetHPMax() const override { return hero->GetHPMax(); }
  void InitEndlessMode() override { hero->InitEndlessMode(); }
  void ItemInit() override { hero->ItemInit(); }
  void SaveItemAll() override { hero->SaveItemAll(); }
  void SaveCharacterAll() override { hero->SaveCharacterAll(); }
  void LoadData() override { hero->LoadData(); }
  void Stop() override { hero->Stop(); }
  void OnPressGo() override { hero->OnPressGo(); }
  void HealHP(int rate, bool bFx) override { hero->HealHP(rate, bFx); }
  void HealMana(int rate, bool bFx) override { hero->HealMana(rate, bFx); }
  void OnReviveEffect() override { hero->OnReviveEffect(); }
  void ReviveAnimation() override { hero->ReviveAnimation(); }
  // Switches the hero's whole scene object, not just its picture.
  void SetShown(bool shown) override { hero->Object().SetActive(shown); }
  void SkillAttack(int type) override { hero->SkillAttack(type); }
  void SetSpeed(float x, float ratio) override { hero->SetSpeed(x, ratio); }
  void OnPowerEffect() override { hero->OnPowerEffect(); }
  void OnRunEffect() override { hero->OnRunEffect(); }
  void OnSpeedEffect() override { hero->OnSpeedEffect(); }
  void UseSpecialItem5() override { hero->UseSpecialItem5(); }
};

HeroLink g_heroLink;

// Refreshes the shared link on each call and returns null while no hero exists, so the caller must
// test the result before using it.
RunHero* CurrentHero() {
  g_heroLink.hero = CharacterManager::Instance();
  return g_heroLink.hero ? &g_heroLink : nullptr;
}

// Each hook that takes a scene object looks up its MonsterManager and does nothing when there is
// none, so other objects may be passed.
class MonsterLink final : public MonsterHooks {
 public:
  void Prepare(Resources& res) override { BossManager::ReadEffectTemplates(res); }
  void SetUp(SceneObject& o, const MonsterProperty& record, int kind) override {
    if (auto* m = o.Get<MonsterManager>()) {
      // The record goes in first, so that the speed update runs on a monster that already has its
      // data.
      m->SetData(record, kind);
      m->UpdateSpeed();
    }
  }
  void UpdateHpBar(SceneObject& o) override {
    if (auto* m = o.Get<MonsterManager>()) m->UpdateHpBar();
  }
  void DisableHpBar(SceneObject& o) override {
    if (auto* m = o.Get<MonsterManager>()) m->DisableHpBar();
  }
  void UpdateSpeed(SceneObject& o) override {
    if (auto* m = o.Get<MonsterManager>()) m->UpdateSpeed();
  }
  void Deactivate(SceneObject& o) override {
    if (auto* m = o.Get<MonsterManager>()) m->DeactiveMonster();
  }
};

MonsterLink g_monsterLink;

// Forwards to the scene's launcher, when it has one.
class LauncherLink final : public RunLauncher {
 public:
  void Meteors() override {
    // Looked up at each pickup; in a scene without a launcher the pickup has no effect.
    if (ProjectileLauncher* l = ProjectileLauncher::Instance()) l->PickupMeteo();
  }
  void Bomb() override {
    if (ProjectileLauncher* l = ProjectileLauncher::Instance()) l->PickupBomb();
  }
};

LauncherLink g_launcherLink;

}  // namespace

void InstallFighterLinks() {
  // The hero is given as a function, not a pointer, so none has to exist yet at installation.
  runlinks::Install(&CurrentHero, &g_monsterLink);
  runlinks::InstallLauncher(&g_launcherLink);
}

}  // namespace pellmoor
