// How the run reaches the fighters without knowing them: the hero as the run sees it (its counters, death
// and revival, the special items' effects, saving and loading) and the hook that sets a pooled monster up.
// Play sits below combat, so it owns these narrow interfaces; combat implements them and installs them
// when it registers its types. Until then there is no hero and the monster hooks do nothing.
#pragma once

namespace pellmoor {

class GameManager;
class Resources;
class SceneObject;
struct MonsterProperty;

class RunHero {
 public:
  virtual ~RunHero() = default;

  virtual bool IsDead() const = 0;
  // The run boost of the special item shows: the hero bursts through decorations.
  virtual bool RunBoostShown() const = 0;
  // The artifacts' extra share of gold and of chest rewards, in per cent.
  virtual int GoldRate() const = 0;
  virtual int TreasureRate() const = 0;

  virtual int GetGem() const = 0;
  virtual void SetGem(int n) = 0;
  virtual void AddGem(int n) = 0;
  virtual int GetKey() const = 0;
  virtual void AddKey(int n) = 0;
  virtual int GetHPPotion() const = 0;
  virtual void AddHPPotion(int n) = 0;
  virtual int GetManaPotion() const = 0;
  virtual void AddManaPotion(int n) = 0;
  virtual int GetHPMax() const = 0;

  // A new game: the endless mode's start or the story's first items.
  virtual void InitEndlessMode() = 0;
  virtual void ItemInit() = 0;
  // Writes the seven worn ids.
  virtual void SaveItemAll() = 0;
  virtual void SaveCharacterAll() = 0;
  virtual void LoadData() = 0;

  virtual void Stop() = 0;
  virtual void OnPressGo() = 0;
  virtual void HealHP(int rate, bool bFx) = 0;
  virtual void HealMana(int rate, bool bFx) = 0;
  virtual void OnReviveEffect() = 0;
  virtual void ReviveAnimation() = 0;
  virtual void SetShown(bool shown) = 0;
  virtual void SkillAttack(int type) = 0;
  virtual void SetSpeed(float x, float ratio) = 0;

  // The special items that act on the hero.
  virtual void OnPowerEffect() = 0;
  virtual void OnRunEffect() = 0;
  virtual void OnSpeedEffect() = 0;
  virtual void UseSpecialItem5() = 0;
};

// What the spawner and the controller do to a pooled monster; each call does nothing on an object that is
// not a monster.
class MonsterHooks {
 public:
  virtual ~MonsterHooks() = default;
  // While the play scene starts: what the monsters will read later is read now, not in the middle of a fight.
  virtual void Prepare(Resources&) {}
  // kind: 0 a wave's monster, 1 an elite, 2 the stage's boss.
  virtual void SetUp(SceneObject&, const MonsterProperty&, int /*kind*/) {}
  virtual void UpdateHpBar(SceneObject&) {}
  virtual void DisableHpBar(SceneObject&) {}
  virtual void UpdateSpeed(SceneObject&) {}
  virtual void Deactivate(SceneObject&) {}
};

// The angel who now and then flies over the run with a gift. Until she is written nothing appears.
class RunAngel {
 public:
  virtual ~RunAngel() = default;
  virtual void Appear() {}
  // The angel that waits on the screen flies on at `speed`.
  virtual void StartMoving(float /*speed*/) {}
  // Passes started and touches rewarded over the whole process, for the run report.
  virtual int Seen() const { return 0; }
  virtual int Touched() const { return 0; }
};

// The launches the run asks of combat: the special items' meteors and bomb. Without combat nothing comes.
class RunLauncher {
 public:
  virtual ~RunLauncher() = default;
  virtual void Meteors() {}
  virtual void Bomb() {}
};

// The slot's artifacts as the run sees them: loading them with the run, a win at a stage clear (type 0)
// or a rebirth (type 2), and the flash of a worn slot when an ability fires. Progression implements it;
// until then no artifact is won and nothing flashes.
class RunArtifacts {
 public:
  virtual ~RunArtifacts() = default;
  virtual void LoadRun(GameManager&) {}
  virtual void Win(GameManager&, int /*type*/) {}
  virtual void PlayEffectUseArtifact(int /*num*/) {}
  // The worn slots were changed in their keys: read them again and rebuild the abilities.
  virtual void ReloadWorn(GameManager&) {}
  // The back key: closes the artifact window when it is open; true when it took the key.
  virtual bool CloseWindowOnBack() { return false; }
};

// The shop window as the run sees it: opening it and picking potions up refresh what it shows. Without
// the shop nothing happens.
class RunShop {
 public:
  virtual ~RunShop() = default;
  virtual void CharacterUpdate() {}
  virtual void PotionUpdate() {}
  // Builds, while the scene starts, the parts of the window that stay the same all run.
  virtual void Prepare() {}
};

// The advertising placements as the run calls them (banner, the retry and title interstitials, rewarded
// videos). Progression's AdManager implements it; without it there are no ads and no video is ever ready.
class RunAds {
 public:
  virtual ~RunAds() = default;
  virtual void ShowBanner() {}
  virtual void CloseBanner() {}
  virtual void ShowRetryInterstitial() {}
  virtual void ShowTitleInterstitial() {}
  virtual void RequestRewarded() {}
  virtual bool RewardedReady() const { return false; }
  // Shows the loaded video; the reward is reported to GameManager::VideoFinish.
  virtual void ShowRewarded() {}
  // Whether an ad or the question before them covers the game, so that keys are not the game's.
  virtual bool HoldsScreen() const { return false; }
};

namespace runlinks {

// The hero of the scene, or null when there is none.
RunHero* Hero();
MonsterHooks& Monsters();
// `hero` answers the current hero (or null); `monsters` lives as long as the process.
void Install(RunHero* (*hero)(), MonsterHooks* monsters);
RunLauncher& Launcher();
// `launcher` lives as long as the process; null goes back to launching nothing.
void InstallLauncher(RunLauncher* launcher);
RunAngel& Angel();
// `angel` lives as long as the process; null goes back to no angel.
void InstallAngel(RunAngel* angel);
RunArtifacts& Artifacts();
// `artifacts` lives as long as the process; null goes back to no artifacts.
void InstallArtifacts(RunArtifacts* artifacts);
RunShop& Shop();
// `shop` lives as long as the process; null goes back to no shop.
void InstallShop(RunShop* shop);
RunAds& Ads();
// `ads` lives as long as the process; null goes back to no ads.
void InstallAds(RunAds* ads);

}  // namespace runlinks

}  // namespace pellmoor
