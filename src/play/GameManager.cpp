/*
 * Runs the play scene's controller from loading to teardown. Configure fills fields from the
 * scene's properties, OnCreate reads the saved slot and stage and builds the pools, and OnStart
 * loads the tables and sets the stage up, in that order, since each step uses what the one before
 * left. From then on OnFrame deals with play time, tips and keys, while OnFixedStep advances the
 * spawners by updateUnit as long as bScroll is set. Both work on the shared gameState and run
 * values, which the windows and the speed switch also change. OnDestroy takes back the callbacks
 * that hold a pointer to the controller.
 */
#include "play/GameManager.h"

#include <algorithm>
#include <charconv>

#include "core/KeyBindings.h"
#include "core/PlayerOptions.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Navigation.h"
#include "platform/engine/Props.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Widget.h"
#include "play/DecoManager.h"
#include "play/Economy.h"
#include "play/FxManager.h"
#include "play/LandManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"
#include "play/RunDrops.h"
#include "play/RunEconomy.h"
#include "play/RunEnd.h"
#include "play/RunFinish.h"
#include "play/RunLinks.h"
#include "play/SceneFields.h"
#include "play/TreasureManager.h"

namespace pellmoor {

namespace keys = prefkeys;

// Set by OnCreate and cleared by OnDestroy or the destructor, each time only if it still points at
// the object going away. A controller that registered later therefore survives the teardown of an
// older one.
GameManager* GameManager::instance_ = nullptr;

// The switch has no default, so a compiler can warn when a new state lacks a name. The return
// after it answers for a value outside the enum.
std::string_view GameStateName(GameState state) {
  switch (state) {
    case GameState::PLAY:
      return "PLAY";
    case GameState::SHOP:
      return "SHOP";
    case GameState::GAMEOVER:
      return "GAMEOVER";
    case GameState::BREAKTIME:
      return "BREAKTIME";
    case GameState::PAUSE:
      return "PAUSE";
    case GameState::GETARTIFACT:
      return "GETARTIFACT";
    case GameState::CLEAR:
      return "CLEAR";
  }
  return "PLAY";
}

namespace {

// Scene keys of the controller's fields, so the scene file names each field once.
constexpr ObjectField<GameManager> kObjectFields[] = {
    {"stagePool", &GameManager::stagePool},
    {"objectPool", &GameManager::objectPool},
    {"objDistance", &GameManager::objDistance},
    {"mainCameraTransform", &GameManager::mainCameraTransform},
    {"objArtifact", &GameManager::objArtifact},
    {"objEffectArtifact1", &GameManager::objEffectArtifact1},
    {"objEffectArtifact2", &GameManager::objEffectArtifact2},
    {"objEffectArtifact3", &GameManager::objEffectArtifact3},
    {"objArtifactPanel", &GameManager::objArtifactPanel},
    {"objPrincess", &GameManager::objPrincess},
    {"objAngel", &GameManager::objAngel},
    {"objShare", &GameManager::objShare},
    {"objFireballButton", &GameManager::objFireballButton},
    {"objBossButton", &GameManager::objBossButton},
    {"objWarning", &GameManager::objWarning},
    {"objMainUI", &GameManager::objMainUI},
    {"objSpeedCheck", &GameManager::objSpeedCheck},
};

// Ties a scene key to the member it fills. Configure uses the same table to check keys and to
// assign them, so one new row covers both.
struct LabelField {
  const char* key;
  Label* GameManager::*field;
};
constexpr LabelField kLabelFields[] = {
    {"coinLabel", &GameManager::coinLabel},         {"labelScore", &GameManager::labelScore},
    {"killLabel", &GameManager::killLabel},         {"hitLabel", &GameManager::hitLabel},
    {"labelProgress", &GameManager::labelProgress}, {"labelStage", &GameManager::labelStage},
};

// Same scheme for text members. A key the scene leaves out keeps the default written in the
// header.
struct TextField {
  const char* key;
  std::string GameManager::*field;
};
constexpr TextField kTextFields[] = {
    {"monDB", &GameManager::monDB},
    {"itemDB", &GameManager::itemDB},
    {"characterDB", &GameManager::characterDB},
    {"foodDB", &GameManager::foodDB},
    {"rebirthDB", &GameManager::rebirthDB},
    {"krFont", &GameManager::krFont},
    {"enFont", &GameManager::enFont},
    {"jaFont", &GameManager::jaFont},
    {"chFont", &GameManager::chFont},
    {"ruFont", &GameManager::ruFont},
    {"commonFont", &GameManager::commonFont},
    {"twFont", &GameManager::twFont},
};

}  // namespace

// Registers methods under text names. The name is a separate string, so renaming a method in C++
// does not change the name it is registered under.
void GameManager::Describe(TypeBuilder<GameManager>& b) {
  b.Op("DeactiveAll", &GameManager::DeactiveAll)
      .Op("ClickSecretSpot", &GameManager::ClickSecretSpot)
      .Op("UpdateSpeed", &GameManager::UpdateSpeed)
      .Op("SpeedCheck", &GameManager::SpeedCheck)
      .Op("OnSpeedCheck", &GameManager::OnSpeedCheck)
      .Op("OffSpeedCheck", &GameManager::OffSpeedCheck)
      .Op("SetSpeedCheck", &GameManager::SetSpeedCheck)
      .Op("Quit", &GameManager::Quit)
      .Op("PickupMap", &GameManager::PickupMap)
      .Op("PickupTile", &GameManager::PickupTile)
      .Op("PickupMonster", &GameManager::PickupMonster)
      .Op("PickupDeco", &GameManager::PickupDeco)
      .Op("PickupBonfire", &GameManager::PickupBonfire)
      .Op("SaveMonsterLv", &GameManager::SaveMonsterLv)
      .Op("SetStageMonsterMaxLevel", &GameManager::SetStageMonsterMaxLevel)
      .Op("ActiveAngel", &GameManager::ActiveAngel)
      .Op("ActiveShare", &GameManager::ActiveShare)
      .Op("DeactiveShare", &GameManager::DeactiveShare)
      .Op("ShareFeed", &GameManager::ShareFeed)
      .Op("SharePost", &GameManager::SharePost)
      .Op("ScreenshotPause", &GameManager::ScreenshotPause)
      .Op("ClickVideoForGem", &GameManager::ClickVideoForGem)
      .Op("ClickVideoForGold", &GameManager::ClickVideoForGold)
      .Op("ShowPauseInterstitialAd", &GameManager::ShowPauseInterstitialAd)
      .Op("ShowRetryInterstitialAd", &GameManager::ShowRetryInterstitialAd)
      .Op("ShowTitleInterstitialAd", &GameManager::ShowTitleInterstitialAd)
      .Op("OnWeather", &GameManager::OnWeather)
      .Op("OffWeather", &GameManager::OffWeather);
}

// Room for 64 characters up front, so label texts up to that length reuse the buffer without
// allocating during play.
GameManager::GameManager() { textScratch_.reserve(64); }

GameManager::~GameManager() {
  if (instance_ == this) instance_ = nullptr;
}

// Checks all keys before assigning a field, so a misspelt key is reported instead of quietly
// leaving a default in place.
void GameManager::Configure(const Props& props) {
  const auto& json = props.Json();
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    // These two are accepted without a table row and are not copied into a field.
    if (key == "type" || key == "path") continue;
    // MonsterMaxLevel and pools have no table row because they are read by their own code further
    // down.
    bool known = key == "MonsterMaxLevel" || key == "pools";
    known |= IsFieldKey(kObjectFields, key);
    for (const auto& f : kLabelFields) known |= key == f.key;
    for (const auto& f : kTextFields) known |= key == f.key;
    if (!known) props.Fail(key, "unknown property");
  }
  for (const auto& f : kObjectFields)
    if (props.Has(f.key)) this->*f.field = props.Object(f.key);
  for (const auto& f : kLabelFields)
    if (props.Has(f.key)) this->*f.field = props.Get<Label>(f.key);
  for (const auto& f : kTextFields)
    if (props.Has(f.key)) this->*f.field = props.Text(f.key);
  MonsterMaxLevel = props.Int("MonsterMaxLevel", MonsterMaxLevel);
  ConfigurePools(props);
  // The four parts are looked up on the controller's own object and are mandatory: OnStart,
  // OnFrame and HandleEscape use these pointers without a null test. The tutorials, fetched in
  // OnCreate, are optional and tested at each use.
  windows = props.Owner().Get<PlayWindows>();
  if (!windows) props.Fail("type", "the play controller needs the play windows (PlayWindows) on its object");
  drops = props.Owner().Get<RunDrops>();
  if (!drops) props.Fail("type", "the play controller needs the run's drops (RunDrops) on its object");
  economy = props.Owner().Get<RunEconomy>();
  if (!economy) props.Fail("type", "the play controller needs the run's economy (RunEconomy) on its object");
  finish = props.Owner().Get<RunFinish>();
  if (!finish) props.Fail("type", "the play controller needs the run's end (RunFinish) on its object");
}

// Only records and checks the pool list; CreatePools builds the pools from it later. Without a
// "pools" property the list stays as it is.
void GameManager::ConfigurePools(const Props& props) {
  const nlohmann::json* list = props.Find("pools");
  if (!list) return;
  if (!list->is_array()) props.Fail("pools", "expected a list of pools");
  poolList_.clear();
  // Indexed by pool id. A second entry for one pool would replace the first one's pool and could
  // replace its pictures in CreatePools, so a duplicate is refused.
  std::array<bool, kPoolCount> listed{};
  for (const nlohmann::json& line : *list) {
    if (!line.is_object()) props.Fail("pools", "each pool is an object");
    const Props pool(line, props.Owner(), props.File());
    CheckPropertyKeys(pool, {"name", "template", "batch", "parent", "scale", "pictures"});
    const std::string name = pool.Text("name");
    const std::optional<PoolId> id = PoolByName(name);
    // The lines below dereference id without another test, so they count on Fail not returning.
    if (!id) props.Fail("pools", "no pool is called '" + name + "'");
    if (listed[PoolIndex(*id)]) props.Fail("pools", "'" + name + "' is listed twice");
    listed[PoolIndex(*id)] = true;
    const int batch = pool.Int("batch", 1);
    // Checked while still an int: the limit of 1000 fits the 16-bit field, so the cast below
    // cannot change the value.
    if (batch < 1 || batch > 1000) props.Fail("pools", "the batch of '" + name + "' is not 1 to 1000");
    PoolEntry entry;
    entry.id = *id;
    entry.tmpl = pool.TemplateRef("template");
    entry.batch = static_cast<std::int16_t>(batch);
    entry.parent = pool.Object("parent");
    // Left empty when absent, which tells the factory to keep the template's own scale.
    if (pool.Has("scale")) entry.scale = pool.Vector("scale");
    entry.pictures = pool.Text("pictures");
    poolList_.push_back(std::move(entry));
  }
}

// ---------------------------------------------------------------------------------------------------
// Creation and start-up

void GameManager::OnCreate() {
  instance_ = this;
  // A run starts with the clock going, whatever paused the scene it came from (a window that opened as
  // the retry was pressed).
  GetEngine().GetTime().SetTimeScale(1);
  tutorials = Object().Get<PlayTutorials>();
  guard::ResetAlarm();
  // The handler captures this, so it must not outlive the controller; OnDestroy clears it if this
  // is still the current instance.
  guard::SetTamperHandler([this] { ShowTamperNotice(); });

  // The slot is checked before saveTempString is built, because that prefix goes into the per-slot
  // keys read and written afterwards.
  posSlot = SecurePrefs::GetInt(keys::kSlotPos, 0);
  if (posSlot < 0 || posSlot >= keys::kSlotCount) {
    log::Warning("the stored slot " + std::to_string(posSlot) + " does not exist; playing slot 0");
    posSlot = 0;
  }
  saveTempString = keys::SlotPrefix(posSlot);
  run.noRebirth = SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::slot::kRebirthCount), 0);
  if (!SecurePrefs::KeysInstalled()) SecurePrefs::InstallKeys();

  CreatePools();
  Resources& res = GetEngine().GetResources();
  // Files count from 1 and the array from 0: artifactTexture[0] holds "texture/artifact/1" and
  // artifactTexture[19] holds "texture/artifact/20".
  for (int i = 0; i < 20; ++i)
    artifactTexture[i] = res.LoadPicture("texture/artifact/" + std::to_string(i + 1));

  GetEngine().GetTime().SetTargetFrameRate(60);
  // Without a camera named by the scene, the first one found with its ui flag set is taken. If
  // there is none, the pointer stays null.
  if (!mainCameraTransform) {
    std::vector<Camera*> cameras;
    Object().OwnerScene().FindComponents(cameras, true);
    for (Camera* c : cameras)
      if (c->ui) {
        mainCameraTransform = &c->Object();
        break;
      }
  }
  feedback = std::make_unique<Feedback>(GetEngine());
  feedback->SetCamera(mainCameraTransform);
  // A callback rather than a stored flag, so the pause state and the player's option are read at
  // the moment the feedback helper asks.
  feedback->canVibrate = [this] { return gameState != GameState::PAUSE && VibrationWanted(); };

  // posStage is a zero-based index that also picks table rows, music and keys, so a stored value
  // out of range falls back to 0 before anything uses it.
  posStage = SecurePrefs::GetInt(keys::kStagePos, 0);
  if (posStage < 0 || posStage >= keys::kStageCount) {
    log::Warning("the stored stage index " + std::to_string(posStage) + " is out of range; playing stage 1");
    posStage = 0;
  }
  // Each stage spans ten monster levels: index 0 starts at level 1, index 2 at level 21. In
  // endless mode SetDataMode replaces this in OnStart.
  SetMonsterLevel(posStage * 10 + 1);
  run.coinAmount = 0;
  run.curScore = 0;
  run.highScore = 0;
  selectedChar = SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::slot::kSelectCharacter), 1);
  // Counted per slot and stage and written back at once, before play starts, so a run that is
  // abandoned still counts. With nothing stored, the first attempt gives 1.
  const keys::KeyText retryKey = keys::RetryCountKey(saveTempString, posStage);
  run.retryCount = SecurePrefs::GetInt(retryKey, 0) + 1;
  SecurePrefs::SetInt(retryKey, run.retryCount);
  bHaveTechnicArtifact =
      SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::slot::kHaveTechnicArtifact), 0) != 0;
  bHaveDeathArtifact =
      SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::slot::kHaveDeathArtifact), 0) != 0;

  // Registered under this as its owner key; OnDestroy removes it by the same key, because the
  // lambda reads members of the controller.
  GetEngine().Report().AddProvider(this, [this](nlohmann::json& out) {
    out["state"] = std::string(GameStateName(gameState));
    out["stage"] = posStage + 1;  // as the player counts, like --stage
    out["stage_index"] = posStage;
    out["endless"] = isEndlessMode;
    out["monster_level"] = run.MonsterLevel.Get();
    // Endless runs count from the distance carried over; story runs from the start of the stage.
    out["distance"] = isEndlessMode ? static_cast<double>(run.varDistance) : run.distanceTravelled;
    out["waves"] = run.countWaves;
    out["monsters_spawned"] = run.countMonstersSpawned;
    out["decorations_broken"] = run.countDecorationsBroken;
    out["chain_foods"] = run.countChainFoods;
    out["peak_objects"] = GetEngine().PeakObjects();
    out["angels_seen"] = runlinks::Angel().Seen();
    out["angels_touched"] = runlinks::Angel().Touched();
    out["rewards_paid"] = RewardsPaid();
  });
}

ScenePool::Func GameManager::MakeFactory(const Template* tmpl, SceneObject* parent, std::optional<Vec3> scale,
                                         const std::vector<PictureId>* randomTexture) {
  // The closure is kept by the pool and holds randomTexture as a bare pointer, so the list must
  // stay at its address as long as the pool does. CreatePools passes an element of the member
  // array poolPictures_, which does not move.
  return [this, tmpl, parent, scale, randomTexture]() -> SceneObject* {
    // A pool without a template makes nothing, so whoever takes from it has to be ready for null.
    if (!tmpl) return nullptr;
    SceneObject& copy = Object().OwnerScene().Instantiate(*tmpl, parent);
    if (scale) copy.SetLocalScale(*scale);
    if (randomTexture && !randomTexture->empty()) {
      // The index is drawn with n as the upper bound; the code counts on Range leaving n itself
      // out, since the last picture is at n - 1.
      const int n = static_cast<int>(randomTexture->size());
      if (Drawable* d = copy.GetInChildren<Drawable>(true))
        d->SetPictureId((*randomTexture)[GetEngine().GetRandom().Range(0, n)]);
    }
    // Copies enter the pool inactive, matching what PushGO does on release, so an object from Take
    // has to be activated by its user.
    copy.SetActive(false);
    return &copy;
  };
}

// Builds one pool for each recorded entry. A pool the scene did not list keeps its default state,
// and Take asks IsCreated before popping from it.
void GameManager::CreatePools() {
  Resources& res = GetEngine().GetResources();
  decoTexture = res.LoadPictures("texture/deco");
  treasureTexture = res.LoadPictures("texture/chest");
  specialTexture = res.LoadPictures("texture/special");
  for (const PoolEntry& entry : poolList_) {
    const std::size_t i = PoolIndex(entry.id);
    const std::string_view name = kPoolNames[i];
    // A missing template is only a warning: the pool is still made, but its factory returns null.
    if (!entry.tmpl) log::Warning("the play scene has no template for " + std::string(name));
    if (!entry.pictures.empty()) poolPictures_[i] = res.LoadPictures(entry.pictures);
    // The parent falls back to objectPool, which Configure has already set. The picture list was
    // filled just above, so copies find it ready; without a folder it is empty and the template's
    // picture stays.
    pools_[i] = ScenePool(entry.batch, MakeFactory(entry.tmpl, entry.parent ? entry.parent : objectPool,
                                                   entry.scale, &poolPictures_[i]));
    pools_[i].SetName(std::string(name));
  }
}

namespace {
// The tables as last read, by the texts they were read from: the play scene comes again at every retry,
// and the same texts give the same tables without parsing them again.
struct ParsedTables {
  // Positions matter: monster, item, character, rebirth, in the order LoadTables reads them.
  std::array<std::string, 4> texts;
  std::vector<MonsterProperty> monsters;
  std::vector<ITEM> items;
  std::vector<CharacterProperty> characters;
  std::vector<int> rebirthPrices;
};
// A static inside the function outlives the scene, so the next controller after a retry finds the
// tables of the last one.
ParsedTables& LastTables() {
  static ParsedTables tables;
  return tables;
}
}  // namespace

void GameManager::LoadTables() {
  Resources& res = GetEngine().GetResources();
  // The tables ship with the game: a damaged one is a fault of the build, so the run refuses to start
  // (exit code 1) with a message that names the table, the row and the column.
  try {
    std::array<std::string, 4> texts = {res.ReadText(monDB), res.ReadText(itemDB), res.ReadText(characterDB),
                                        res.ReadText(rebirthDB)};
    ParsedTables& last = LastTables();
    // The test on texts[0] covers a first load in which nothing could be read: four empty texts
    // would equal the untouched cache and pass as already parsed.
    if (texts != last.texts || texts[0].empty()) {
      // The cache is emptied first and the texts are stored last. If a parser throws halfway, the
      // stored texts stay empty, so the next load parses again instead of trusting half-filled
      // tables.
      last = {};
      last.monsters = LoadMonsterData(CsvGrid::Split(texts[0]), monDB);
      last.items = LoadItemData(CsvGrid::Split(texts[1]), itemDB);
      last.characters = LoadCharacterData(CsvGrid::Split(texts[2]), characterDB);
      last.rebirthPrices = LoadRebirthPrices(CsvGrid::Split(texts[3]), rebirthDB);
      last.texts = std::move(texts);
    }
    // The controller works on its own copies, so a change made to them during a run does not reach
    // the cache.
    monsterArray = last.monsters;
    itemArray = last.items;
    charArray = last.characters;
    rebirthPrices = last.rebirthPrices;
  } catch (const TableError& e) {
    const std::string message = std::string("the play scene's tables cannot be read: ") + e.what();
    log::Error(message);
    GetEngine().App().QuitWithError(message);
  }
  if (monsterArray.empty()) log::Error("the play scene has no monster table: nothing will spawn");
  // Kept parallel to monsterArray: row i of one belongs to row i of the other, so the two must be
  // rebuilt together.
  monsterPictures.clear();
  for (const MonsterProperty& m : monsterArray)
    monsterPictures.push_back({res.LoadPicture(m.texture1Path), res.LoadPicture(m.texture2Path)});
}

// Sets both flags from one comparison, so they start out equal. Any stored mode other than
// kModeEndless gives a story run.
void GameManager::LoadMode() {
  isEndlessMode = isEliteMode = SecurePrefs::GetString(keys::kGameMode) == keys::kModeEndless;
}

// Needs LoadMode to have run, and comes after OnCreate because it replaces the level derived from
// the stage with 31 and the scene's MonsterMaxLevel with 63. The carried-over distance is read
// before DistanceProceed(0), so that call already works with it.
void GameManager::SetDataMode() {
  if (!isEndlessMode) return;
  MonsterMaxLevel = 63;
  SetMonsterLevel(31);
  SetShown(objDistance, true);
  run.varDistance = SecurePrefs::GetFloat(keys::kGlobalDistance, 0);
  DistanceProceed(0);
}

void GameManager::OnStart() {
  // The language first, so every text built below is in it.
  SetLanguage();
  // The mode comes before what depends on it: the level and distance in SetDataMode, the choice of
  // music and the shop button.
  LoadMode();
  SetDataMode();
  ApplySFXOption();
  // Must come before the boss button is set up below, which reads its picture path from
  // monsterArray.
  LoadTables();
  LoadFx();
  runlinks::Monsters().Prepare(GetEngine().GetResources());
  LoadTutorialState();
  finish->LoadData();
  runlinks::Artifacts().LoadRun(*this);
  runlinks::Shop().Prepare();
  // Has to be known before the first fixed step, which moves the spawners by this amount. Without
  // a LandManager it keeps its current value.
  updateUnit = LandScrollSpeed();

  if (isEndlessMode)
    PlayBGM("sfx_bgm_endless_01", 0.35f);
  else
    PlayBGM("sfx_bgm_stage" + std::to_string(posStage + 1), 0.35f);
  // An endless run offers no shop from the game over window, so its button is hidden once here.
  if (isEndlessMode && windows->objGameover)
    if (SceneObject* shop = windows->objGameover->FindChild("ShopButton")) shop->SetActive(false);
  // The buttons' positions are read before either layout is applied; read afterwards, they could
  // already be the swapped ones.
  ReadLayoutPositions();
  if (ButtonLayoutOne())
    TypeOne();
  else
    TypeTwo();

  PickupMap();
  if (labelStage) {
    // The stage title in the player's language: "STAGE {0}", "ETAPPE {0}", "第{0}关"...
    std::string title = TextTable::Instance().Get("Play_Stage");
    const std::string number = std::to_string(posStage + 1);
    // A translation without a place for the number still shows it: for stage index 2, a plain
    // "STAGE" becomes "STAGE 3".
    if (!FillIn(title, number)) title += " " + number;
    labelStage->SetText(title);
  }
  SetStageMonsterMaxLevel();
  PickupMonster();
  economy->AddGold(0);
  run.timeDrop = static_cast<float>(GetEngine().GetTime().GameTime());
  feedback->SetCamera(mainCameraTransform);  // the camera's rest position, now the layout is applied
  economy->SaveGold();
  economy->SaveAcquiredGold();
  UpdateProgress(false);
  // Read after the setup calls above, so whatever they did to coinAmount is part of the starting
  // figure.
  run.startGold = run.coinAmount.Get();

  run.bCallBoss = SecurePrefs::GetInt(keys::CallBossKey(saveTempString, posStage), 0);
  if (run.bCallBoss == 1) SetShown(objBossButton, true);
  if (objBossButton) {
    // The boss is the last of a stage's ten rows: row 9 for stage index 0, row 29 for index 2. The
    // size test below covers a table that is empty or too short.
    const std::size_t boss = static_cast<std::size_t>(posStage) * 10 + 9;
    SceneObject* texture = objBossButton->FindChild("Texture");
    if (texture && boss < monsterArray.size())
      if (Drawable* d = texture->Get<Drawable>())
        d->SetPictureId(GetEngine().GetResources().LoadPicture(monsterArray[boss].texture1Path));
  }
  // SpeedCheck is a toggle and bSpeedCheck starts false, so this single call switches the speed
  // on. A second call would switch it off again and save that.
  if (SecurePrefs::GetInt(keys::kSpeedCheck, 0) == 1) SpeedCheck();
  runlinks::Ads().CloseBanner();
  RequestRewardVideo();
}

// The report provider belongs to this object and is always removed. The tamper handler is one for
// the whole game, so it is cleared only if no newer controller has taken over.
void GameManager::OnDestroy() {
  GetEngine().Report().RemoveProviders(this);
  if (instance_ == this) {
    instance_ = nullptr;
    guard::ClearTamperHandler();
  }
}

// ---------------------------------------------------------------------------------------------------
// Frames and fixed steps

void GameManager::OnFrame(float step) {
  Engine& engine = GetEngine();
  // Time counts in every state but PAUSE, so the shop and the game over window add to it too.
  if (gameState != GameState::PAUSE) run.resultData.playTime += step;

  feedback->Update();

  const Input& input = engine.GetInput();
  // The tooltip closes on any touch that begins, wherever it lands; one is enough, hence the
  // break.
  if (SceneObject* tooltip = Tip(&PlayTutorials::objTipTooltip); Shown(tooltip)) {
    for (const Touch& t : input.Touches())
      if (t.phase == TouchPhase::Began) {
        CloseTip(tooltip);
        break;
      }
  }

  // While the options window waits for the key to bind, it takes every key; an ad on the screen takes them
  // too.
  const PlayerOptions* options = PlayerOptions::Current();
  if ((options && options->WaitingForKey()) || runlinks::Ads().HoldsScreen()) return;
  Navigation& nav = engine.Nav();
  // HandleEscape runs only on a frame in which Back fired, so the flag drops to false again on the
  // next frame that gets this far.
  escapeTook_ = nav.Fired(NavCommand::Back) && HandleEscape();
  if (escapeTook_) {
    // Consumed so that one press is not acted on twice; the return also keeps the special item
    // from being used in the same frame.
    nav.Consume(NavCommand::Back);
    return;
  }
  // The skill's keys are the hero's controls'; the special item's are the run's.
  if (KeyBindings::Get().Down(input, PlayAction::Special) && gameState == GameState::PLAY)
    drops->UseSpecialItem();
}

// Tries the windows in a fixed order and handles one per press: with the options open over the
// pause window, the first press closes the options and the second ends the pause. The first four
// links return true, which makes OnFrame consume the command. The state-based links below act as
// well but return false, so the command stays available and EscapeTookThisFrame reports false.
bool GameManager::HandleEscape() {
  if (runlinks::Artifacts().CloseWindowOnBack()) return true;
  if (windows->IsOptionOpen()) {
    windows->CloseOption();
    return true;
  }
  if (DeactivePopup()) return true;
  if (Shown(windows->objPause)) {
    windows->DisablePause();
    gameState = GameState::PLAY;
    return true;
  }
  if (gameState == GameState::PLAY) {
    windows->ActivePause();
  } else if (gameState == GameState::SHOP) {
    windows->CloseShop();
  } else if (Shown(windows->objGotoMenu)) {
    windows->CancelMainMenu();
  } else if (Shown(windows->objRebirth)) {
    windows->CancelRebirth();
  } else if (Shown(windows->objGameover)) {
    windows->GotoMainMenu();
  }
  return false;
}

void GameManager::OnFixedStep(float) {
  // With scrolling off the whole world stands still: no spawner counts down and no distance is
  // added.
  if (!bScroll) return;
  PickupDeco();
  PickupMonster();
  PickupBonfire();
  // The distance grows by updateUnit per fixed step, not by the step's length in seconds. At an
  // updateUnit of 4, ten steps add 40 units.
  DistanceProceed(updateUnit);
  run.distanceTravelled += updateUnit;
}

void GameManager::OnAppPause(bool paused) {
  if (paused) {
    // Leaving the app opens the pause window, except over the game over window, which already
    // holds the run.
    if (!Shown(windows->objGameover)) windows->ActivePause();
    return;
  }
  if (Shown(objArtifactPanel)) runlinks::Ads().CloseBanner();
  // Rewards are settled on return rather than when the video ends, since the ad covers the game
  // until then.
  DoShowMessageRewardVideoRewarded();
}

// ---------------------------------------------------------------------------------------------------
// States and windows

bool GameManager::DeactivePopup() {
  SceneObject* tip = tutorials ? tutorials->FirstShownTip() : nullptr;
  // False lets HandleEscape go on to its next link.
  if (!tip) return false;
  CloseTip(tip);
  return true;
}

void GameManager::DeactiveAll() {
  if (!stagePool) return;
  for (SceneObject* child : stagePool->Children()) {
    // Only what is out in the world: a pooled copy is already back, and a second release would put it in
    // its pool twice.
    if (!child->ActiveSelf()) continue;
    // Copies are told apart by object name, so one under another name is passed over. Chests are
    // not released here.
    if (child->Name() == "Monster(Clone)") {
      runlinks::Monsters().Deactivate(*child);
    } else if (child->Name() == "Deco(Clone)") {
      if (auto* d = child->Get<DecoManager>()) d->DeactiveDeco();
    }
  }
}

// Objects already out keep a speed of their own, so each is told to read it again. Unlike
// DeactiveAll, this does not skip inactive children.
void GameManager::UpdateSpeed() {
  if (stagePool) {
    for (SceneObject* child : stagePool->Children()) {
      const std::string& name = child->Name();
      if (name == "Monster(Clone)") {
        runlinks::Monsters().UpdateSpeed(*child);
      } else if (name == "Deco(Clone)") {
        if (auto* d = child->Get<DecoManager>()) d->UpdateSpeed();
      } else if (name == "Treasure(Clone)") {
        if (auto* t = child->Get<TreasureManager>()) t->UpdateSpeed();
      }
      // "Food(Clone)": food comes with the drops work and re-reads the speed through its own behaviour.
    }
  }
  // The spawners' step follows the ground's new speed; with the old value, spawning and the
  // distance count would drift from what scrolls by.
  updateUnit = LandScrollSpeed();
}

// Flips the setting, applies it to the hero, shows it in the check mark and saves it for OnStart
// to restore.
void GameManager::SpeedCheck() {
  bSpeedCheck = !bSpeedCheck;
  if (bSpeedCheck)
    OnSpeedCheck();
  else
    OffSpeedCheck();
  if (objMainUI)
    if (SceneObject* check = objMainUI->FindChild("SpeedButton/Check")) check->SetActive(bSpeedCheck);
  SecurePrefs::SetInt(keys::kSpeedCheck, bSpeedCheck ? 1 : 0);
}

// Both values are twice those in OffSpeedCheck, so their ratio stays at about 7 to 1. Without a
// hero nothing happens.
void GameManager::OnSpeedCheck() {
  if (RunHero* hero = runlinks::Hero()) hero->SetSpeed(30, 4.285714f);
}

void GameManager::OffSpeedCheck() {
  if (RunHero* hero = runlinks::Hero()) hero->SetSpeed(15, 2.142857f);
}

// Applies the speed again without flipping or saving it. It goes by the check mark, and a missing
// mark counts as off.
void GameManager::SetSpeedCheck() {
  SceneObject* check = objMainUI ? objMainUI->FindChild("SpeedButton/Check") : nullptr;
  if (check && check->ActiveSelf())
    OnSpeedCheck();
  else
    OffSpeedCheck();
}

void GameManager::Quit() { GetEngine().App().Quit(); }

void GameManager::ShowTamperNotice() {
  // The handler may be called more than once; the flag allows one notice and one closing timer.
  if (tamperNoticeShown_) return;
  tamperNoticeShown_ = true;
  log::Warning("a guarded value was changed outside the game; the game will close");
  if (SceneObject* notice = Object().OwnerScene().FindPath("UIRoot/TamperNotice")) notice->SetActive(true);
  // Real time: the notice must close the game even while it is paused.
  StartRoutine([](GameManager* self) -> Routine {
    // The lambda takes the controller as a parameter instead of capturing it. Parameters are
    // copied into the coroutine's frame, while captures live in the lambda object, which is gone
    // before this wait ends.
    co_await WaitRealSeconds(1.0);
    self->Quit();
  }(this));
}

// ---------------------------------------------------------------------------------------------------
// Pools

Routine GameManager::PushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  const Time& time = GetEngine().GetTime();
  // The loop below checks once a frame, so the release comes on the first frame at or after this
  // time, not at the exact moment.
  const double end = time.RealTime() + waitSecond;
  while (time.RealTime() < end) co_await NextFrame();
  // Deactivated before it goes back, so nothing in the pool is still visible or running. An object
  // must be released only once, or two takers could get the same one.
  obj->SetActive(false);
  pool.push(obj);
}

SceneObject* GameManager::Take(PoolId id) {
  ScenePool& pool = Pool(id);
  if (!pool.IsCreated()) return nullptr;
  SceneObject* obj = pool.pop();
  // Noted only when there is an object, so a failed take leaves LastTaken at the last one handed
  // out.
  if (obj) NoteTaken(id, obj);
  return obj;
}

void GameManager::ReleaseAfter(ScenePool& pool, SceneObject* obj, float waitSecond) {
  // Null is ignored, so the result of Take can be passed on without a test.
  if (obj) StartRoutine(PushGO(pool, obj, waitSecond));
}

// ---------------------------------------------------------------------------------------------------
// Helpers

void GameManager::LoadMenuScene() { GetEngine().Scenes().Load("MenuScene"); }

float GameManager::LandScrollSpeed() const {
  const LandManager* land = LandManager::Find();
  return land ? land->scrollSpeed : updateUnit;
}

// ---------------------------------------------------------------------------------------------------
// Companions, feedback, weather, options and sound

void GameManager::ActiveAngel() {
  runlinks::Angel().Appear();
  if (tutorials) tutorials->OnAngel();
}

namespace {
// A deed counts only once the slot owns some artifact; a found flag stays found.
void FindFlag(GameManager& gm, bool& flag, std::string_view key) {
  // A flag already set returns early, so the value is saved once. The artifact string holds a
  // character for each artifact, and a single '1' anywhere is enough to pass.
  if (flag || gm.artifact.find('1') == std::string::npos) return;
  flag = true;
  SecurePrefs::SetInt(keys::SlotKey(gm.saveTempString, key), 1);
}
}  // namespace

void GameManager::SetTechicArtifact() {
  FindFlag(*this, bHaveTechnicArtifact, keys::slot::kHaveTechnicArtifact);
}

void GameManager::SetDeathArtifact() { FindFlag(*this, bHaveDeathArtifact, keys::slot::kHaveDeathArtifact); }

void GameManager::CheckChestArtifact() {
  // Exactly 11: the tenth or twelfth chest does not count. The caller must ask before it clears
  // bFirstOpenChest.
  if (run.countAppearChest == 11 && bFirstOpenChest)
    FindFlag(*this, bHaveChestArtifact, keys::slot::kHaveChestArtifact);
}

void GameManager::CheckPotionArtifact() {
  FindFlag(*this, bHavePotionArtifact, keys::slot::kHavePotionArtifact);
}

void GameManager::ClickSecretSpot() {
  if (!bHaveSkyArtifact) SetSkyArtifact();
}

void GameManager::SetSkyArtifact() { FindFlag(*this, bHaveSkyArtifact, keys::slot::kHaveSkyArtifact); }

// These forwards need the feedback helper made in OnCreate and must not be called earlier.
void GameManager::Vibrate(float power, float time, bool bStroke) { feedback->Vibrate(power, time, bStroke); }
void GameManager::CancelVibration() { feedback->CancelVibration(); }
void GameManager::Shake(float t, float d) { feedback->Shake(t, d); }
void GameManager::TimeSlow(float time) { feedback->TimeSlow(time); }
Routine GameManager::BlinkEffect(SceneObject* obj, float waitTime, float term) {
  return feedback->BlinkEffect(obj, waitTime, term);
}

// Shows the effect for the rolled weather: 2 is snow, 1 is rain, and anything else shows nothing.
// Only rain has a sound.
void GameManager::OnWeather() {
  SceneObject* panel = Object().OwnerScene().Find("WeatherPanel");
  if (!panel) return;
  if (weatherState == 2) {
    if (SceneObject* snow = panel->FindChild("Snowfall")) snow->SetActive(true);
  } else if (weatherState == 1) {
    if (SceneObject* rain = panel->FindChild("Rainfall")) rain->SetActive(true);
    PlayAmbient("sfx_se_ambient_rain", 0.35f);
  }
}

// Undoes OnWeather by looking at weatherState again, so the state must not change between the two
// calls, or the earlier effect stays on.
void GameManager::OffWeather() {
  SceneObject* panel = Object().OwnerScene().Find("WeatherPanel");
  if (!panel) return;
  if (weatherState == 2) {
    if (SceneObject* snow = panel->FindChild("Snowfall")) snow->SetActive(false);
  } else if (weatherState == 1) {
    if (SceneObject* rain = panel->FindChild("Rainfall")) rain->SetActive(false);
    StopAmbient();
  }
}

void GameManager::ApplySFXOption() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ApplySFXOption();
}
void GameManager::LoadFx() {
  if (FxManager* fx = FxManager::Instance()) {
    // Handed over before LoadFx, so the effects manager already has its parent object when loading
    // starts.
    fx->objectPool = objectPool;
    fx->LoadFx();
  }
}
void GameManager::LoadTutorialState() {
  if (tutorials) tutorials->Load();
}

SceneObject* GameManager::Tip(SceneObject* PlayTutorials::*tip) const {
  // Null without tutorials, which callers such as OnFrame pass through Shown before using the tip.
  return tutorials ? tutorials->*tip : nullptr;
}
bool GameManager::WeatherOptionOn() const { return WeatherWanted(); }

void GameManager::CloseTip(SceneObject* tip) {
  // The tutorials close their own windows, with what each does on closing.
  if (tutorials && tutorials->Close(tip)) return;
  // Reached without tutorials or for a tip they did not close themselves; it is then simply
  // hidden.
  SetShown(tip, false);
}

}  // namespace pellmoor
