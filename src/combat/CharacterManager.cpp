/*
 * Sets up the hero of the play scene and carries the hero's state, speed, per-frame behaviour,
 * attributes and bars. OnCreate must run before OnStart, because it makes the slot prefix that the
 * save keys are built from; OnStart then builds a fresh hero unless ApplyData has already run.
 * Movement goes through charState: the click methods change it and CheckState turns it into clips
 * and world scrolling. Attribute work is done on a plain copy of sheet_, which is taken back once
 * the result stands. GameManager is looked up at each use and may be absent.
 */
#include "combat/CharacterManager.h"

#include <algorithm>

#include "combat/ProjectileLauncher.h"
#include "combat/TwoFrames.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "core/SoundManager.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "play/FxManager.h"
#include "play/GameManager.h"
#include "play/LandManager.h"
#include "play/MapManager.h"
#include "play/PlayTutorials.h"
#include "play/PlayWindows.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"
#include "play/RunLinks.h"

namespace pellmoor {

CharacterManager* CharacterManager::instance_ = nullptr;

prefkeys::KeyText HeroRecord::Key(std::string_view name) const { return prefkeys::SlotKey(slotPrefix, name); }

namespace {

// Game time in seconds, the clock that the attack gaps and the mini bar's display time are
// measured on.
double Now() { return Engine::Current().GetTime().GameTime(); }

// The hero's picture: a quad on the object, or on a child turned back upright (its shadow is a sprite).
Drawable* FindBody(SceneObject& o) { return o.GetInChildren<QuadRenderer>(true); }

}  // namespace

// Binds operation names to methods. The text is what callers by name use, so renaming a method
// must leave its string alone. Two names can share one method: ClickWSkill and SkillAttack2 both
// run SkillAttack2.
void CharacterManager::Describe(TypeBuilder<CharacterManager>& b) {
  b.Op("Move", &CharacterManager::Move)
      .Op("Stop", &CharacterManager::Stop)
      .Op("CheckState", &CharacterManager::CheckState)
      .Op("ClickGoStop", &CharacterManager::ClickGoStop)
      .Op("OnPressGo", &CharacterManager::OnPressGo)
      .Op("ClickSpeed1x", &CharacterManager::ClickSpeed1x)
      .Op("ClickSpeed2x", &CharacterManager::ClickSpeed2x)
      .Op("ClickSpeed3x", &CharacterManager::ClickSpeed3x)
      .Op("SetSpeedCheck", &CharacterManager::SetSpeedCheck)
      .Op("ReviveAnimation", &CharacterManager::ReviveAnimation)
      .Op("OnReviveEffect", &CharacterManager::OnReviveEffect)
      .Op("PlayJumpEffect", &CharacterManager::PlayJumpEffect)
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
  // Another hero may have registered itself before this one goes, so the pointer is cleared only
  // while it still names this object.
  if (instance_ == this) instance_ = nullptr;
}

// Takes the scene's settings. Keys are checked against the list first, so a new property has to be
// added both there and below. An object or widget whose key is absent keeps the value it had.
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
  // The number is clamped before the cast so that it lands in the range 0 to 4: a 7 becomes 4 and
  // a -1 becomes 0.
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
  // The present value doubles as the default, so a scene that leaves the key out keeps it.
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
  // Target lists for a full field and a few nested casts, made now so that a cast in play makes nothing.
  constexpr std::size_t kTargets = 64, kDepths = 4;
  // The inner lists are reserved one by one as they are added. Growing the outer list later, or a
  // cast with more than 64 targets, would allocate during play.
  fight_.targets.reserve(kTargets);
  while (fight_.skillHits.size() < kDepths) fight_.skillHits.emplace_back().reserve(kTargets);
  // The controller's creation (which reads the slot's hero) runs before this one.
  const int slot = SecurePrefs::GetInt(prefkeys::kSlotPos, 0);
  // Every key made by HeroRecord::Key starts with this prefix, so it has to be set before OnStart
  // reads or saves anything of the hero.
  record_.slotPrefix = prefkeys::SlotPrefix(slot);
  animator_ = Object().Get<Animator>();
  // The fight figures cover the whole run: what earlier scenes of it (retries, next stages) counted is
  // kept in the report's own values when the hero goes.
  GetEngine().Report().AddProvider(this, [this](nlohmann::json& out) {
    // The stored values are the totals of earlier heroes in the run and fight_ holds this hero's
    // share. With 500 damage stored and 120 dealt here, the report shows 620.
    const nlohmann::json& before = GetEngine().Report().Values();
    out["hero_hp"] = sheet_.curHp.Get();
    out["hero_hp_max"] = sheet_.hpMax.Get();
    out["damage_dealt"] = before.value("damage_dealt", 0LL) + fight_.damageDealt;
    out["damage_taken"] = before.value("damage_taken", 0LL) + fight_.damageTaken;
    out["deaths"] = before.value("deaths", 0) + fight_.deaths;
    out["kills"] = before.value("kills", 0) + fight_.kills;
    out["skill_kills"] = before.value("skill_kills", 0) + fight_.skillKills;
    const GameManager* g = GameManager::Instance();
    // A chain is a record, not a total, so the larger figure is kept: 12 stored and 9 now stays
    // 12.
    out["max_kill_chain"] = std::max(before.value("max_kill_chain", 0), g ? g->finish->GetMaxKill() : 0);
  });
  body_ = FindBody(Object());
  const GameManager* gm = GameManager::Instance();
  // The Sorcerer starts with his own armour, helmet and staff.
  record_.gear.StoryStart(gm && gm->selectedChar == 2);
}

void CharacterManager::OnStart() {
  // Comes first so that the right hero picture is on the body before anything else is shown.
  LoadCharacterResource();
  // The controller's loading of the run may have set the hero up already; if not, a fresh hero.
  if (!loaded_) {
    // ApplyData sets loaded_, so values restored earlier are not overwritten by a level-zero
    // start.
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->isEndlessMode)
      InitEndlessMode();
    else
      ApplyData(0);
  }
  UpdateHpBar();
  UpdateMpBar();
  // The worn ids are written at every start, new game or not (the level-up mode is always on).
  SaveItemAll();
  // Defence is kept as a figure in the sheet. It is worked out here after the hero's data and gear
  // are in place, since both feed GetDef.
  sheet_.def = GetDef();
  SetSpeedCheck();
  UpdateCounterLabels();
  // Starts the fireball gap at the present moment, so the automatic fireball waits more than 0.3 s
  // after the start.
  fight_.fireballTime = static_cast<float>(Now());
  if (objShieldEffect) {
    // Switched on and straight off again: the effect goes through one activation and ends hidden,
    // whatever state the scene gave it.
    objShieldEffect->SetActive(true);
    objShieldEffect->SetActive(false);
  }
}

// Hands the fight figures on to the next hero of the run. The report is built while this hero's
// provider is still registered, the totals are stored, and then the provider is removed. Left in
// place, it would add this hero's share a second time (500 + 120 stored as 620, then reported as
// 740) and would use a destroyed object.
void CharacterManager::OnDestroy() {
  RunReport& report = GetEngine().Report();
  nlohmann::json& values = report.Values();
  const nlohmann::json now = report.Build();
  for (const char* key : {"damage_dealt", "damage_taken", "deaths", "kills", "skill_kills", "max_kill_chain"})
    if (now.contains(key)) values[key] = now[key];
  report.RemoveProviders(this);
  if (instance_ == this) instance_ = nullptr;
}

void CharacterManager::LoadCharacterResource() {
  const LocalDateTime t = Engine::Current().App().Now();
  // The event's first day counts from hour 15 and its last day counts in full: at 14:59 on the
  // first day this is false, at 15:00 true.
  look_.bLunarEvent =
      t.year == 2015 && t.month == 2 && t.day >= 16 && t.day <= 23 && !(t.day == 16 && t.hour < 15);
  // A slot without a saved choice gives 1. Any value but 2 picks the knight's pictures, and the
  // event prefix goes in front, as in "Lunar_Sorcerer_1".
  const int hero = SecurePrefs::GetInt(record_.Key(prefkeys::slot::kSelectCharacter), 1);
  std::string base = hero == 2 ? "Sorcerer_" : "Knight M_";
  if (look_.bLunarEvent) base = "Lunar_" + base;
  Resources& res = Engine::Current().GetResources();
  look_.aniTexture[0] = res.LoadPicture("texture/character/" + base + "1");
  look_.aniTexture[1] = res.LoadPicture("texture/character/" + base + "2");
  // If the picture did not load, the body keeps the one it has.
  if (body_ && look_.aniTexture[0]) body_->SetPictureId(look_.aniTexture[0]);
  // The portrait beside the bars shows the same hero.
  const GameManager* gm = GameManager::Instance();
  // The portrait is optional: a missing main UI, path or picture widget skips this step.
  if (SceneObject* face = gm && gm->objMainUI ? gm->objMainUI->FindChild("Status/Portrait/Face") : nullptr)
    if (auto* picture = face->Get<PictureWidget>(); picture && look_.aniTexture[0])
      picture->SetPictureId(look_.aniTexture[0]);
}

// --- State and movement ------------------------------------------------------------------------------

void CharacterManager::Move() {
  // The state is set first because CheckState acts on whatever charState holds.
  charState = CharState::MOVE;
  CheckState();
}

// Changes the state alone. The walking clip and the scrolling go on until CheckState is called.
void CharacterManager::Stop() { charState = CharState::READY; }

void CharacterManager::PlayDeathClip() {
  StopClip("hero_move");
  if (animator_ && animator_->HasClip("hero_die")) {
    // ReviveAnimation leaves the animator at speed -1; without this reset a second death would
    // play backwards.
    animator_->SetSpeed(1);
    animator_->Play("hero_die");
  }
}

// Puts charState into effect on the clips and on the world's scrolling. Setting the state without
// calling this leaves both as they were. It can be called repeatedly, since PlayClip does not
// restart a clip that is running.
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
      scroll(false);
      PlayDeathClip();
      break;
    case CharState::RUN:
      // Running keeps the world scrolling but drops the walking clip.
      StopClip("hero_move");
      scroll(true);
      break;
    // A hit leaves the clip and the scrolling as they are, so a moving hero does not stop the
    // world by being struck.
    case CharState::HIT:
      break;
  }
}

void CharacterManager::ClickGoStop() {
  const GameManager* gm = GameManager::Instance();
  if (gm && (gm->gameState == GameState::SHOP || gm->gameState == GameState::PAUSE)) return;
  // A dead hero has to be turned away before the toggle, or a click could start the walk again.
  if (charState == CharState::DEAD) return;
  if (charState == CharState::MOVE)
    charState = CharState::READY;  // the world keeps scrolling until someone stops it
  else if (charState == CharState::READY)
    Move();
}

void CharacterManager::OnPressGo() {
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->gameState == GameState::SHOP) return;
  // One-way, unlike ClickGoStop: a hero already moving is left alone.
  if (charState == CharState::READY) Move();
}

// The ground takes x / 10 and the map takes ratio * 0.1, so x = 15 gives a ground speed of 1.5.
// UpdateSpeed comes last, once both new values are in place. Nothing is saved here; ClickSpeed
// does that.
void CharacterManager::SetSpeed(float x, float ratio) {
  if (LandManager* land = LandManager::Find()) land->scrollSpeed = x / 10;
  if (MapManager* maps = MapManager::Find()) maps->scrollSpeed = ratio * 0.1f;
  if (GameManager* gm = GameManager::Instance()) gm->UpdateSpeed();
}

// The speed is saved as its whole number (7, 10 or 15); `button` 1 to 3 is tinted.
void CharacterManager::ClickSpeed(float x, int button) {
  SetSpeed(x, Ratio(x));
  SecurePrefs::SetInt(prefkeys::kSpeed, static_cast<int>(x));
  TintSpeedButtons(button);
}

void CharacterManager::TintSpeedButtons(int chosen) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gm->objMainUI) return;
  static constexpr const char* kButtons[3] = {"SpeedPanel/1xButton", "SpeedPanel/2xButton",
                                              "SpeedPanel/3xButton"};
  // Buttons are numbered from 1 and the array from 0: a choice of 2 gives the active tint to index
  // 1 and the idle tint to the others. A choice outside 1 to 3 leaves them all idle.
  for (int i = 0; i < 3; ++i) {
    SceneObject* button = gm->objMainUI->FindChild(kButtons[i]);
    if (!button) continue;
    // The lookup is by kind, so the tint works for whichever drawable widget the button carries.
    if (auto* widget = static_cast<Drawable*>(button->FindKind(Component::kDrawable)))
      widget->SetColor(i + 1 == chosen ? kActiveTint : kIdleTint);
  }
}

void CharacterManager::SetSpeedCheck() {
  const GameManager* gm = GameManager::Instance();
  SceneObject* check = gm && gm->objMainUI ? gm->objMainUI->FindChild("SpeedButton/Check") : nullptr;
  // The check mark on the speed button decides between the two speeds. OnStart calls this too, so
  // the speed at the start follows the mark, not the number saved by ClickSpeed.
  const float x = Shown(check) ? kSpeedFast : kSpeed3x;
  SetSpeed(x, Ratio(x));
}

// Plays the death clip backwards so that the hero gets up: speed -1, starting from the end of the
// clip (normalized time 1). The time is set after Play because it applies to the clip being
// played.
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
  // Only x follows the hero: an effect at x = 10 moves to -35, while y and z are fixed, so the
  // dust stays on the ground line even when the jump starts higher.
  dust->SetLocalPosition({p.x - 45, -183, -10});
  dust->SetLocalScale(look_.sizeEffect);
  // The effect belongs to the effect manager's pool and is handed back under the name it was taken
  // by.
  effects->ReleaseAfter("FX_Jump", dust, kJumpEffectSeconds);
}

// A clip already playing is left to run; restarting it on every call would freeze it near its
// first frame.
void CharacterManager::PlayClip(const char* clip) {
  if (animator_ && animator_->HasClip(clip) && !animator_->IsPlaying(clip)) animator_->Play(clip);
}

// Stop halts the whole animator, so it is called only when the named clip is the one playing.
// Stopping the walk therefore cannot cut the death clip short.
void CharacterManager::StopClip(const char* clip) {
  if (animator_ && animator_->IsPlaying(clip)) animator_->Stop();
}

// --- Per frame ---------------------------------------------------------------------------------------

void CharacterManager::AnimateIdle(float step) {
  // Read before StepTwoFrames, which works on aniKey, so the bob below goes by the index held
  // before the step.
  const int shown = look_.aniKey;
  if (!StepTwoFrames(look_.aniTexture, look_.aniKey, look_.delayTime, aniSpeed, step, body_)) return;
  // The weapon and the shield bob with the breathing frames.
  auto placeY = [](SceneObject* o, float y) {
    if (!o) return;
    Vec3 p = o->LocalPosition();
    p.y = y;
    o->SetLocalPosition(p);
  };
  // Both pieces drop by the same 0.04 in the second frame: the weapon from 0 to -0.04, the shield
  // from 0.23 to 0.19. Equal steps keep them together on the body.
  placeY(objWeapon, shown == 0 ? 0.0f : -0.04f);
  placeY(objShield, shown == 0 ? 0.23f : 0.19f);
}

void CharacterManager::OnFrame(float step) {
  // Placed before the shop test so that the mini bar still times out while the shop is open.
  if (Shown(objMiniHpBar) && Now() - fight_.displayTime > kMiniHpBarSeconds) objMiniHpBar->SetActive(false);
  const GameManager* gm = GameManager::Instance();
  // An open shop holds back the breathing frames and the automatic attack alike.
  if (gm && gm->windows->objShop && gm->windows->objShop->ActiveInScene()) return;
  if (charState == CharState::READY) AnimateIdle(step);
  // The automatic attack works only while walking; a hero standing in READY breathes but does not
  // strike.
  if (fight_.isAutoAttack && charState == CharState::MOVE) AutoAttack();
}

// Picks the attack by hero: selectedChar 2 throws fireballs more than 0.3 s apart, the others
// swing more than 0.5 s apart. Without a GameManager the sword is used. After a swing at 10.0 the
// next can come just past 10.5, if a target is in distance.
void CharacterManager::AutoAttack() {
  const GameManager* gm = GameManager::Instance();
  const double now = Now();
  if (!gm || gm->selectedChar != 2) {
    // The time test comes first, so the distance is not looked up while the gap is still running.
    if (now - fight_.swordTime > 0.5 && IsSwordDistance()) SkillAttack3();
  } else if (now - fight_.fireballTime > 0.3 && IsFireballDistance()) {
    SkillAttack2();
  }
}

void CharacterManager::OnTrigger(SceneObject& other) {
  if (!other.CompareTag("breath")) return;  // monsters and projectiles apply their own hits
  // The damage depends on the boss being fought: 3500 for the Red Dragon, 2000 in every other
  // case.
  Hitted(ProjectileLauncher::FightingBoss() == BossList::Red_Dragon ? 3500 : 2000, false, 0);
}

// --- Helpers -----------------------------------------------------------------------------------------

void CharacterManager::PlaySound(std::string_view name, float volume) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play_Effect_Sound(name, false, volume);
}

// Plays a timed effect at a world position, then replaces its local z to set its depth while x and
// y stay where the effect manager put them. Gives null when there is no manager or no effect, so
// callers must check before using it.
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
  // Without a GameManager no window can be up, so attacking is allowed.
  if (!gm) return true;
  return gm->gameState != GameState::SHOP && gm->gameState != GameState::PAUSE &&
         gm->gameState != GameState::BREAKTIME;
}

void CharacterManager::SetSkillButton(bool enabled) {
  if (!objCoolTime) return;
  if (Button* b = objCoolTime->Get<Button>()) b->SetIsEnabled(enabled);
}

// --- Attributes ----------------------------------------------------------------------------------------

HeroAttributes CharacterManager::Attributes() const { return sheet_.Plain(); }

// Recalculates the hero from the character table. The work is done on a copy and taken back whole.
// An empty table returns before loaded_ is set, so OnStart can tell that no hero has been made
// yet.
void CharacterManager::ApplyData(int temp) {
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->charArray.empty()) return;
  HeroAttributes a = Attributes();
  a.ApplyData(temp, gm->charArray, sheet_.options, sheet_.ability, gm->run.noRebirth, gm->isEndlessMode);
  sheet_.Take(a);
  loaded_ = true;
  // A dead hero's bars are not redrawn, so refilled figures do not show before the revival.
  if (!IsDead()) {
    UpdateHpBar();
    UpdateMpBar();
  }
}

namespace {
const ITEM& Item(const GameManager* gm, int id) {
  // Static because the function returns a reference: the empty item has to outlive the call.
  static const ITEM kNone{};
  return gm ? FindItemRef(gm->itemArray, id) : kNone;
}
}  // namespace

// Buys one level of an attribute. The new level is worked out on a copy, then paid for, and only
// then taken into the sheet and saved. A refused payment drops the copy and leaves the hero
// unchanged.
void CharacterManager::Up(Attribute a) {
  GameManager* gm = GameManager::Instance();
  if (!gm || gm->charArray.empty()) return;
  HeroAttributes attrs = Attributes();
  const UpResult r =
      attrs.Up(a, gm->charArray, kit_.gemCount.Get(), sheet_.options, sheet_.ability, gm->isEndlessMode);
  // Leaves before the payment, so a full attribute costs no gems.
  if (r.outcome == UpOutcome::MAX_LEVEL) return;
  // The gems go through the controller, which shows the refusal when they are too few.
  if (!gm->economy->SpendGem(r.price) || !r.Bought()) return;
  // From here the purchase stands. The sheet is updated first because the bar and the shop's
  // display are refreshed from it.
  sheet_.Take(attrs);
  SaveCharacter(r.saveKey, r.level);
  UpdateHpBar();
  PlaySound(kUpSound);
  runlinks::Shop().CharacterUpdate();
  if (gm->tutorials) gm->tutorials->OnAttributeUp();
}

void CharacterManager::Init() { sheet_.SetLevels(0); }

int CharacterManager::GetNormalAtk() { return Attributes().GetNormalAtk(GetEngine().GetRandom()); }

// Sets the count outright and redraws the labels, so potion counts should be changed through here
// and not on kit_ directly.
void CharacterManager::SetHPPotion(int n) {
  kit_.hpPotionCount.Set(n);
  UpdateCounterLabels();
}

void CharacterManager::SetManaPotion(int n) {
  kit_.manaPotionCount.Set(n);
  UpdateCounterLabels();
}

void CharacterManager::BuyHPPotion(std::int64_t price) {
  GameManager* gm = GameManager::Instance();
  // Payment comes first: when it is refused there is no sound and no potion.
  if (!gm || !gm->economy->SpendMoney(price)) return;
  PlaySound("sfx_se_ui_spend_money_01");
  AddHPPotion(1);
}

void CharacterManager::BuyManaPotion(std::int64_t price) {
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->economy->SpendMoney(price)) return;
  PlaySound("sfx_se_ui_spend_money_01");
  AddManaPotion(1);
}

// The worn weapon is looked up at each call, so a change of gear counts at once. No weapon found
// means the empty item's figures.
int CharacterManager::GetMinNoramlAtk() const {
  return Attributes().GetMinNoramlAtk(Item(GameManager::Instance(), record_.gear.weaponID), sheet_.ability,
                                      IsPowerBoost());
}

int CharacterManager::GetMaxNormalAtk() const {
  return Attributes().GetMaxNormalAtk(Item(GameManager::Instance(), record_.gear.weaponID), sheet_.ability,
                                      IsPowerBoost());
}

int CharacterManager::GetDef() const {
  const GameManager* gm = GameManager::Instance();
  // The namespace prefix is needed: inside the class, plain GetDef names this method and hides the
  // free function that does the sum.
  return pellmoor::GetDef(Item(gm, record_.gear.armorID), Item(gm, record_.gear.helmetID),
                          Item(gm, record_.gear.pantsID), Item(gm, record_.gear.shoesID),
                          Item(gm, record_.gear.shieldID), sheet_.ability, IsPowerBoost());
}

// Gathers the hero's figures into one value at the moment of the call, including whether the power
// boost is on and whether the hero is dead. Later changes of gear or boost do not reach a strike
// already made.
HeroStrike CharacterManager::Strike() const {
  const GameManager* gm = GameManager::Instance();
  return MakeHeroStrike(Attributes(), Item(gm, record_.gear.weaponID), sheet_.options, sheet_.ability,
                        IsPowerBoost(), gm && gm->isEndlessMode, IsDead());
}

// Takes damage as a negative value and stops at zero: 30 with -50 gives 0, not -20. The bars are
// not redrawn here, so UpdateHpBar has to follow for the change to show.
void CharacterManager::AddCurHP(int value) { sheet_.curHp.Set(std::max(0, sheet_.curHp.Get() + value)); }

void CharacterManager::UpdateHpBar() {
  const int cur = sheet_.curHp.Get(), max = sheet_.hpMax.Get();
  // One fill serves the main bar and the mini bar, so the two cannot disagree. Each widget is
  // optional.
  const float fill = BarFill(cur, max);
  if (hpBar) hpBar->SetFillAmount(fill);
  if (miniHpBar) miniHpBar->SetFillAmount(fill);
  if (valueHP) valueHP->SetText(std::to_string(cur) + "/" + std::to_string(max));
}

void CharacterManager::UpdateMpBar() {
  const int cur = sheet_.curMp.Get(), max = sheet_.mpMax.Get();
  // There is no mini bar for mana, so the fill is used once. The text shows the raw figures, as in
  // "40/100".
  if (mpBar) mpBar->SetFillAmount(BarFill(cur, max));
  if (valueMP) valueMP->SetText(std::to_string(cur) + "/" + std::to_string(max));
}

}  // namespace pellmoor
