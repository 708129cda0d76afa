// The controller of the play scene "MainScene": its one instance owns the run's state machine and the
// run's values (RunState), sets the scene's managers up in a fixed order when the scene starts, runs the
// clock of the run, the keyboard controls and the spawning of the world (StageSpawner.cpp), owns the
// pools, pauses and resumes the run and leaves for the menu.
//
// Its parts stand beside it on the same object: the economy (RunEconomy), the drops (RunDrops), the
// run's end (RunFinish), the windows (PlayWindows) and the tutorial tips (PlayTutorials). It reaches the
// hero, the monsters and the launches only through play/RunLinks.h.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataTables.h"
#include "core/Guarded.h"
#include "core/ObjectPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Render.h"
#include "platform/engine/Routine.h"
#include "play/Feedback.h"
#include "play/PlayPools.h"
#include "play/RunState.h"

namespace pellmoor {

struct Template;
class Label;
class Sprite;
class PlayTutorials;
class PlayWindows;
class RunDrops;
class RunEconomy;
class RunFinish;

enum class GameState : std::uint8_t {
  PLAY = 0,
  SHOP = 1,
  GAMEOVER = 2,
  BREAKTIME = 3,
  PAUSE = 4,
  GETARTIFACT = 5,
  CLEAR = 6
};
// "PLAY", "SHOP", ... as the run report writes the state.
std::string_view GameStateName(GameState state);

// What is left, in world units, until the spawners' next monster wave, elite, decoration roll and
// bonfire (and the bonfire countdown's last full length); for observers.
struct SpawnCountdowns {
  float wave = 0;
  float elite = 0;
  float decoration = 0;
  float bonfire = 0;
  float bonfireFull = 0;
};

class GameManager : public Component {
 public:
  static GameManager* Instance() { return instance_; }
  static void Describe(TypeBuilder<GameManager>& b);

  GameManager();
  ~GameManager() override;

  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float step) override;
  void OnFixedStep(float step) override;
  void OnAppPause(bool paused) override;
  void OnDestroy() override;

  // --- State ---------------------------------------------------------------------------------------
  void SetState(GameState state) { gameState = state; }
  GameState GetState() const { return gameState; }
  void SetScroll(bool scroll) { bScroll = scroll; }
  bool IsScroll() const { return bScroll; }

  // Closes the first tip window shown; false when none was.
  bool DeactivePopup();
  void DeactiveAll();
  void UpdateSpeed();
  // One of the tutorials' tip windows; null without the tutorials component.
  SceneObject* Tip(SceneObject* PlayTutorials::*tip) const;
  // The Escape key closed a window or a tip this frame (the hero's controls then leave the keys alone).
  bool EscapeTookThisFrame() const { return escapeTook_; }
  void SpeedCheck();
  void OnSpeedCheck();
  void OffSpeedCheck();
  void SetSpeedCheck();
  void Quit();

  // --- Pools ---------------------------------------------------------------------------------------
  // Timed release in real time: the object goes back into `pool` once `waitSecond` real seconds have
  // passed, also while the game is paused; with 0 it goes back within the starting call. The caller starts
  // the routine (ReleaseAfter does that on the controller).
  Routine PushGO(ScenePool& pool, SceneObject* obj, float waitSecond);
  void ReleaseAfter(ScenePool& pool, SceneObject* obj, float waitSecond);

  // --- Stage layout and spawning (StageSpawner.cpp) ------------------------------------------------
  void PickupMap();
  void PickupTile();
  void PickupMonster();
  void PickupDeco();
  void PickupBonfire();
  void DistanceProceed(float dist);
  void UpdateProgress(bool isBoss);
  int GetMonsterLevel() const { return run.MonsterLevel.Get(); }
  void SetMonsterLevel(int lv) { run.MonsterLevel.Set(lv); }
  void SaveMonsterLv();
  void SetStageMonsterMaxLevel();
  bool UpMonster(int id);
  // True with `rate` per cent; `type` is not used.
  bool IsChance(int rate, int type = 0);
  // A bonfire is about to be placed or has just been: the monster and decoration spawners wait.
  bool InBonfireGap() const;
  // For observers: how far the spawners advance a fixed step (the ground's speed), and the stage's
  // weather (0 none, 1 rain, 2 snow), rolled also while the weather option hides it.
  float SpawnStep() const { return updateUnit; }
  int Weather() const { return weatherState; }
  SpawnCountdowns Countdowns() const {
    return {monsterUpdateCount, monsterEliteCount, decoUpdateCount, bonfireUpdateCount, bonfireMaxCount};
  }

  // --- The angel, weather, the tapped decorations and feedback --------------------------------------
  // The angel flies in (through runlinks::Angel(); nothing comes while no angel is written).
  void ActiveAngel();
  void OnWeather();
  void OffWeather();
  // The tapped plain decorations in a row, toward the decoration artifact (DecoManager.cpp).
  void IncreaseDestroyDeco();
  void InitDestroyDeco();
  void Vibrate(float power, float time, bool bStroke);

  // --- Button layout and language (PlayLocalize.cpp) -------------------------------------------------
  // The first layout puts the potion and skill buttons where the scene has them; the second swaps the
  // potions with the skills. Either may be repeated.
  void TypeOne();
  void TypeTwo();
  // The key caps on the buttons show the keys bound to them.
  void ShowKeyCaps();
  // The language and its font from the system (or this computer's setting), then LocalizeProceed.
  void SetLanguage();
  void LocalizeProceed();
  Vec3 temp1, temp2, temp3, temp4;
  std::string krFont = "cjk-kr", enFont = "latin", jaFont = "cjk-jp", chFont = "cjk-sc", ruFont = "latin",
              commonFont = "latin";
  std::string twFont = "cjk-tc";  // traditional Chinese takes the traditional face of the Chinese font
  std::string pickupFont = "latin";
  std::string pickupBoldFont = "latin-bold";  // its bold face, for the floating messages

  // --- The run's values as the economy (RunEconomy, beside the controller) keeps them --------------
  std::int64_t GetHaveGold() const { return run.coinAmount.Get(); }
  int GetCurScore() const { return run.curScore.Get(); }
  void SetCurScore(int score) { run.curScore = score; }
  int GetHighscore() const { return run.highScore.Get(); }
  void SetHighscore(int score) { run.highScore = score; }
  int GetGradeCount() const { return run.GradeCount; }

  // --- Rewarded videos and the advertising placements (GameManagerAds.cpp) ---------------------------
  void ClickVideoForGem();
  void ClickVideoForGold();
  // Watches a rewarded video for gems (1) or for half the gold of the run (2).
  void ShowVideoAds(int type);
  void RequestRewardVideo();
  // The service reported the reward: it is paid when the game comes back to the foreground.
  void VideoFinish();
  void DoShowMessageRewardVideoRewarded();
  void ShowPauseInterstitialAd();
  void ShowRetryInterstitialAd();
  void ShowTitleInterstitialAd();
  int rewardType = 0;
  bool _isRewardVideoRewarded = false;
  // Rewards paid over the whole process, for the run report.
  static int& RewardsPaid();

  // --- The snapshot of the stage's end and the share window (GameManagerShare.cpp) ------------------
  // At the end of this frame the screen is kept as a picture (in the data folder's "screenshots").
  void TakeSnapshot();
  void ActiveShare();
  void DeactiveShare();
  // Save the picture beside the player's screenshots and put the share text, with its path, on the
  // clipboard; a message says how it went.
  void ShareFeed();
  void SharePost();
  void ScreenshotPause();
  std::string playScrShot;  // the kept picture's file, empty when none
  SceneObject* objShare = nullptr;
  // The state the share window returns to: play, or the clear panel it was opened from.
  GameState stateBeforeShare = GameState::PLAY;

  // --- The stage and leaving it ----------------------------------------------------------------------
  int GetStage() const { return posStage + 1; }
  // Leaves the run for the menu scene (returning to the menu, tapping through the ending).
  void LoadMenuScene();

  // The run's values: gold, score, combos, the result counters, the report's counters.
  RunState run;

  // --- Fields: run identity and mode ---------------------------------------------------------------
  GameState gameState = GameState::PLAY;
  bool bScroll = false;
  int posSlot = 0;
  std::string saveTempString = "Slot0_";
  int posStage = 0;
  int selectedChar = 1;
  bool isEndlessMode = false;
  bool isEliteMode = false;
  bool isLevelupMode = true;

  // --- Pools (the scene's "pools" list; PlayPools.h) -----------------------------------------------
  ScenePool& Pool(PoolId id) { return pools_[PoolIndex(id)]; }
  // The object last taken from a pool (null before the first, or after ForgetTaken): what a scenario
  // test looks at to see that something was launched.
  SceneObject* LastTaken(PoolId id) const { return lastTaken_[PoolIndex(id)]; }
  void ForgetTaken(PoolId id) { lastTaken_[PoolIndex(id)] = nullptr; }
  // An object from a pool, still inactive; null when the pool is not made or cannot make one.
  SceneObject* Take(PoolId id);
  SceneObject* stagePool = nullptr;   // "StagePool": monsters, decorations, chests
  SceneObject* objectPool = nullptr;  // everything else, effects too

 private:
  struct PoolEntry {
    PoolId id = PoolId::Damage;
    const Template* tmpl = nullptr;
    std::int16_t batch = 1;
    SceneObject* parent = nullptr;  // objectPool when not given
    std::optional<Vec3> scale;      // the template's own when not given
    std::string pictures;           // a folder: each copy shows one of its pictures at random
  };
  std::vector<PoolEntry> poolList_;
  std::array<ScenePool, kPoolCount> pools_;
  std::array<SceneObject*, kPoolCount> lastTaken_{};
  std::array<std::vector<PictureId>, kPoolCount> poolPictures_;

 public:
  // --- Textures ------------------------------------------------------------------------------------
  std::vector<PictureId> decoTexture;
  std::vector<PictureId> treasureTexture;  // 0 closed chest, 1 open chest
  std::vector<PictureId> specialTexture;
  std::array<PictureId, 20> artifactTexture{};
  PictureId mapTexture = 0;

  // --- Data tables ---------------------------------------------------------------------------------
  std::string monDB = "tables/monster.csv", itemDB = "tables/item.csv", characterDB = "tables/character.csv",
              foodDB = "tables/food.csv", rebirthDB = "tables/rebirth.csv";
  std::vector<MonsterProperty> monsterArray;
  std::vector<ITEM> itemArray;
  std::vector<CharacterProperty> charArray;
  std::vector<FoodProperty> foodArray;
  std::vector<int> rebirthPrices;  // gems of the next rebirth by the rebirths done
  // The two walking frames of each monster row, loaded with the table so a spawn looks nothing up.
  std::vector<std::array<PictureId, 2>> monsterPictures;

  // --- Spawning and progression --------------------------------------------------------------------
  float updateUnit = 0;
  float decoUpdateCount = 0;
  float monsterUpdateCount = 81;
  float monsterEliteCount = 1500;
  float monsterLevelupCount = 1000;
  float angelUpdateCount = 300;
  float bonfireUpdateCount = 2000;
  float bonfireMaxCount = 2000;
  int MonsterMaxLevel = 30;
  bool isBossReady = false;
  bool isBossStage = false;
  SceneObject* objDistance = nullptr;
  int weatherState = 0;  // 0 none, 1 rain, 2 snow

  // --- Economy and score ---------------------------------------------------------------------------
  Label* coinLabel = nullptr;
  Label* labelScore = nullptr;
  Label* killLabel = nullptr;
  Label* hitLabel = nullptr;

  // --- Feedback ------------------------------------------------------------------------------------
  // Shake, slow motion, blink and vibration live in the feedback helper; these forward to it.
  SceneObject* mainCameraTransform = nullptr;
  std::unique_ptr<Feedback> feedback;
  void Shake(float t, float d);
  void TimeSlow(float time);
  Routine BlinkEffect(SceneObject* obj, float waitTime, float term);
  void CancelVibration();

  // --- Artifacts -----------------------------------------------------------------------------------
  std::string artifact = "00000000000000000000";
  std::array<int, 3> charArtifact{};
  bool bFirstOpenChest = true;
  bool bHaveDecoArtifact = false, bHaveSkyArtifact = false, bHaveChestArtifact = false,
       bHaveTechnicArtifact = false, bHaveDeathArtifact = false, bHavePotionArtifact = false;
  int countDragonArtifact = 0;
  // Artifacts found by a deed (a Pharaoh killed in the air, a kill chain above nine): saved with the
  // slot and won later.
  void SetTechicArtifact();
  void SetDeathArtifact();
  // A chest opened when it is the run's first opened and exactly the eleventh that appeared.
  void CheckChestArtifact();
  // An HP potion asked for at full HP in the rain.
  void CheckPotionArtifact();
  // The hidden spot of the scene (the stage title) was touched.
  void ClickSecretSpot();
  void SetSkyArtifact();
  bool HaveDecoArtifact() const { return bHaveDecoArtifact; }
  bool HaveSkyArtifact() const { return bHaveSkyArtifact; }
  bool HaveChestArtifact() const { return bHaveChestArtifact; }
  bool HaveTechnicArtifact() const { return bHaveTechnicArtifact; }
  bool HaveDeathArtifact() const { return bHaveDeathArtifact; }
  bool HavePotionArtifact() const { return bHavePotionArtifact; }
  bool isGetArtifact = false;
  SceneObject *objArtifact = nullptr, *objEffectArtifact1 = nullptr, *objEffectArtifact2 = nullptr,
              *objEffectArtifact3 = nullptr, *objArtifactPanel = nullptr;

  // --- Tutorials: the tip windows and the flags, a component of the controller's object -------------
  PlayTutorials* tutorials = nullptr;  // null in a scene without one

  // --- Companions and combat -----------------------------------------------------------------------
  SceneObject *objPrincess = nullptr, *objAngel = nullptr;
  bool bAngelStone = true;
  // True from the scene's start until the angel is first touched.
  bool IsAngelStone() const { return bAngelStone; }
  void DisableAngelStone() { bAngelStone = false; }
  SceneObject* objFireballButton = nullptr;
  bool isBossMode = false;
  bool bPlayerDeath = false;
  std::vector<SceneObject*> objList;

  // --- Windows and panels: a component of the controller's object -----------------------------------
  PlayWindows* windows = nullptr;
  RunDrops* drops = nullptr;      // the drops, a component beside the controller
  RunEconomy* economy = nullptr;  // gold, score, combos and floating texts, a component beside it
  RunFinish* finish = nullptr;    // save points, game over, retries, stage end, endings, rebirth, beside it
  SceneObject *objBossButton = nullptr, *objWarning = nullptr, *objMainUI = nullptr, *objSpeedCheck = nullptr;
  Label* labelProgress = nullptr;
  Label* labelStage = nullptr;

  // --- Layout constants and scratch ----------------------------------------------------------------
  static constexpr Vec3 ObjectSize{128, 128, 5};
  static constexpr Vec3 OneHalfSize{192, 192, 1};
  static constexpr Vec3 DoubleSize{256, 256, 1};
  static constexpr Vec3 Size1{1, 1, 1};
  float monRotation = -180;

  // --- Colours -------------------------------------------------------------------------------------
  static constexpr Color cirticalColor = Color::FromBytes(255, 174, 0);
  static constexpr Color returnColor = Color::FromBytes(158, 73, 204);
  static constexpr Color whiteColor = Color::FromBytes(255, 255, 255);
  static constexpr Color orangeColor = Color::FromBytes(255, 174, 0);
  static constexpr Color redColor = Color::FromBytes(193, 16, 27);
  static constexpr Color greenColor = Color::FromBytes(140, 255, 9);
  static constexpr Color activeColor = Color::FromBytes(102, 201, 253);
  static constexpr Color disableColor = Color::FromBytes(218, 218, 218);

  // --- Other ---------------------------------------------------------------------------------------
  bool bSpeedCheck = false;
  int posOverMenu = 0, posPauseMenu = 0;
  int numLang = 0;

 private:
  // Creation steps.
  void CreatePools();
  void LoadTables();
  void LoadMode();
  void SetDataMode();
  // The Escape chain; true when one of the window links (options, artifact window, tip, pause) took it.
  bool HandleEscape();
  void ShowTamperNotice();
  void PlaceMonster(SceneObject& monster, Vec3 position, Vec3 scale);
  void SpawnElite();
  void SpawnWave();
  void SpawnWaveMonsters(const MonsterProperty& record, int d, int count);
  void RollAngel();
  float LandScrollSpeed() const;
  // A factory for a pool: copies `tmpl` under `parent`, scales it where asked, gives it one of
  // `randomTexture` when that is not empty, deactivates it.
  ScenePool::Func MakeFactory(const Template* tmpl, SceneObject* parent, std::optional<Vec3> scale,
                              const std::vector<PictureId>* randomTexture);
  void ConfigurePools(const Props& props);
  void NoteTaken(PoolId id, SceneObject* obj) { lastTaken_[PoolIndex(id)] = obj; }

  // Options, effects, tutorials and sound.
  void ApplySFXOption();
  void LoadFx();
  void LoadTutorialState();
  bool WeatherOptionOn() const;
  void CloseTip(SceneObject* tip);
  // The four layout buttons under objMainUI: HP potion, mana potion, "WSkillButton", "SkillButton".
  std::array<SceneObject*, 4> LayoutButtons() const;
  void ReadLayoutPositions();

  static GameManager* instance_;
  std::string textScratch_;  // reused by the distance and progress labels
  int shownMetres_ = -1;
  bool tamperNoticeShown_ = false;
  bool escapeTook_ = false;
};

}  // namespace pellmoor
