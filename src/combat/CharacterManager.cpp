#include "combat/CharacterManager.h"

#include <algorithm>
#include <cmath>

#include "combat/HeroControls.h"
#include "combat/MonsterManager.h"
#include "core/NameVariants.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Props.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "play/DecoManager.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/PlayWindows.h"
#include "play/LandManager.h"
#include "play/MapManager.h"
#include "play/PlayTutorials.h"

namespace pellmoor {

CharacterManager* CharacterManager::instance_ = nullptr;

namespace {

double Now() { return Engine::Current().GetTime().GameTime(); }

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
      .Op("InitEndlessMode", &CharacterManager::InitEndlessMode)
      .Op("SkillAttack2", &CharacterManager::SkillAttack2)
      .Op("SkillAttack3", &CharacterManager::SkillAttack3)
      .Op("ClickSkill", &CharacterManager::ClickSkill)
      .Op("ClickWSkill", &CharacterManager::SkillAttack2)
      .Op("ClickHPPotion", &CharacterManager::ClickHPPotion)
      .Op("ClickManaPotion", &CharacterManager::ClickManaPotion)
      .Op("AttackMonsterAir", &CharacterManager::AttackMonsterAir)
      .Op("OnAutoAttack", &CharacterManager::OnAutoAttack)
      .Op("OffAutoAttack", &CharacterManager::OffAutoAttack)
      .Op("OnPowerEffect", &CharacterManager::OnPowerEffect)
      .Op("OffPowerEffect", &CharacterManager::OffPowerEffect)
      .Op("OnSpeedEffect", &CharacterManager::OnSpeedEffect)
      .Op("OffSpeedEffect", &CharacterManager::OffSpeedEffect)
      .Op("OnRunEffect", &CharacterManager::OnRunEffect)
      .Op("OffRunEffect", &CharacterManager::OffRunEffect)
      .Op("UseSpecialItem5", &CharacterManager::UseSpecialItem5)
      .Op("PlaySfxOffProtect", &CharacterManager::PlaySfxOffProtect)
      .Op("ActiveProtect", &CharacterManager::ActiveProtect)
      .Op("DisableProtect", &CharacterManager::DisableProtect)
      .Op("GameOverDataProcess", &CharacterManager::GameOverDataProcess)
      .Op("GameOverBgm", &CharacterManager::GameOverBgm)
      .Op("ActiveDialogue", &CharacterManager::ActiveDialogue)
      .Op("DeactiveDialogue", &CharacterManager::DeactiveDialogue)
      .Op("ExtraSkill", &CharacterManager::ExtraSkill)
      .Op("HideKillLabel", &CharacterManager::HideKillLabel)
      .Op("UpStr", &CharacterManager::UpStr)
      .Op("UpDex", &CharacterManager::UpDex)
      .Op("UpInt", &CharacterManager::UpInt)
      .Op("UpEnd", &CharacterManager::UpEnd)
      .Op("Init", &CharacterManager::Init)
      .Op("UpdateHpBar", &CharacterManager::UpdateHpBar)
      .Op("UpdateMpBar", &CharacterManager::UpdateMpBar);
}

CharacterManager::~CharacterManager() {
  if (instance_ == this) instance_ = nullptr;
}

void CharacterManager::Configure(const Props& props) {
  CheckPropertyKeys(props, {"charState",       "objMiniHpBar",
                            "objWeapon",       "objShield",
                            "objShieldEffect", "objReviveEffect",
                            "objRunEffect",    "hpBar",
                            "miniHpBar",       "mpBar",
                            "valueHP",         "valueMP",
                            "gemLabel",        "keyLabel",
                            "hpPotionLabel",   "manaPotionLabel",
                            "aniSpeed",        "objCoolTime",
                            "objChargeEffect", "objPowerEffect",
                            "objSpeedEffect",  "objCharacterDialogue",
                            "mpCost"});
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
  if (props.Has("objCoolTime")) objCoolTime = props.Object("objCoolTime");
  if (props.Has("objChargeEffect")) objChargeEffect = props.Object("objChargeEffect");
  if (props.Has("objPowerEffect")) objPowerEffect = props.Object("objPowerEffect");
  if (props.Has("objSpeedEffect")) objSpeedEffect = props.Object("objSpeedEffect");
  if (props.Has("objCharacterDialogue")) objCharacterDialogue = props.Object("objCharacterDialogue");
  mpCost = props.Int("mpCost", mpCost);
}

// --- Set-up ------------------------------------------------------------------------------------------

void CharacterManager::OnCreate() {
  instance_ = this;
  // The controller's creation (which reads the slot's hero) runs before this one.
  const int slot = SecurePrefs::GetInt(prefkeys::kSlotPos, 0);
  saveTempString = prefkeys::SlotPrefix(slot);
  animator_ = Object().Get<Animator>();
  // The fight figures cover the whole run: what earlier scenes of it (retries, next stages) counted is
  // kept in the report's own values when the hero goes.
  GetEngine().Report().AddProvider(this, [this](nlohmann::json& out) {
    const nlohmann::json& before = GetEngine().Report().Values();
    out["hero_hp"] = curHp.Get();
    out["hero_hp_max"] = hpMax.Get();
    out["damage_dealt"] = before.value("damage_dealt", 0LL) + damageDealt;
    out["damage_taken"] = before.value("damage_taken", 0LL) + damageTaken;
    out["deaths"] = before.value("deaths", 0) + deaths;
    out["kills"] = before.value("kills", 0) + kills;
    const GameManager* g = GameManager::Instance();
    out["max_kill_chain"] = std::max(before.value("max_kill_chain", 0), g ? g->GetMaxKill() : 0);
  });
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
  // The controller's loading of the run may have set the hero up already; if not, a fresh hero.
  if (!loaded_) {
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->isEndlessMode)
      InitEndlessMode();
    else
      ApplyData(0);
  }
  UpdateHpBar();
  UpdateMpBar();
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
  RunReport& report = GetEngine().Report();
  nlohmann::json& values = report.Values();
  const nlohmann::json now = report.Build();
  for (const char* key : {"damage_dealt", "damage_taken", "deaths", "kills", "max_kill_chain"})
    if (now.contains(key)) values[key] = now[key];
  report.RemoveProviders(this);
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
  // The portrait beside the bars shows the same hero.
  const GameManager* gm = GameManager::Instance();
  if (SceneObject* face = gm && gm->objMainUI ? gm->objMainUI->FindChild("Status/Portrait/Face") : nullptr)
    if (auto* picture = face->Get<PictureWidget>(); picture && aniTexture[0])
      picture->SetPictureId(aniTexture[0]);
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
  if (gm && gm->windows->objShop && gm->windows->objShop->ActiveInScene()) return;
  if (charState == CharState::READY) AnimateIdle(step);
  if (isAutoAttack && charState == CharState::MOVE) AutoAttack();
}

void CharacterManager::AutoAttack() {
  const GameManager* gm = GameManager::Instance();
  const double now = Now();
  if (!gm || gm->selectedChar != 2) {
    if (now - swordTime > 0.5 && IsSwordDistance()) SkillAttack3();
  } else if (now - fireballTime > 0.3 && IsFireballDistance()) {
    SkillAttack2();
  }
}

void CharacterManager::OnTrigger(SceneObject& other) {
  if (!other.CompareTag("breath")) return;  // monsters and projectiles apply their own hits
  const GameManager* gm = GameManager::Instance();
  constexpr int kRedDragon = 12;
  Hitted(gm && gm->iBossType == kRedDragon ? 3500 : 2000, false, 0);
}

// --- Helpers -----------------------------------------------------------------------------------------

void CharacterManager::PlaySound(std::string_view name, float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play_Effect_Sound(name, false, volume);
}

SceneObject* CharacterManager::PlayFx(std::string_view name, Vec3 world, float seconds, float z) {
  FxManager* fx = FxManager::Instance();
  SceneObject* e = fx ? fx->PlayFor(name, world, seconds) : nullptr;
  if (e) {
    const Vec3 p = e->LocalPosition();
    e->SetLocalPosition({p.x, p.y, z});
  }
  return e;
}

// Attacks wait while the shop, the pause or a rest is up.
bool CharacterManager::CanAttack() const {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return true;
  return gm->gameState != GameState::SHOP && gm->gameState != GameState::PAUSE &&
         gm->gameState != GameState::BREAKTIME;
}

void CharacterManager::SetSkillButton(bool enabled) {
  if (!objCoolTime) return;
  if (Button* b = objCoolTime->Get<Button>()) b->SetIsEnabled(enabled);
}

// --- Attributes ----------------------------------------------------------------------------------------

HeroAttributes CharacterManager::Attributes() const {
  HeroAttributes a;
  a.str = str.Get();
  a.dex = dex.Get();
  a.intel = intel.Get();
  a.end = end.Get();
  a.normalAtk = normalAtk;
  a.skillAtk = skillAtk;
  a.curHp = curHp.Get();
  a.hpMax = hpMax.Get();
  a.curMp = curMp.Get();
  a.mpMax = mpMax.Get();
  a.rateCritical = rateCritical;
  return a;
}

void CharacterManager::ApplyData(int temp) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->charArray.empty()) return;
  HeroAttributes a = Attributes();
  a.ApplyData(temp, gm->charArray, options, ability, gm->run.noRebirth, gm->isEndlessMode);
  normalAtk = a.normalAtk;
  skillAtk = a.skillAtk;
  hpMax.Set(a.hpMax);
  mpMax.Set(a.mpMax);
  curHp.Set(a.curHp);
  curMp.Set(a.curMp);
  rateCritical = a.rateCritical;
  loaded_ = true;
  if (!IsDead()) {
    UpdateHpBar();
    UpdateMpBar();
  }
}

namespace {
const ITEM& Item(const GameManager* gm, int id) {
  static const ITEM kNone{};
  return gm ? FindItemRef(gm->itemArray, id) : kNone;
}
}  // namespace

void CharacterManager::Up(Attribute a) {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->charArray.empty()) return;
  HeroAttributes attrs = Attributes();
  const UpResult r = attrs.Up(a, gm->charArray, gemCount.Get(), options, ability, gm->isEndlessMode);
  if (r.outcome == UpOutcome::MAX_LEVEL) return;
  // The gems go through the controller, which shows the refusal when they are too few.
  if (!gm->SpendGem(r.price) || !r.Bought()) return;
  str.Set(attrs.str);
  dex.Set(attrs.dex);
  intel.Set(attrs.intel);
  end.Set(attrs.end);
  normalAtk = attrs.normalAtk;
  skillAtk = attrs.skillAtk;
  rateCritical = attrs.rateCritical;
  hpMax.Set(attrs.hpMax);
  curHp.Set(attrs.curHp);
  SaveCharacter(r.saveKey, r.level);
  UpdateHpBar();
  PlaySound(kUpSound);
}

void CharacterManager::Init() {
  str.Set(0);
  dex.Set(0);
  intel.Set(0);
  end.Set(0);
}

int CharacterManager::GetNormalAtk() { return Attributes().GetNormalAtk(GetEngine().GetRandom()); }

void CharacterManager::SetHPPotion(int n) {
  hpPotionCount.Set(n);
  UpdateCounterLabels();
}

void CharacterManager::SetManaPotion(int n) {
  manaPotionCount.Set(n);
  UpdateCounterLabels();
}

void CharacterManager::BuyHPPotion(std::int64_t price) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SpendMoney(price)) return;
  PlaySound("sfx_se_ui_spend_money_01");
  AddHPPotion(1);
}

void CharacterManager::BuyManaPotion(std::int64_t price) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->SpendMoney(price)) return;
  PlaySound("sfx_se_ui_spend_money_01");
  AddManaPotion(1);
}

int CharacterManager::GetMinNoramlAtk() const {
  return Attributes().GetMinNoramlAtk(Item(GameManager::Instance(), weaponID), ability, IsPowerBoost());
}

int CharacterManager::GetMaxNormalAtk() const {
  return Attributes().GetMaxNormalAtk(Item(GameManager::Instance(), weaponID), ability, IsPowerBoost());
}

int CharacterManager::GetDef() const {
  const GameManager* gm = GameManager::Instance();
  return pellmoor::GetDef(Item(gm, armorID), Item(gm, helmetID), Item(gm, pantsID), Item(gm, shoesID),
                          Item(gm, shieldID), ability, IsPowerBoost());
}

HeroStrike CharacterManager::Strike() const {
  const GameManager* gm = GameManager::Instance();
  return MakeHeroStrike(Attributes(), Item(gm, weaponID), options, ability, IsPowerBoost(),
                        gm && gm->isEndlessMode, IsDead());
}

void CharacterManager::AddCurHP(int value) { curHp.Set(std::max(0, curHp.Get() + value)); }

void CharacterManager::UpdateHpBar() {
  const int cur = curHp.Get(), max = hpMax.Get();
  const float fill = BarFill(cur, max);
  if (hpBar) hpBar->SetFillAmount(fill);
  if (miniHpBar) miniHpBar->SetFillAmount(fill);
  if (valueHP) valueHP->SetText(std::to_string(cur) + "/" + std::to_string(max));
}

void CharacterManager::UpdateMpBar() {
  const int cur = curMp.Get(), max = mpMax.Get();
  if (mpBar) mpBar->SetFillAmount(BarFill(cur, max));
  if (valueMP) valueMP->SetText(std::to_string(cur) + "/" + std::to_string(max));
}

// --- Attacks -------------------------------------------------------------------------------------------

void CharacterManager::SkillAttack3() {
  ++attackRequests;
  if (charState != CharState::MOVE || !CanAttack() || Now() - swordTime <= 0.3) return;
  Random& rnd = GetEngine().GetRandom();
  static constexpr std::string_view kSwingEffectPrefix = "effect05_0";
  static const NameVariants kSwings(kSwingEffectPrefix, 1, 3);
  const std::string& name = kSwings[rnd.Range(1, 4)];
  if (SceneObject* slash = PlayFx(name, Object().Position(), 0.2f)) {
    const Vec3 p = slash->LocalPosition();
    slash->SetLocalPosition({-130, p.y, -5});
  }
  static constexpr std::string_view kSwordSoundPrefix = "sfx_se_sword_0";
  static const NameVariants kSwordSounds(kSwordSoundPrefix, 1, 3);
  PlaySound(kSwordSounds[rnd.Range(1, 4)]);
  swordTime = static_cast<float>(Now());
}

void CharacterManager::SkillAttack2() {
  ++attackRequests;
  if (charState != CharState::MOVE || !CanAttack() || Now() - fireballTime <= 0.1) return;
  fireballTime = static_cast<float>(Now());
  if (HeroControls* controls = HeroControls::Instance()) controls->PickupFireball();
  static constexpr std::string_view kFireballSoundPrefix = "sfx_se_fireball_0";
  static const NameVariants kFireballSounds(kFireballSoundPrefix, 1, 3);
  PlaySound(kFireballSounds[GetEngine().GetRandom().Range(1, 4)]);
}

void CharacterManager::PowerAttack(int type) {
  if (type == 1) {
    if (SceneObject* blade = PlayFx("effect07", Object().Position(), 0.6f)) {
      if (RigidBody* rb = blade->Get<RigidBody>()) {
        rb->velocity = {0, 0};
        rb->AddForce({300, 0});
      }
    }
    PlaySound("sfx_se_charge_sword");
  } else {
    if (SceneObject* laser = PlayFx("effect08", Object().Position(), 0.6f)) {
      const Vec3 p = laser->LocalPosition();
      laser->SetLocalPosition({-130, p.y, -5});
    }
    PlaySound("sfx_se_laser");
  }
}

void CharacterManager::OnChargeEffect() {
  if (IsDead()) return;
  if (objChargeEffect) objChargeEffect->SetActive(true);
  if (SoundManager* sound = SoundManager::Instance())
    sound->Play_Effect_Sound("sfx_se_charge_ready", true, 0.65f);
  if (GameManager* gm = GameManager::Instance()) gm->Vibrate(0.2f, 0.1f, false);
}

void CharacterManager::OffChargeEffect() {
  if (!Shown(objChargeEffect)) return;
  objChargeEffect->SetActive(false);
  if (SoundManager* sound = SoundManager::Instance()) sound->StopLoopEffect();
}

void CharacterManager::SkillAttack(int type) {
  ++attackRequests;
  if (IsDead() || !CanAttack()) return;
  GameManager* gm = GameManager::Instance();
  // A copy: hits below may send monsters back to their pool and later queries replace the list.
  const std::vector<SceneObject*> found = GetSkillTargetMonster();
  if (found.empty()) {
    if (type == 0 && gm) gm->PickupMessage("NoEnemy", Object().LocalPosition(), 0, 1);
    return;
  }
  if (type == 0 && !UsedMana()) return;
  if (gm) {
    gm->Vibrate(1, 0.1f, true);
    gm->Shake(0.2f, 0.02f);
  }
  PlayFx("FX_Lightning", found.front()->Position(), 1.1f);
  for (SceneObject* o : found) {
    if (!o->ActiveInScene()) continue;
    if (o->Name() == "Monster(Clone)") {
      if (auto* m = o->Get<MonsterManager>()) m->Hitted(type == 0 ? 1 : 4);
    } else if (o->Name() == "Deco(Clone)") {
      if (auto* d = o->Get<DecoManager>()) d->DropCoin(0);
    }
  }
  static constexpr std::string_view kSkillSoundPrefix = "sfx_se_skill_effect_0";
  static const NameVariants kSkillSounds(kSkillSoundPrefix, 1, 2);
  PlaySound(kSkillSounds[GetEngine().GetRandom().Range(1, 3)]);
}

bool CharacterManager::UsedMana() {
  const int mp = curMp.Get();
  if (mp - mpCost < 0) return false;
  curMp.Set(mp - mpCost);
  if (curMp.Get() < mpCost) SetSkillButton(false);
  UpdateMpBar();
  if (!isManaCharge) StartRoutine(ManaCharge());
  return true;
}

Routine CharacterManager::ManaCharge() {
  isManaCharge = true;
  const float interval = static_cast<float>((100 - ability.manaRecoverRate) * 0.1 * 0.01);
  for (;;) {
    co_await WaitSeconds(interval);
    const int mp = curMp.Get();
    if (mp + 1 > mpMax.Get()) {
      curMp.Set(mpMax.Get());
      isManaCharge = false;
      SetSkillButton(true);
      UpdateMpBar();
      co_return;
    }
    if (charState == CharState::MOVE) {
      curMp.Set(mp + 1);
      if (mp + 1 >= mpCost) SetSkillButton(true);
      UpdateMpBar();
    }
  }
}

void CharacterManager::AttackMonsterAir() {
  const GameManager* gm = GameManager::Instance();
  if (IsDead() || (gm && (gm->gameState == GameState::SHOP || gm->gameState == GameState::PAUSE))) return;
  const std::vector<SceneObject*> found = GetAirTargetMonster();
  if (found.empty()) return;
  if (auto* m = found.front()->Get<MonsterManager>()) m->Hitted(2);
  if (GameManager* g = GameManager::Instance()) g->Vibrate(0.5f, 0.1f, true);
}

void CharacterManager::ExplosionAttack(SceneObject* obj) {
  const GameManager* gm = GameManager::Instance();
  if (!obj || IsDead() || (gm && (gm->gameState == GameState::SHOP || gm->gameState == GameState::PAUSE)))
    return;
  const std::vector<SceneObject*> found = GetExplosionTargetMonster(obj);
  for (SceneObject* o : found) {
    if (!o->ActiveInScene()) continue;
    if (o->Name() == "Monster(Clone)") {
      if (auto* m = o->Get<MonsterManager>()) m->Hitted(3);
    } else if (auto* d = o->Get<DecoManager>()) {
      d->DropCoin(0);
    }
  }
}

namespace {

float Distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// What the target queries walk: the live monsters and decorations of the stage pool.
template <typename F>
void ForEachTarget(F&& f) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->stagePool) return;
  for (SceneObject* o : gm->stagePool->Children()) {
    if (!o->ActiveInScene()) continue;
    if (o->Name() == "Monster(Clone)") {
      if (auto* m = o->Get<MonsterManager>(); m && !m->IsReleasing()) f(o, m);
    } else if (o->Name() == "Deco(Clone)") {
      f(o, static_cast<MonsterManager*>(nullptr));
    }
  }
}

bool InSkillReach(const SceneObject* o, const MonsterManager* m) {
  return o->LocalPosition().x < (m->BossType != 0 ? 700 : 630);
}

}  // namespace

std::vector<SceneObject*>& CharacterManager::GetSkillTargetMonster() {
  targets.clear();
  SceneObject* anchor = nullptr;
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if (m && (!anchor || o->LocalPosition().x < anchor->LocalPosition().x)) anchor = o;
  });
  if (!anchor) return targets;
  const Vec3 a = anchor->LocalPosition();
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if (Distance(o->LocalPosition(), a) >= 100) return;
    if (!m || (m->GetState() != MonState::DEAD && InSkillReach(o, m))) targets.push_back(o);
  });
  return targets;
}

std::vector<SceneObject*>& CharacterManager::GetExplosionTargetMonster(const SceneObject* obj) {
  targets.clear();
  if (!obj) return targets;
  const Vec3 a = obj->LocalPosition();
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    const float d = Distance(o->LocalPosition(), a);
    if (d >= 100) return;
    if (!m || (m->GetState() != MonState::DEAD && o->LocalPosition().x < 630 && d != 0)) targets.push_back(o);
  });
  return targets;
}

std::vector<SceneObject*>& CharacterManager::GetAirTargetMonster() {
  targets.clear();
  SceneObject* best = nullptr;
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if (!m || m->GetState() != MonState::AIR || o->LocalPosition().x >= 630) return;
    if (!best || o->LocalPosition().x < best->LocalPosition().x) best = o;
  });
  if (best) targets.push_back(best);
  return targets;
}

bool CharacterManager::IsSwordDistance() const {
  bool any = false;
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if ((!m || m->GetState() != MonState::DEAD) && o->LocalPosition().x < 0) any = true;
  });
  return any;
}

bool CharacterManager::IsFireballDistance() const {
  bool any = false;
  ForEachTarget([&](SceneObject* o, MonsterManager* m) {
    if ((!m || m->GetState() != MonState::DEAD) && o->LocalPosition().x < 560) any = true;
  });
  return any;
}

// --- Boosts --------------------------------------------------------------------------------------------

void CharacterManager::ScheduleBoostEnd(const char* endOp) {
  CallLater("PlaySfxOffProtect", 4);
  CancelCall(endOp);
  CallLater(endOp, 5);
}

void CharacterManager::OnPowerEffect() {
  if (IsDead()) return;
  if (Shown(objPowerEffect)) {
    CancelCall("PlaySfxOffProtect");
    CancelCall("OffPowerEffect");
  } else {
    PlaySound("sfx_se_powerup");
  }
  if (objPowerEffect) objPowerEffect->SetActive(true);
  ScheduleBoostEnd("OffPowerEffect");
}

void CharacterManager::OffPowerEffect() {
  if (objPowerEffect) objPowerEffect->SetActive(false);
}

void CharacterManager::OnSpeedEffect() {
  if (Shown(objSpeedEffect)) {
    CancelCall("PlaySfxOffProtect");
    CancelCall("OffSpeedEffect");
  } else {
    PlaySound("sfx_se_speedup");
  }
  if (objSpeedEffect) objSpeedEffect->SetActive(true);
  ScheduleBoostEnd("OffSpeedEffect");
}

void CharacterManager::OffSpeedEffect() {
  if (objSpeedEffect) objSpeedEffect->SetActive(false);
}

void CharacterManager::OnRunEffect() {
  if (Shown(objRunEffect)) OffRunEffect();
  PlaySound("sfx_se_run");
  if (objRunEffect) objRunEffect->SetActive(true);
  ScheduleBoostEnd("OffRunEffect");
  SetSpeed(kSpeedRun, Ratio(kSpeedRun));
}

void CharacterManager::OffRunEffect() {
  if (objRunEffect) objRunEffect->SetActive(false);
  SetSpeedCheck();
}

void CharacterManager::UseSpecialItem5() {
  HealHP(100, false);
  HealMana(100, false);
  PlayFx("effect02", Object().Position(), 2.1f);
  PlaySound("sfx_se_recover_all");
}

void CharacterManager::HideKillLabel() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->killLabel) gm->killLabel->Object().SetActive(false);
}

void CharacterManager::PlaySfxOffProtect() { PlaySound("sfx_se_offprotect_01"); }

// --- Damage, protection and death ----------------------------------------------------------------------

void CharacterManager::Hitted(int monAtk, bool bReturn, int type) {
  if (IsDead()) return;
  HeroTarget target;
  target.def = GetDef();
  target.helmetOption2 = options.helmetOption2;
  target.shoesOption2 = options.shoesOption2;
  target.curHp = curHp.Get();
  target.shieldShown = Shown(objShieldEffect);
  target.runBoost = IsRunBoost();
  Random& rnd = GetEngine().GetRandom();
  const HeroHit hit = HeroHitted(monAtk, type, target, rnd);
  if (hit.ignored) return;
  PlayFx(kHeroHitEffect, Object().Position(), 0.6f);
  static const NameVariants kHitSounds(kHitSoundPrefix, 1, 3);
  PlaySound(kHitSounds[rnd.Range(1, 4)]);
  GameManager* gm = GameManager::Instance();
  if (gm) gm->PickupDamage(hit.damage, &Object(), false, bReturn);
  AddCurHP(-hit.hpLoss);
  damageTaken += hit.hpLoss;
  SaveCharacter(prefkeys::slot::kCurHp, curHp.Get());
  if (objMiniHpBar) objMiniHpBar->SetActive(true);
  displayTime = static_cast<float>(Now());
  UpdateHpBar();
  if (curHp.Get() <= 0) DeathProcess();
}

void CharacterManager::ActiveProtect() {
  if (Shown(objShieldEffect)) {
    CancelCall("PlaySfxOffProtect");
    CancelCall("DisableProtect");
  } else {
    PlaySound("sfx_se_protect_01");
  }
  if (objShieldEffect) objShieldEffect->SetActive(true);
  CallLater("PlaySfxOffProtect", 4);
  CallLater("DisableProtect", 5);
}

void CharacterManager::DisableProtect() {
  if (objShieldEffect) objShieldEffect->SetActive(false);
}

void CharacterManager::DeathProcess() {
  if (IsDead()) return;
  charState = CharState::DEAD;
  ++deaths;
  GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::SHOP) gm->windows->CloseShop();
  if (gm) gm->bPlayerDeath = true;
  OffChargeEffect();
  if (objMiniHpBar) objMiniHpBar->SetActive(false);
  CheckState();
  CallLater("GameOverDataProcess", 1.5f);
  if (SoundManager* sound = SoundManager::Instance()) sound->StopBGM();
  CallLater("GameOverBgm", 3);
  PlaySound("sfx_se_pc_dead_effect_01");
}

void CharacterManager::GameOverDataProcess() {
  if (GameManager* gm = GameManager::Instance()) {
    gm->AddDeath();
    gm->GameOverSetData();
  }
}

void CharacterManager::GameOverBgm() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM("sfx_bgm_gameover", 0.35f);
}

void CharacterManager::ActiveDialogue() {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->tutorials || gm->tutorials->tutorialStart == 0 || !objCharacterDialogue) return;
  gm->DisplayRetryCount();
  objCharacterDialogue->SetActive(true);
  if (SceneObject* text = objCharacterDialogue->FindChild("text"))
    if (Label* label = text->Get<Label>()) label->SetText(gm->PickupDialogue());
  CallLater("DeactiveDialogue", 4);
}

void CharacterManager::DeactiveDialogue() {
  if (objCharacterDialogue) objCharacterDialogue->SetActive(false);
}

// --- Potions -------------------------------------------------------------------------------------------

void CharacterManager::ClickHPPotion() {
  GameManager* gm = GameManager::Instance();
  if (IsDead() || !CanAttack()) return;
  if (curHp.Get() >= hpMax.Get()) {
    if (gm) gm->PickupMessage("FullHP", Object().LocalPosition(), 0, 1);
    return;
  }
  if (hpPotionCount.Get() < 1) return;
  AddHPPotion(-1);
  if (gm && curHp.Get() <= hpMax.Get() / 10) gm->AddScore(1000, Object().LocalPosition());
  Random& rnd = GetEngine().GetRandom();
  HealHP(ability.chanceHPPotionRecover > 0 && IsChance(rnd, ability.chanceHPPotionRecover) ? 100 : 50, true);
}

void CharacterManager::ClickManaPotion() {
  GameManager* gm = GameManager::Instance();
  if (IsDead() || !CanAttack()) return;
  if (curMp.Get() >= mpMax.Get()) {
    if (gm) gm->PickupMessage("FullMP", Object().LocalPosition(), 0, 1);
    return;
  }
  if (manaPotionCount.Get() < 1) return;
  AddManaPotion(-1);
  Random& rnd = GetEngine().GetRandom();
  HealMana(ability.chanceManaPotionRecover > 0 && IsChance(rnd, ability.chanceManaPotionRecover) ? 100 : 50,
           true);
}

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

void CharacterManager::HealHP(int rate, bool bFx) {
  const int max = hpMax.Get();
  curHp.Set(std::min(max, curHp.Get() + static_cast<int>(rate * max * 0.01)));
  UpdateHpBar();
  SaveCharacter(prefkeys::slot::kCurHp, curHp.Get());
  if (bFx) {
    PlayFx("FX_Heal", Object().Position(), 1.1f);
    PlaySound("sfx_se_use_potion_01");
  }
}

void CharacterManager::HealMana(int rate, bool bFx) {
  const int max = mpMax.Get();
  curMp.Set(std::min(max, curMp.Get() + static_cast<int>(rate * max * 0.01)));
  if (curMp.Get() >= mpCost) SetSkillButton(true);
  UpdateMpBar();
  if (bFx) {
    PlayFx("FX_Heal", Object().Position(), 1.1f);
    PlaySound("sfx_se_use_potion_01");
  }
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
  ApplyData(0);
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
  SetGem(settings::kPaidEdition ? 5 : 0);
  hpPotionCount.Set(1);
  manaPotionCount.Set(1);
  ApplyData(0);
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
  ApplyData(0);
  maxLevel = 20;
  UpdateCounterLabels();
}

}  // namespace pellmoor
