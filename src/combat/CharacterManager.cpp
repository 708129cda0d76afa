#include "combat/CharacterManager.h"

#include <algorithm>

#include "frontend/PrefKeys.h"
#include "frontend/SecurePrefs.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/LandManager.h"
#include "play/MapManager.h"

namespace pellmoor {

CharacterManager* CharacterManager::instance_ = nullptr;

namespace {

double Now() { return Engine::Current().GetTime().GameTime(); }

bool Shown(const SceneObject* o) { return o && o->ActiveSelf(); }

// The hero's picture: a quad on the object, or on a child turned back upright (its shadow is a sprite).
Drawable* FindBody(SceneObject& o) { return o.GetInChildren<QuadRenderer>(true); }

}  // namespace

void CharacterManager::Describe(TypeBuilder<CharacterManager>& b) {
  b.Op("Move", &CharacterManager::Move)
      .Op("Stop", &CharacterManager::Stop)
      .Op("CheckState", &CharacterManager::CheckState)
      .Op("ClickGoStop", &CharacterManager::ClickGoStop)
      .Op("OnPressGo", &CharacterManager::OnPressGo)
      .Op("OnReleaseGo", &CharacterManager::OnReleaseGo)
      .Op("ClickSpeed1x", &CharacterManager::ClickSpeed1x)
      .Op("ClickSpeed2x", &CharacterManager::ClickSpeed2x)
      .Op("ClickSpeed3x", &CharacterManager::ClickSpeed3x)
      .Op("SetSpeedCheck", &CharacterManager::SetSpeedCheck)
      .Op("ReviveAnimation", &CharacterManager::ReviveAnimation)
      .Op("OnReviveEffect", &CharacterManager::OnReviveEffect)
      .Op("PlayJumpEffect", &CharacterManager::PlayJumpEffect)
      .Op("ActiveTutorialStart", &CharacterManager::ActiveTutorialStart)
      .Op("LoadData", &CharacterManager::LoadData)
      .Op("SaveCharacterAll", &CharacterManager::SaveCharacterAll)
      .Op("ItemInit", &CharacterManager::ItemInit)
      .Op("InitEndlessMode", &CharacterManager::InitEndlessMode);
}

CharacterManager::~CharacterManager() {
  if (instance_ == this) instance_ = nullptr;
}

void CharacterManager::Configure(const Props& props) {
  CheckPropertyKeys(
      props, {"charState", "objMiniHpBar", "objWeapon", "objShield", "objShieldEffect", "objReviveEffect",
              "objRunEffect", "hpBar", "miniHpBar", "mpBar", "valueHP", "valueMP", "gemLabel", "keyLabel",
              "hpPotionLabel", "manaPotionLabel", "aniSpeed"});
  if (props.Has("charState")) charState = static_cast<CharState>(std::clamp(props.Int("charState"), 0, 4));
  if (props.Has("objMiniHpBar")) objMiniHpBar = props.Object("objMiniHpBar");
  if (props.Has("objWeapon")) objWeapon = props.Object("objWeapon");
  if (props.Has("objShield")) objShield = props.Object("objShield");
  if (props.Has("objShieldEffect")) objShieldEffect = props.Object("objShieldEffect");
  if (props.Has("objReviveEffect")) objReviveEffect = props.Object("objReviveEffect");
  if (props.Has("objRunEffect")) objRunEffect = props.Object("objRunEffect");
  if (props.Has("hpBar")) hpBar = props.Get<Sprite>("hpBar");
  if (props.Has("miniHpBar")) miniHpBar = props.Get<Sprite>("miniHpBar");
  if (props.Has("mpBar")) mpBar = props.Get<Sprite>("mpBar");
  if (props.Has("valueHP")) valueHP = props.Get<Label>("valueHP");
  if (props.Has("valueMP")) valueMP = props.Get<Label>("valueMP");
  if (props.Has("gemLabel")) gemLabel = props.Get<Label>("gemLabel");
  if (props.Has("keyLabel")) keyLabel = props.Get<Label>("keyLabel");
  if (props.Has("hpPotionLabel")) hpPotionLabel = props.Get<Label>("hpPotionLabel");
  if (props.Has("manaPotionLabel")) manaPotionLabel = props.Get<Label>("manaPotionLabel");
  aniSpeed = props.Float("aniSpeed", aniSpeed);
}

// --- Set-up ------------------------------------------------------------------------------------------

void CharacterManager::OnCreate() {
  instance_ = this;
  // The controller's creation (which reads the slot's hero) runs before this one.
  const int slot = SecurePrefs::GetInt(prefkeys::kSlotPos, 0);
  saveTempString = prefkeys::SlotPrefix(slot);
  animator_ = Object().Get<Animator>();
  body_ = FindBody(Object());
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->selectedChar == 2) {
    // The Sorcerer starts with his own armour, helmet and staff.
    armorID = 3500;
    helmetID = 3520;
    weaponID = 3000;
  }
}

void CharacterManager::OnStart() {
  LoadCharacterResource();
  // Equipment identifiers are written at every start (new game or not) by the equipment work.
  def = GetDef();
  SetSpeedCheck();
  UpdateCounterLabels();
  fireballTime = static_cast<float>(Now());
  if (objShieldEffect) {
    objShieldEffect->SetActive(true);
    objShieldEffect->SetActive(false);
  }
}

void CharacterManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void CharacterManager::LoadCharacterResource() {
  const LocalDateTime t = Engine::Current().App().Now();
  bLunarEvent = t.year == 2015 && t.month == 2 && t.day >= 16 && t.day <= 23 && !(t.day == 16 && t.hour < 15);
  const int hero =
      SecurePrefs::GetInt(prefkeys::SlotKey(saveTempString, prefkeys::slot::kSelectCharacter), 1);
  std::string base = hero == 2 ? "Sorcerer_" : "Knight M_";
  if (bLunarEvent) base = "Lunar_" + base;
  Resources& res = Engine::Current().GetResources();
  aniTexture[0] = res.LoadPicture("texture/character/" + base + "1");
  aniTexture[1] = res.LoadPicture("texture/character/" + base + "2");
  if (body_ && aniTexture[0]) body_->SetPictureId(aniTexture[0]);
}

// --- State and movement ------------------------------------------------------------------------------

void CharacterManager::Move() {
  charState = CharState::MOVE;
  CheckState();
}

void CharacterManager::Stop() { charState = CharState::READY; }

void CharacterManager::CheckState() {
  GameManager* gm = GameManager::Instance();
  auto scroll = [gm](bool on) {
    if (gm) gm->bScroll = on;
  };
  switch (charState) {
    case CharState::READY:
      StopClip("hero_move");
      scroll(false);
      break;
    case CharState::MOVE:
      PlayClip("hero_move");
      scroll(true);
      break;
    case CharState::DEAD:
      StopClip("hero_move");
      scroll(false);
      if (animator_ && animator_->HasClip("hero_die")) {
        animator_->SetSpeed(1);
        animator_->Play("hero_die");
      }
      break;
    case CharState::RUN:
      StopClip("hero_move");
      scroll(true);
      break;
    case CharState::HIT:
      break;
  }
}

void CharacterManager::ClickGoStop() {
  const GameManager* gm = GameManager::Instance();
  if (gm && (gm->gameState == GameState::SHOP || gm->gameState == GameState::PAUSE)) return;
  if (charState == CharState::DEAD) return;
  if (charState == CharState::MOVE)
    charState = CharState::READY;  // the world keeps scrolling until someone stops it
  else if (charState == CharState::READY)
    Move();
}

void CharacterManager::OnPressGo() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::SHOP) return;
  if (charState == CharState::READY) Move();
}

void CharacterManager::SetSpeed(float x, float ratio) {
  if (LandManager* land = LandManager::Find()) land->scrollSpeed = x / 10;
  if (MapManager* maps = MapManager::Find()) maps->scrollSpeed = ratio * 0.1f;
  if (GameManager* gm = GameManager::Instance()) gm->UpdateSpeed();
}

void CharacterManager::ClickSpeed1x() {
  SetSpeed(kSpeed1x, Ratio(kSpeed1x));
  SecurePrefs::SetInt(prefkeys::kSpeed, 7);
  TintSpeedButtons(1);
}

void CharacterManager::ClickSpeed2x() {
  SetSpeed(kSpeed2x, Ratio(kSpeed2x));
  SecurePrefs::SetInt(prefkeys::kSpeed, 10);
  TintSpeedButtons(2);
}

void CharacterManager::ClickSpeed3x() {
  SetSpeed(kSpeed3x, Ratio(kSpeed3x));
  SecurePrefs::SetInt(prefkeys::kSpeed, 15);
  TintSpeedButtons(3);
}

void CharacterManager::TintSpeedButtons(int chosen) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->objMainUI) return;
  static constexpr const char* kButtons[3] = {"SpeedPanel/1xButton", "SpeedPanel/2xButton",
                                              "SpeedPanel/3xButton"};
  for (int i = 0; i < 3; ++i) {
    SceneObject* button = gm->objMainUI->FindChild(kButtons[i]);
    if (!button) continue;
    if (auto* widget = static_cast<Drawable*>(button->FindKind(Component::kDrawable)))
      widget->SetColor(i + 1 == chosen ? activeColor : disableColor);
  }
}

void CharacterManager::SetSpeedCheck() {
  const GameManager* gm = GameManager::Instance();
  SceneObject* check = gm && gm->objMainUI ? gm->objMainUI->FindChild("SpeedButton/Check") : nullptr;
  const float x = Shown(check) ? kSpeedFast : kSpeed3x;
  SetSpeed(x, Ratio(x));
}

void CharacterManager::ReviveAnimation() {
  if (!animator_ || !animator_->HasClip("hero_die")) return;
  animator_->SetSpeed(-1);
  animator_->Play("hero_die");
  animator_->SetNormalizedTime(1);
}

void CharacterManager::OnReviveEffect() {
  if (objReviveEffect) objReviveEffect->SetActive(true);
}

void CharacterManager::PlayJumpEffect() {
  FxManager* effects = FxManager::Instance();
  SceneObject* dust = effects ? effects->Play_Fx("FX_Jump", Object().Position()) : nullptr;
  if (!dust) return;
  // Just behind the hero's feet, on the ground line, in front of the world.
  const Vec3 p = dust->LocalPosition();
  dust->SetLocalPosition({p.x - 45, -183, -10});
  dust->SetLocalScale(sizeEffect);
  effects->ReleaseAfter("FX_Jump", dust, kJumpEffectSeconds);
}

void CharacterManager::ActiveTutorialStart() {
  // The start tutorial opens with the tutorials work when the controller's tutorialStart is 0.
}

void CharacterManager::PlayClip(const char* clip) {
  if (animator_ && animator_->HasClip(clip) && !animator_->IsPlaying(clip)) animator_->Play(clip);
}

void CharacterManager::StopClip(const char* clip) {
  if (animator_ && animator_->IsPlaying(clip)) animator_->Stop();
}

// --- Per frame ---------------------------------------------------------------------------------------

void CharacterManager::AnimateIdle(float step) {
  if (delayTime > 0) {
    delayTime -= step;
    return;
  }
  const int shown = aniKey;
  if (body_ && aniTexture[shown]) body_->SetPictureId(aniTexture[shown]);
  aniKey = aniKey + 1 > 1 ? 0 : aniKey + 1;
  delayTime = aniSpeed;
  // The weapon and the shield bob with the breathing frames.
  auto placeY = [](SceneObject* o, float y) {
    if (!o) return;
    Vec3 p = o->LocalPosition();
    p.y = y;
    o->SetLocalPosition(p);
  };
  placeY(objWeapon, shown == 0 ? 0.0f : -0.04f);
  placeY(objShield, shown == 0 ? 0.23f : 0.19f);
}

void CharacterManager::OnFrame(float step) {
  if (Shown(objMiniHpBar) && Now() - displayTime > kMiniHpBarSeconds) objMiniHpBar->SetActive(false);
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->objShop && gm->objShop->ActiveInScene()) return;
  if (charState == CharState::READY) AnimateIdle(step);
  if (isAutoAttack && charState == CharState::MOVE) AutoAttack();
}

void CharacterManager::AutoAttack() {
  const GameManager* gm = GameManager::Instance();
  const double now = Now();
  if (!gm || gm->selectedChar == 1) {
    if (now - swordTime > 0.5 && SwordInReach()) SkillAttack3();
  } else if (now - fireballTime > 0.3 && FireballInReach()) {
    SkillAttack2();
  }
}

void CharacterManager::OnTrigger(SceneObject& other) {
  if (!other.CompareTag("breath")) return;  // projectiles apply their own hits
  const GameManager* gm = GameManager::Instance();
  constexpr int kRedDragon = 12;
  Hitted(gm && gm->iBossType == kRedDragon ? 3500 : 2000, false, 0);
}

// --- Attacks: inert until the combat work --------------------------------------------------------------

void CharacterManager::SkillAttack(int) { ++attackRequests; }
void CharacterManager::SkillAttack2() { ++attackRequests; }
void CharacterManager::SkillAttack3() { ++attackRequests; }
void CharacterManager::Hitted(int, bool, int) {}
bool CharacterManager::SwordInReach() const { return false; }
bool CharacterManager::FireballInReach() const { return false; }

// --- Counters and saving: simple until the attributes work ---------------------------------------------

namespace {
bool SavesCounters() {
  const GameManager* gm = GameManager::Instance();
  return !gm || gm->gameState != GameState::GAMEOVER;
}
void SetLabel(Label* label, int value) {
  if (label) label->SetText(std::to_string(value));
}
}  // namespace

void CharacterManager::UpdateCounterLabels() {
  SetLabel(gemLabel, gemCount.Get());
  SetLabel(keyLabel, keyCount.Get());
  SetLabel(hpPotionLabel, hpPotionCount.Get());
  SetLabel(manaPotionLabel, manaPotionCount.Get());
}

void CharacterManager::SetGem(int n) {
  gemCount.Set(n);
  SetLabel(gemLabel, n);
}

void CharacterManager::AddGem(int n) {
  SetGem(gemCount.Get() + n);
  if (SavesCounters()) SaveCharacter(prefkeys::slot::kGem, gemCount.Get());
}

void CharacterManager::SetKey(int n) {
  keyCount.Set(n);
  SetLabel(keyLabel, n);
}

void CharacterManager::AddKey(int n) {
  SetKey(std::clamp(keyCount.Get() + n, 0, 999));
  if (SavesCounters()) SaveCharacter(prefkeys::slot::kKey, keyCount.Get());
}

void CharacterManager::AddHPPotion(int n) {
  hpPotionCount.Set(hpPotionCount.Get() + n);
  SetLabel(hpPotionLabel, hpPotionCount.Get());
  if (SavesCounters()) SaveCharacter(prefkeys::slot::kHpPotion, hpPotionCount.Get());
}

void CharacterManager::AddManaPotion(int n) {
  manaPotionCount.Set(manaPotionCount.Get() + n);
  SetLabel(manaPotionLabel, manaPotionCount.Get());
  if (SavesCounters()) SaveCharacter(prefkeys::slot::kManaPotion, manaPotionCount.Get());
}

void CharacterManager::HealHP(int rate, bool) {
  const int max = hpMax.Get();
  curHp.Set(std::min(max, curHp.Get() + static_cast<int>(rate * max * 0.01)));
}

void CharacterManager::HealMana(int rate, bool) {
  const int max = mpMax.Get();
  curMp.Set(std::min(max, curMp.Get() + static_cast<int>(rate * max * 0.01)));
}

void CharacterManager::SaveCharacter(std::string_view key, int value) {
  SecurePrefs::SetInt(prefkeys::SlotKey(saveTempString, key), value);
}

void CharacterManager::LoadData() {
  namespace s = prefkeys::slot;
  auto read = [this](std::string_view key, int fallback) {
    return SecurePrefs::GetInt(prefkeys::SlotKey(saveTempString, key), fallback);
  };
  str.Set(read(s::kStr, str.Get()));
  dex.Set(read(s::kDex, dex.Get()));
  intel.Set(read(s::kInt, intel.Get()));
  end.Set(read(s::kEnd, end.Get()));
  armorID = read(s::kArmor, armorID);
  helmetID = read(s::kHelmet, helmetID);
  pantsID = read(s::kPants, pantsID);
  glovesID = read(s::kGloves, glovesID);
  shieldID = read(s::kShield, shieldID);
  shoesID = read(s::kShoes, shoesID);
  weaponID = read(s::kWeapon, weaponID);
  curHp.Set(hpMax.Get());
  curMp.Set(mpMax.Get());
  gemCount.Set(read(s::kGem, gemCount.Get()));
  keyCount.Set(read(s::kKey, keyCount.Get()));
  hpPotionCount.Set(read(s::kHpPotion, hpPotionCount.Get()));
  manaPotionCount.Set(read(s::kManaPotion, manaPotionCount.Get()));
  UpdateCounterLabels();
  const std::string stateKey = prefkeys::SlotKey(saveTempString, s::kGameState);
  if (SecurePrefs::GetString(stateKey) == prefkeys::kGameStateNew)
    SecurePrefs::SetString(stateKey, prefkeys::kGameStateContinue);
}

void CharacterManager::SaveCharacterAll() {
  namespace s = prefkeys::slot;
  SaveCharacter(s::kStr, str.Get());
  SaveCharacter(s::kDex, dex.Get());
  SaveCharacter(s::kInt, intel.Get());
  SaveCharacter(s::kEnd, end.Get());
  SaveCharacter(s::kGem, gemCount.Get());
  SaveCharacter(s::kKey, keyCount.Get());
  SaveCharacter(s::kHpPotion, hpPotionCount.Get());
  SaveCharacter(s::kManaPotion, manaPotionCount.Get());
}

void CharacterManager::ItemInit() {
  const GameManager* gm = GameManager::Instance();
  const bool sorcerer = gm && gm->selectedChar == 2;
  armorID = sorcerer ? 3500 : 2500;
  helmetID = sorcerer ? 3520 : 2520;
  weaponID = sorcerer ? 3000 : 2000;
  pantsID = 2538;
  shieldID = 2558;
  shoesID = 2580;
  glovesID = 2591;
  str.Set(0);
  dex.Set(0);
  intel.Set(0);
  end.Set(0);
  SetKey(0);
  SetGem(0);
  hpPotionCount.Set(1);
  manaPotionCount.Set(1);
  curHp.Set(hpMax.Get());
  curMp.Set(mpMax.Get());
  UpdateCounterLabels();
}

void CharacterManager::InitEndlessMode() {
  const GameManager* gm = GameManager::Instance();
  const bool sorcerer = gm && gm->selectedChar == 2;
  armorID = sorcerer ? 3509 : 2509;
  helmetID = sorcerer ? 3527 : 2527;
  weaponID = sorcerer ? 3011 : 2011;
  shieldID = 2560;
  shoesID = 2580;
  glovesID = 2591;
  str.Set(10);
  dex.Set(10);
  intel.Set(10);
  end.Set(10);
  SetKey(0);
  SetGem(0);
  hpPotionCount.Set(3);
  manaPotionCount.Set(3);
  curHp.Set(hpMax.Get());
  curMp.Set(mpMax.Get());
  maxLevel = 20;
  UpdateCounterLabels();
}

}  // namespace pellmoor
