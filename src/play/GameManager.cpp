#include "play/GameManager.h"

#include <algorithm>
#include <charconv>

#include "combat/CharacterManager.h"
#include "combat/MonsterManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Props.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "play/DecoManager.h"
#include "play/Economy.h"
#include "play/FxManager.h"
#include "play/LandManager.h"
#include "play/RunEnd.h"
#include "play/TreasureManager.h"

namespace pellmoor {

namespace keys = prefkeys;

GameManager* GameManager::instance_ = nullptr;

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
struct ObjectField {
  const char* key;
  SceneObject* GameManager::*field;
};
constexpr ObjectField kObjectFields[] = {
    {"stagePool", &GameManager::stagePool},
    {"objectPool", &GameManager::objectPool},
    {"objDistance", &GameManager::objDistance},
    {"mainCameraTransform", &GameManager::mainCameraTransform},
    {"objArtifact", &GameManager::objArtifact},
    {"objEffectArtifact1", &GameManager::objEffectArtifact1},
    {"objEffectArtifact2", &GameManager::objEffectArtifact2},
    {"objEffectArtifact3", &GameManager::objEffectArtifact3},
    {"objArtifactPanel", &GameManager::objArtifactPanel},
    {"objTutorial", &GameManager::objTutorial},
    {"objCharacterUp", &GameManager::objCharacterUp},
    {"objItemUp", &GameManager::objItemUp},
    {"objTipAbility", &GameManager::objTipAbility},
    {"objTipPotion", &GameManager::objTipPotion},
    {"objTipAngel", &GameManager::objTipAngel},
    {"objTipAir", &GameManager::objTipAir},
    {"objTipChest", &GameManager::objTipChest},
    {"objTipTooltip", &GameManager::objTipTooltip},
    {"objTipShop", &GameManager::objTipShop},
    {"objTipDeco", &GameManager::objTipDeco},
    {"objViral1", &GameManager::objViral1},
    {"objViral2", &GameManager::objViral2},
    {"objViral3", &GameManager::objViral3},
    {"objViral4", &GameManager::objViral4},
    {"objViral5", &GameManager::objViral5},
    {"objShare", &GameManager::objShare},
    {"objTipCharge", &GameManager::objTipCharge},
    {"objTipSpecial", &GameManager::objTipSpecial},
    {"objPrincess", &GameManager::objPrincess},
    {"objAngel", &GameManager::objAngel},
    {"objChargeBar", &GameManager::objChargeBar},
    {"objFireballButton", &GameManager::objFireballButton},
    {"objShop", &GameManager::objShop},
    {"objGameover", &GameManager::objGameover},
    {"objBreaktime", &GameManager::objBreaktime},
    {"objBossButton", &GameManager::objBossButton},
    {"objBuyPotion", &GameManager::objBuyPotion},
    {"objGotoMenu", &GameManager::objGotoMenu},
    {"objWarning", &GameManager::objWarning},
    {"objMainUI", &GameManager::objMainUI},
    {"objEnding", &GameManager::objEnding},
    {"objCredit", &GameManager::objCredit},
    {"objResult", &GameManager::objResult},
    {"objRealEnding", &GameManager::objRealEnding},
    {"objBadEnding", &GameManager::objBadEnding},
    {"objOptionWindow", &GameManager::objOptionWindow},
    {"objGoButton", &GameManager::objGoButton},
    {"objPause", &GameManager::objPause},
    {"objItemPanel", &GameManager::objItemPanel},
    {"objPotionPanel", &GameManager::objPotionPanel},
    {"objCharPanel", &GameManager::objCharPanel},
    {"objChar2Panel", &GameManager::objChar2Panel},
    {"objGemPanel", &GameManager::objGemPanel},
    {"objClearPanel", &GameManager::objClearPanel},
    {"objSpeedCheck", &GameManager::objSpeedCheck},
    {"objMark", &GameManager::objMark},
    {"objRebirth", &GameManager::objRebirth},
};

struct TemplateField {
  const char* key;
  const Template* GameManager::*field;
};
constexpr TemplateField kTemplateFields[] = {
    {"objDamage", &GameManager::objDamage},     {"objDeco", &GameManager::objDeco},
    {"objMonster", &GameManager::objMonster},   {"objCoin", &GameManager::objCoin},
    {"objGem", &GameManager::objGem},           {"objKey", &GameManager::objKey},
    {"objPotion", &GameManager::objPotion},     {"objManaPotion", &GameManager::objManaPotion},
    {"objTreasure", &GameManager::objTreasure}, {"objBonfire", &GameManager::objBonfire},
    {"objFireball", &GameManager::objFireball}, {"objBomb", &GameManager::objBomb},
    {"objMeteo", &GameManager::objMeteo},       {"objHornshot", &GameManager::objHornshot},
    {"objBossFire", &GameManager::objBossFire}, {"objUsedKey", &GameManager::objUsedKey},
    {"objMessage", &GameManager::objMessage},   {"objFood", &GameManager::objFood},
    {"objSpecial", &GameManager::objSpecial},
};

struct LabelField {
  const char* key;
  Label* GameManager::*field;
};
constexpr LabelField kLabelFields[] = {
    {"coinLabel", &GameManager::coinLabel},         {"labelScore", &GameManager::labelScore},
    {"killLabel", &GameManager::killLabel},         {"hitLabel", &GameManager::hitLabel},
    {"labelProgress", &GameManager::labelProgress}, {"labelStage", &GameManager::labelStage},
    {"labelShop", &GameManager::labelShop},
};

struct TextField {
  const char* key;
  std::string GameManager::*field;
};
constexpr TextField kTextFields[] = {
    {"monDB", &GameManager::monDB},
    {"itemDB", &GameManager::itemDB},
    {"characterDB", &GameManager::characterDB},
    {"foodDB", &GameManager::foodDB},
};

// The four on-screen buttons whose rest positions the button layout option swaps.
constexpr const char* kLayoutButtons[4] = {"HPPotionButton", "ManaPotionButton", "WSkillButton",
                                           "SkillButton"};

SceneObject* FindDescendant(SceneObject* root, std::string_view name) {
  if (!root) return nullptr;
  for (SceneObject* child : root->Children()) {
    if (child->Name() == name) return child;
    if (SceneObject* found = FindDescendant(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

void GameManager::Describe(TypeBuilder<GameManager>& b) {
  b.Op("OpenShop", &GameManager::OpenShop)
      .Op("CloseShop", &GameManager::CloseShop)
      .Op("ActivePause", &GameManager::ActivePause)
      .Op("DisablePause", &GameManager::DisablePause)
      .Op("OpenOption", &GameManager::OpenOption)
      .Op("CloseOption", &GameManager::CloseOption)
      .Op("CancelMainMenu", &GameManager::CancelMainMenu)
      .Op("CancelRebirth", &GameManager::CancelRebirth)
      .Op("GotoMainMenu", &GameManager::GotoMainMenu)
      .Op("DeactiveAll", &GameManager::DeactiveAll)
      .Op("UpdateSpeed", &GameManager::UpdateSpeed)
      .Op("SpeedCheck", &GameManager::SpeedCheck)
      .Op("OnSpeedCheck", &GameManager::OnSpeedCheck)
      .Op("OffSpeedCheck", &GameManager::OffSpeedCheck)
      .Op("SetSpeedCheck", &GameManager::SetSpeedCheck)
      .Op("ActiveBuyPotion", &GameManager::ActiveBuyPotion)
      .Op("AcceptBuyPotion", &GameManager::AcceptBuyPotion)
      .Op("CancelBuyPotion", &GameManager::CancelBuyPotion)
      .Op("EnablePlauButton", &GameManager::EnablePlauButton)
      .Op("DisablePlayButton", &GameManager::DisablePlayButton)
      .Op("EnableShopButton", &GameManager::EnableShopButton)
      .Op("DisableShopButton", &GameManager::DisableShopButton)
      .Op("CloseGoAndShop", &GameManager::CloseGoAndShop)
      .Op("HideGoAndShop", &GameManager::HideGoAndShop)
      .Op("Quit", &GameManager::Quit)
      .Op("PickupMap", &GameManager::PickupMap)
      .Op("PickupTile", &GameManager::PickupTile)
      .Op("PickupMonster", &GameManager::PickupMonster)
      .Op("PickupDeco", &GameManager::PickupDeco)
      .Op("PickupBonfire", &GameManager::PickupBonfire)
      .Op("SaveMonsterLv", &GameManager::SaveMonsterLv)
      .Op("SetStageMonsterMaxLevel", &GameManager::SetStageMonsterMaxLevel)
      .Op("UseSpecialItem", &GameManager::UseSpecialItem)
      .Op("ActiveAngel", &GameManager::ActiveAngel)
      .Op("Autosave", &GameManager::Autosave)
      .Op("TypeOne", &GameManager::TypeOne)
      .Op("TypeTwo", &GameManager::TypeTwo)
      .Op("OnWeather", &GameManager::OnWeather)
      .Op("OffWeather", &GameManager::OffWeather)
      .Op("LeftSkillButtonDown", &GameManager::LeftSkillButtonDown)
      .Op("LeftSkillButtonUp", &GameManager::LeftSkillButtonUp)
      .Op("AutoCheck", &GameManager::AutoCheck);
  DescribeRunEnd(b);
  DescribeBoss(b);
}

GameManager::GameManager() { textScratch_.reserve(64); }

GameManager::~GameManager() {
  if (instance_ == this) instance_ = nullptr;
}

void GameManager::Configure(const Props& props) {
  const auto& json = props.Json();
  for (auto it = json.begin(); it != json.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "path") continue;
    bool known = key == "MonsterMaxLevel";
    for (const auto& f : kObjectFields) known |= key == f.key;
    for (const auto& f : kTemplateFields) known |= key == f.key;
    for (const auto& f : kLabelFields) known |= key == f.key;
    for (const auto& f : kTextFields) known |= key == f.key;
    if (!known) props.Fail(key, "unknown property");
  }
  for (const auto& f : kObjectFields)
    if (props.Has(f.key)) this->*f.field = props.Object(f.key);
  for (const auto& f : kTemplateFields)
    if (props.Has(f.key)) this->*f.field = props.TemplateRef(f.key);
  for (const auto& f : kLabelFields)
    if (props.Has(f.key)) this->*f.field = props.Get<Label>(f.key);
  for (const auto& f : kTextFields)
    if (props.Has(f.key)) this->*f.field = props.Text(f.key);
  MonsterMaxLevel = props.Int("MonsterMaxLevel", MonsterMaxLevel);
}

// ---------------------------------------------------------------------------------------------------
// Creation and start-up

void GameManager::OnCreate() {
  instance_ = this;
  guard::ResetAlarm();
  guard::SetTamperHandler([this] { ShowTamperNotice(); });

  posSlot = SecurePrefs::GetInt(keys::kSlotPos, 0);
  if (posSlot < 0 || posSlot >= keys::kSlotCount) {
    log::Warning("the stored slot " + std::to_string(posSlot) + " does not exist; playing slot 0");
    posSlot = 0;
  }
  saveTempString = keys::SlotPrefix(posSlot);
  noRebirth = SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::slot::kRebirthCount), 0);
  if (!SecurePrefs::KeysInstalled()) SecurePrefs::InstallKeys();

  CreatePools();
  Resources& res = GetEngine().GetResources();
  for (int i = 0; i < 20; ++i)
    artifactTexture[i] = res.LoadPicture("texture/artifact/" + std::to_string(i + 1));

  GetEngine().GetTime().SetTargetFrameRate(60);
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
  feedback->canVibrate = [this] {
    return gameState != GameState::PAUSE && SecurePrefs::GetInt(keys::kOptionVibrate, 1) != 0;
  };

  posStage = SecurePrefs::GetInt(keys::kStagePos, 0);
  if (posStage < 0 || posStage >= keys::kStageCount) {
    log::Warning("the stored stage index " + std::to_string(posStage) + " is out of range; playing stage 1");
    posStage = 0;
  }
  SetMonsterLevel(posStage * 10 + 1);
  coinAmount = 0;
  curScore = 0;
  highScore = 0;
  selectedChar = SecurePrefs::GetInt(keys::SlotKey(saveTempString, keys::slot::kSelectCharacter), 1);
  const std::string retryKey = keys::RetryCountKey(saveTempString, posStage);
  retryCount = SecurePrefs::GetInt(retryKey, 0) + 1;
  SecurePrefs::SetInt(retryKey, retryCount);

  GetEngine().Report().AddProvider(this, [this](nlohmann::json& out) {
    out["state"] = std::string(GameStateName(gameState));
    out["stage"] = posStage;
    out["endless"] = isEndlessMode;
    out["monster_level"] = MonsterLevel.Get();
    // Endless runs count from the distance carried over; story runs from the start of the stage.
    out["distance"] = isEndlessMode ? static_cast<double>(varDistance) : distanceTravelled;
    out["waves"] = countWaves;
    out["monsters_spawned"] = countMonstersSpawned;
    out["decorations_broken"] = countDecorationsBroken;
    out["peak_objects"] = GetEngine().PeakObjects();
  });
}

ScenePool::Func GameManager::MakeFactory(const Template* tmpl, SceneObject* parent, const Vec3* scale,
                                         const std::vector<PictureId>* randomTexture) {
  return [this, tmpl, parent, scale, randomTexture]() -> SceneObject* {
    if (!tmpl) return nullptr;
    SceneObject& copy = Object().OwnerScene().Instantiate(*tmpl, parent);
    if (scale) copy.SetLocalScale(*scale);
    if (randomTexture && !randomTexture->empty()) {
      const int n = static_cast<int>(randomTexture->size());
      if (Drawable* d = copy.GetInChildren<Drawable>(true))
        d->SetPictureId((*randomTexture)[GetEngine().GetRandom().Range(0, n)]);
    }
    copy.SetActive(false);
    return &copy;
  };
}

void GameManager::CreatePools() {
  Resources& res = GetEngine().GetResources();
  auto make = [this](ScenePool& pool, const char* name, std::int16_t batch, const Template* tmpl,
                     SceneObject* parent, const Vec3* scale,
                     const std::vector<PictureId>* texture = nullptr) {
    if (!tmpl) log::Warning(std::string("the play scene has no template for ") + name);
    if (!parent) parent = objectPool;
    pool = ScenePool(batch, MakeFactory(tmpl, parent, scale, texture));
    pool.SetName(name);
  };
  make(damagePool, "damagePool", 50, objDamage, objectPool, nullptr);
  decoTexture = res.LoadPictures("texture/deco");
  make(decoPool, "decoPool", 10, objDeco, stagePool, &ObjectSize, &decoTexture);
  make(monsterPool, "monsterPool", 20, objMonster, stagePool, &ObjectSize);
  make(coinPool, "coinPool", 200, objCoin, objectPool, &Size1);
  make(gemPool, "gemPool", 15, objGem, objectPool, &Size40);
  make(keyPool, "keyPool", 5, objKey, objectPool, &Size40);
  make(potionPool, "potionPool", 10, objPotion, objectPool, &Size40);
  make(manaPotionPool, "manaPotionPool", 10, objManaPotion, objectPool, &Size40);
  treasureTexture = res.LoadPictures("texture/chest");
  make(treasurePool, "treasurePool", 5, objTreasure, stagePool, &ObjectSize);
  make(usedKeyPool, "usedKeyPool", 5, objUsedKey, objectPool, &Size1);
  specialTexture = res.LoadPictures("texture/special");
  make(specialPool, "specialPool", 5, objSpecial, objectPool, &Size40, &specialTexture);
  make(messagePool, "messagePool", 20, objMessage, objectPool, &Size1);
  make(bonfirePool, "bonfirePool", 1, objBonfire, objectPool, &ObjectSize);
  make(fireballPool, "fireballPool", 15, objFireball, objectPool, &Size64);
  make(bombPool, "bombPool", 5, objBomb, objectPool, &Size64);
  make(meteoPool, "meteoPool", 10, objMeteo, objectPool, &ObjectSize);
  make(hornPool, "hornPool", 5, objHornshot, objectPool, nullptr);
  make(BossfirePool, "BossfirePool", 5, objBossFire, objectPool, nullptr);
}

void GameManager::LoadTables() {
  Resources& res = GetEngine().GetResources();
  // The tables ship with the game: a damaged one is a fault of the build, so the run refuses to start
  // (exit code 1) with a message that names the table, the row and the column.
  try {
    monsterArray = LoadMonsterData(CsvGrid::Split(res.ReadText(monDB)), monDB);
    itemArray = LoadItemData(CsvGrid::Split(res.ReadText(itemDB)), itemDB);
    charArray = LoadCharacterData(CsvGrid::Split(res.ReadText(characterDB)), characterDB);
  } catch (const TableError& e) {
    const std::string message = std::string("the play scene's tables cannot be read: ") + e.what();
    log::Error(message);
    GetEngine().App().QuitWithError(message);
  }
  if (monsterArray.empty()) log::Error("the play scene has no monster table: nothing will spawn");
  monsterPictures.clear();
  for (const MonsterProperty& m : monsterArray)
    monsterPictures.push_back({res.LoadPicture(m.texture1Path), res.LoadPicture(m.texture2Path)});
}

void GameManager::LoadMode() {
  isEndlessMode = isEliteMode = SecurePrefs::GetString(keys::kGameMode) == keys::kModeEndless;
}

void GameManager::SetDataMode() {
  if (!isEndlessMode) return;
  MonsterMaxLevel = 63;
  SetMonsterLevel(31);
  SetShown(objDistance, true);
  varDistance = SecurePrefs::GetFloat(keys::kGlobalDistance, 0);
  DistanceProceed(0);
}

void GameManager::OnStart() {
  RequestRewardedAd();
  SetUIforJoyPad();
  LoadMode();
  SetDataMode();
  LoadOption();
  ApplySFXOption();
  LoadTables();
  LoadFx();
  LoadArtifact();
  InitArtifact();
  LoadTutorialState();
  LoadData();
  CharacterUpdate();
  InitItemPanel();
  ItemUpdate();
  PotionUpdate();
  SelectedItemUpdate(keys::slot::kWeapon);
  updateUnit = LandScrollSpeed();

  Vec3* rest[4] = {&temp1, &temp2, &temp3, &temp4};
  for (int i = 0; i < 4; ++i)
    if (SceneObject* b = FindDescendant(objMainUI, kLayoutButtons[i])) *rest[i] = b->LocalPosition();
  if (ButtonOption() == 1)
    TypeOne();
  else
    TypeTwo();

  if (isEndlessMode)
    PlayBGM("sfx_bgm_endless_01", 0.35f);
  else
    PlayBGM("sfx_bgm_stage" + std::to_string(posStage + 1), 0.35f);
  if (isEndlessMode && objGameover)
    if (SceneObject* shop = objGameover->FindChild("ShopButton")) shop->SetActive(false);

  PickupMap();
  if (labelStage) labelStage->SetText("STAGE " + std::to_string(posStage + 1));
  SetStageMonsterMaxLevel();
  PickupMonster();
  AddGold(0);
  timeDrop = static_cast<float>(GetEngine().GetTime().GameTime());
  feedback->SetCamera(mainCameraTransform);  // the camera's rest position, now the layout is applied
  LoadArtifactState();
  SetLanguage();
  SaveGold();
  SaveAcquiredGold();
  UpdateProgress(false);
  CloseBannerAd();
  startGold = coinAmount.Get();

  bCallBoss = SecurePrefs::GetInt(keys::CallBossKey(saveTempString, posStage), 0);
  if (bCallBoss == 1) SetShown(objBossButton, true);
  if (objBossButton) {
    const std::size_t boss = static_cast<std::size_t>(posStage * 10 + 9);
    SceneObject* texture = objBossButton->FindChild("Texture");
    if (texture && boss < monsterArray.size())
      if (Drawable* d = texture->Get<Drawable>())
        d->SetPictureId(GetEngine().GetResources().LoadPicture(monsterArray[boss].texture1Path));
  }
  if (SecurePrefs::GetInt(keys::kAutoAttack, 0) == 1) AutoCheck();
  if (SecurePrefs::GetInt(keys::kSpeedCheck, 0) == 1) SpeedCheck();
}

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
  if (gameState != GameState::PAUSE) resultData.playTime += step;
  CheckTutorialViral();
  UpdateChargeBar();

  feedback->Update();

  const Input& input = engine.GetInput();
  if (Shown(objTipTooltip)) {
    for (const Touch& t : input.Touches())
      if (t.phase == TouchPhase::Began) {
        CloseTip(objTipTooltip);
        break;
      }
  }

  if (input.KeyDown(Key::Escape) && HandleEscape()) return;
  if (input.KeyDown(Key::V) && gameState == GameState::PLAY)
    if (CharacterManager* hero = CharacterManager::Instance()) hero->SkillAttack(0);
  if (input.KeyDown(Key::S) && gameState == GameState::PLAY) UseSpecialItem();
  UpdateCombatKeys();
}

bool GameManager::HandleEscape() {
  if (IsOptionOpen()) {
    CloseOption();
    return true;
  }
  if (IsArtifactWindowOpen()) {
    CloseArtifactInven();
    return true;
  }
  if (DeactivePopup()) return true;
  if (Shown(objPause)) {
    DisablePause();
    gameState = GameState::PLAY;
    return true;
  }
  if (gameState == GameState::PLAY) {
    ActivePause();
  } else if (gameState == GameState::SHOP) {
    CloseShop();
  } else if (Shown(objGotoMenu)) {
    CancelMainMenu();
  } else if (Shown(objRebirth)) {
    CancelRebirth();
  } else if (Shown(objGameover)) {
    GotoMainMenu();
  }
  return false;
}

void GameManager::OnFixedStep(float) {
  if (!bScroll) return;
  PickupDeco();
  PickupMonster();
  PickupBonfire();
  DistanceProceed(updateUnit);
  distanceTravelled += updateUnit;
}

void GameManager::OnAppPause(bool paused) {
  if (paused) {
    if (!Shown(objGameover)) ActivePause();
    SetButtonsReanchor(true);
    return;
  }
  Vec3* rest[4] = {&temp1, &temp2, &temp3, &temp4};
  for (int i = 0; i < 4; ++i)
    if (SceneObject* b = FindDescendant(objMainUI, kLayoutButtons[i])) *rest[i] = b->LocalPosition();
  if (ButtonOption() == 1)
    TypeOne();
  else
    TypeTwo();
  SetButtonsReanchor(false);
  if (Shown(objArtifactPanel)) CloseBannerAd();
  ShowPendingRewardMessage();
}

// ---------------------------------------------------------------------------------------------------
// States and windows

void GameManager::OpenShop() {
  if (gameState == GameState::GETARTIFACT || AnimationPlaying(objGameover) || Shown(objTipShop) ||
      Shown(objRebirth))
    return;
  gameState = GameState::SHOP;
  SetShown(objShop, true);
  CharacterUpdate();
}

void GameManager::CloseShop() {
  gameState = isEndlessMode ? GameState::BREAKTIME : GameState::GAMEOVER;
  SetShown(objShop, false);
  SetShown(objPause, false);
  isChangedGrade = false;
  PlayEffectSound("sfx_se_ui_menu_01", 0.65f);
}

void GameManager::ActivePause() {
  switch (gameState) {
    case GameState::SHOP:
    case GameState::GAMEOVER:
    case GameState::BREAKTIME:
    case GameState::CLEAR:
      return;
    default:
      break;
  }
  if (isGetArtifact) return;
  if (labelStage && AnimationPlaying(&labelStage->Object())) return;
  gameState = GameState::PAUSE;
  SetShown(objPause, true);
  GetEngine().GetTime().SetTimeScale(0);
  ShowBannerAd();
}

void GameManager::DisablePause() {
  gameState = GameState::PLAY;
  SetShown(objPause, false);
  GetEngine().GetTime().SetTimeScale(1);
  PlayEffectSound("sfx_se_ui_menu_01", 0.65f);
  CloseBannerAd();
}

void GameManager::OpenOption() {
  if (gameState == GameState::SHOP || gameState == GameState::GAMEOVER || gameState == GameState::BREAKTIME)
    return;
  SetShown(objMainUI, false);
  // The options window's own set-up comes with the options work; until then it is shown as it stands.
  SetShown(objOptionWindow, true);
}

void GameManager::CloseOption() {
  SetShown(objOptionWindow, false);
  SetShown(objMainUI, true);
  PlayEffectSound("sfx_se_ui_menu_01", 0.65f);
}

void GameManager::CancelMainMenu() {
  SetShown(objGotoMenu, false);
  gameState = GameState::PLAY;
}

void GameManager::CancelRebirth() { SetShown(objRebirth, false); }

void GameManager::GotoMainMenu() {
  if (gameState == GameState::SHOP || AnimationPlaying(objGameover) || Shown(objTipShop) || Shown(objRebirth))
    return;
  Autosave();
  DisablePause();
  StopAmbient();
  CloseBannerAd();
  ShowTitleInterstitialAd();
  LoadMenuScene();
}

bool GameManager::DeactivePopup() {
  SceneObject* const tips[] = {objTutorial, objTipDeco, objTipAngel,  objTipAir,
                               objTipChest, objTipShop, objTipTooltip};
  for (SceneObject* tip : tips)
    if (Shown(tip)) {
      CloseTip(tip);
      return true;
    }
  return false;
}

void GameManager::DeactiveAll() {
  if (!stagePool) return;
  for (SceneObject* child : stagePool->Children()) {
    // Only what is out in the world: a pooled copy is already back, and a second release would put it in
    // its pool twice.
    if (!child->ActiveSelf()) continue;
    if (child->Name() == "Monster(Clone)") {
      if (auto* m = child->Get<MonsterManager>()) m->DeactiveMonster();
    } else if (child->Name() == "Deco(Clone)") {
      if (auto* d = child->Get<DecoManager>()) d->DeactiveDeco();
    }
  }
}

void GameManager::UpdateSpeed() {
  if (stagePool) {
    for (SceneObject* child : stagePool->Children()) {
      const std::string& name = child->Name();
      if (name == "Monster(Clone)") {
        if (auto* m = child->Get<MonsterManager>()) m->UpdateSpeed();
      } else if (name == "Deco(Clone)") {
        if (auto* d = child->Get<DecoManager>()) d->UpdateSpeed();
      } else if (name == "Treasure(Clone)") {
        if (auto* t = child->Get<TreasureManager>()) t->UpdateSpeed();
      }
      // "Food(Clone)": food comes with the drops work and re-reads the speed through its own behaviour.
    }
  }
  updateUnit = LandScrollSpeed();
}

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

void GameManager::OnSpeedCheck() {
  if (CharacterManager* hero = CharacterManager::Instance()) hero->SetSpeed(30, 4.285714f);
}

void GameManager::OffSpeedCheck() {
  if (CharacterManager* hero = CharacterManager::Instance()) hero->SetSpeed(15, 2.142857f);
}

void GameManager::SetSpeedCheck() {
  SceneObject* check = objMainUI ? objMainUI->FindChild("SpeedButton/Check") : nullptr;
  if (check && check->ActiveSelf())
    OnSpeedCheck();
  else
    OffSpeedCheck();
}

void GameManager::ActiveBuyPotion() {
  SetShown(objBuyPotion, true);
  gameState = GameState::PAUSE;
  GetEngine().GetTime().SetTimeScale(0);
}

void GameManager::AcceptBuyPotion() {
  gameState = GameState::PLAY;
  SetShown(objBuyPotion, false);
  if (SpendGem(2)) PickupPotion({0, 0, 0});
  GetEngine().GetTime().SetTimeScale(1);
}

void GameManager::CancelBuyPotion() {
  gameState = GameState::PLAY;
  SetShown(objBuyPotion, false);
  GetEngine().GetTime().SetTimeScale(1);
}

void GameManager::EnablePlauButton() { SetShown(objGoButton, true); }
void GameManager::DisablePlayButton() { SetShown(objGoButton, false); }
void GameManager::EnableShopButton() {
  if (labelShop) SetShown(labelShop->Object().Parent(), true);
}
void GameManager::DisableShopButton() {
  if (labelShop) SetShown(labelShop->Object().Parent(), false);
}

void GameManager::CloseGoAndShop() {
  if (objGoButton)
    if (auto* a = objGoButton->Get<Animator>(); a && a->HasClip("GoButton_Close")) a->Play("GoButton_Close");
  if (labelShop)
    if (SceneObject* shop = labelShop->Object().Parent())
      if (auto* a = shop->Get<Animator>(); a && a->HasClip("ShopButton_Close")) a->Play("ShopButton_Close");
  CallLater("HideGoAndShop", 0.5f);
}

void GameManager::HideGoAndShop() {
  DisablePlayButton();
  DisableShopButton();
}

void GameManager::Quit() { GetEngine().App().Quit(); }

void GameManager::ShowTamperNotice() {
  if (tamperNoticeShown_) return;
  tamperNoticeShown_ = true;
  log::Warning("a guarded value was changed outside the game; the game will close");
  if (SceneObject* notice = Object().OwnerScene().FindPath("UIRoot/TamperNotice")) notice->SetActive(true);
  // Real time: the notice must close the game even while it is paused.
  StartRoutine([](GameManager* self) -> Routine {
    co_await WaitRealSeconds(1.0);
    self->Quit();
  }(this));
}

// ---------------------------------------------------------------------------------------------------
// Pools

Routine GameManager::PushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  const Time& time = GetEngine().GetTime();
  const double end = time.RealTime() + waitSecond;
  while (time.RealTime() < end) co_await NextFrame();
  obj->SetActive(false);
  pool.push(obj);
}

void GameManager::ReleaseAfter(ScenePool& pool, SceneObject* obj, float waitSecond) {
  if (obj) StartRoutine(PushGO(pool, obj, waitSecond));
}

// ---------------------------------------------------------------------------------------------------
// Helpers

void GameManager::SetShown(SceneObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

bool GameManager::Shown(const SceneObject* obj) const { return obj && obj->ActiveInScene(); }

bool GameManager::AnimationPlaying(const SceneObject* obj) const {
  if (!obj) return false;
  const Animator* a = obj->Get<Animator>();
  return a && a->IsPlaying();
}

float GameManager::LandScrollSpeed() const {
  const LandManager* land = LandManager::Find();
  return land ? land->scrollSpeed : updateUnit;
}

// ---------------------------------------------------------------------------------------------------
// Work of later issues. Each is named for the operation it will be and does the least the rest of the
// controller relies on; the economy, drops, run end, effects, artifacts, tutorials, options, menus,
// advertising and sound fill them in.

void GameManager::ActiveAngel() {}
void GameManager::TypeOne() {}
void GameManager::TypeTwo() {}
void GameManager::SetLanguage() {}

void GameManager::Vibrate(float power, float time, bool bStroke) { feedback->Vibrate(power, time, bStroke); }
void GameManager::CancelVibration() { feedback->CancelVibration(); }
void GameManager::Shake(float t, float d) { feedback->Shake(t, d); }
void GameManager::TimeSlow(float time) { feedback->TimeSlow(time); }
Routine GameManager::BlinkEffect(SceneObject* obj, float waitTime, float term) {
  return feedback->BlinkEffect(obj, waitTime, term);
}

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

void GameManager::RequestRewardedAd() {}
void GameManager::SetUIforJoyPad() {}
void GameManager::LoadOption() {}
void GameManager::ApplySFXOption() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ApplySFXOption();
}
void GameManager::LoadFx() {
  if (FxManager* fx = FxManager::Instance()) {
    fx->objectPool = objectPool;
    fx->LoadFx();
  }
}
void GameManager::LoadArtifact() {}
void GameManager::InitArtifact() {}
void GameManager::LoadTutorialState() {
  // The flags are shared by all slots: 1 once that tutorial window or tip has been shown.
  tutorialStart = SecurePrefs::GetInt(keys::kTutorialStart, 0);
  tutorialCharacter = SecurePrefs::GetInt(keys::kTutorialCharacter, 0);
  tutorialItem = SecurePrefs::GetInt(keys::kTutorialItem, 0);
  tutorialTipAbility = SecurePrefs::GetInt(keys::kTutorialTipAbility, 0);
  tutorialTipPotion = SecurePrefs::GetInt(keys::kTutorialTipPotion, 0);
  tutorialTipAngel = SecurePrefs::GetInt(keys::kTutorialTipAngel, 0);
  tutorialTipAir = SecurePrefs::GetInt(keys::kTutorialTipAir, 0);
  tutorialTipChest = SecurePrefs::GetInt(keys::kTutorialTipChest, 0);
  tutorialTipTooltip = SecurePrefs::GetInt(keys::kTutorialTipTooltip, 0);
  tutorialTipShop = SecurePrefs::GetInt(keys::kTutorialTipShop, 0);
  tutorialTipDeco = SecurePrefs::GetInt(keys::kTutorialTipDeco, 0);
  tutorialTipCharge = SecurePrefs::GetInt(keys::kTutorialTipCharge, 0);
  tutorialTipSpecial = SecurePrefs::GetInt(keys::kTutorialTipSpecial, 0);
}
void GameManager::CharacterUpdate() {}
void GameManager::InitItemPanel() {}
void GameManager::ItemUpdate() {}
void GameManager::PotionUpdate() {}
void GameManager::SelectedItemUpdate(std::string_view) {}
void GameManager::LoadArtifactState() {}
void GameManager::CloseBannerAd() {}
void GameManager::ShowBannerAd() {}
void GameManager::ShowTitleInterstitialAd() {}
void GameManager::ShowPendingRewardMessage() {}
void GameManager::CheckTutorialViral() {}
void GameManager::CloseArtifactInven() {}
bool GameManager::IsArtifactWindowOpen() const { return false; }
bool GameManager::IsOptionOpen() const { return Shown(objOptionWindow); }
bool GameManager::WeatherOptionOn() const { return SecurePrefs::GetInt(keys::kOptionWeather, 1) == 1; }
int GameManager::ButtonOption() const { return SecurePrefs::GetInt(keys::kOptionButton, 1); }

void GameManager::CloseTip(SceneObject* tip) {
  // A closed tip hands the run back; the shop tip hands over to the shop.
  SetShown(tip, false);
  GetEngine().GetTime().SetTimeScale(1);
  if (tip == objTipShop) {
    gameState = GameState::GAMEOVER;
    OpenShop();
  } else {
    gameState = GameState::PLAY;
  }
}

void GameManager::SetButtonsReanchor(bool) {}
void GameManager::EnableMonster(int) {}
void GameManager::DisableUpButton(int) {}
void GameManager::UnlockMonster(int) {}

void GameManager::PlayEffectSound(std::string_view name, float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play_Effect_Sound(name, false, volume);
}
void GameManager::PlayBGM(std::string_view name, float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(name, volume);
}
void GameManager::StopBGM() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM();
}
void GameManager::PlayAmbient(std::string_view name, float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayAmbient(name, volume);
}
void GameManager::StopAmbient() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopAmbient();
}

}  // namespace pellmoor
