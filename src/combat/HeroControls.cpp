/*
 * Turns button, key and controller input into calls on the hero and keeps the charge timer and the
 * auto-attack setting. A press attacks at once, suspends auto-attack and starts the timer;
 * UpdateChargeBar fills the bar each frame and switches the charge effect on when it is full; the
 * release looks at that effect to decide on the charged attack. The hero is looked up on each use
 * and may be absent.
 */
#include "combat/HeroControls.h"

#include <algorithm>

#include "combat/CharacterManager.h"
#include "combat/FireballManager.h"
#include "core/KeyBindings.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "play/GameManager.h"
#include "play/RunLinks.h"

namespace pellmoor {

namespace {

double Now() { return Engine::Current().GetTime().GameTime(); }

// Prefers the sprite of a child named "Fill"; only a bar without that child is filled itself.
Sprite* ChargeFill(SceneObject* bar) {
  if (!bar) return nullptr;
  SceneObject* fill = bar->FindChild("Fill");
  return fill ? fill->Get<Sprite>() : bar->Get<Sprite>();
}

bool Playing() {
  const GameManager* gm = GameManager::Instance();
  return gm && gm->gameState == GameState::PLAY;
}

int SelectedHero() {
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->selectedChar : 1;
}

}  // namespace

HeroControls* HeroControls::instance_ = nullptr;

void HeroControls::Describe(TypeBuilder<HeroControls>& b) {
  b.Op("LeftSkillButtonDown", &HeroControls::LeftSkillButtonDown)
      .Op("LeftSkillButtonUp", &HeroControls::LeftSkillButtonUp)
      .Op("AutoCheck", &HeroControls::AutoCheck);
}

HeroControls::~HeroControls() {
  // A newer controller may already have registered itself, and destroying the older one must not
  // clear that entry.
  if (instance_ == this) instance_ = nullptr;
}

void HeroControls::Configure(const Props& props) {
  CheckPropertyKeys(props, {"objChargeBar"});
  if (props.Has("objChargeBar")) objChargeBar = props.Object("objChargeBar");
}

void HeroControls::OnStart() {
  // The toggle works as a setter here because bAutoAttack starts false: one flip turns it on.
  if (SecurePrefs::GetInt(prefkeys::kAutoAttack, 0) == 1) AutoCheck();
}

void HeroControls::OnFrame(float) {
  UpdateChargeBar();
  // A press of Escape that closed a window this frame is not also an attack.
  const GameManager* gm = GameManager::Instance();
  if (gm && gm->EscapeTookThisFrame()) return;
  UpdateCombatKeys();
}

void HeroControls::LeftSkillButtonDown() {
  if (!Playing()) return;
  CharacterManager* hero = CharacterManager::Instance();
  if (!hero) return;
  if (SelectedHero() == 2)
    hero->SkillAttack2();
  else
    hero->SkillAttack3();
  // Drops a resume still pending from the last release. bAutoAttack keeps its value, so the coming
  // release knows whether to resume.
  hero->CancelCall("OnAutoAttack");
  hero->OffAutoAttack();
  timeButtonA = static_cast<float>(Now());
  bCharge = false;
  if (!sprChargeBar) sprChargeBar = ChargeFill(objChargeBar);
  if (objChargeBar) objChargeBar->SetActive(true);
  // Sets the fill at once, so the bar does not open at the level of the previous charge.
  UpdateChargeBar();
}

// Does not ask whether the game is playing, because UpdateCombatKeys also calls it to end a hold
// when play stops.
void HeroControls::LeftSkillButtonUp() {
  CharacterManager* hero = CharacterManager::Instance();
  if (hero && hero->objChargeEffect && hero->objChargeEffect->ActiveSelf()) {
    hero->OffChargeEffect();
    hero->PowerAttack(SelectedHero());
    bCharge = false;
  }
  if (hero && bAutoAttack) hero->CallLater("OnAutoAttack", 0.6f);
  if (objChargeBar) objChargeBar->SetActive(false);
}

void HeroControls::UpdateChargeBar() {
  if (!objChargeBar || !objChargeBar->ActiveSelf()) return;
  const CharacterManager* hero = CharacterManager::Instance();
  const float full = hero ? hero->GetChargeAttackSpeed() : 1.5f;
  if (!sprChargeBar) sprChargeBar = ChargeFill(objChargeBar);
  // With a full time of 1.5 seconds, 0.75 seconds after the press gives 0.5; the cap holds the bar
  // at 1 afterwards.
  const float fill = std::min(1.0f, static_cast<float>(Now() - timeButtonA) / full);
  if (sprChargeBar) sprChargeBar->SetFillAmount(fill);
  // bCharge lets the effect start only once per press, although the bar stays full for many
  // frames.
  if (!bCharge && fill >= 1) {
    bCharge = true;
    if (CharacterManager* h = CharacterManager::Instance()) h->OnChargeEffect();
  }
}

void HeroControls::AutoCheck() {
  bAutoAttack = !bAutoAttack;
  if (bAutoAttack)
    OnAutoAttack();
  else
    OffAutoAttack();
  if (const GameManager* gm = GameManager::Instance(); gm && gm->objMainUI)
    if (SceneObject* tick = gm->objMainUI->FindChild("AutoButton/Check")) tick->SetActive(bAutoAttack);
  // Stores the new state, which OnStart reads to restore the setting.
  SecurePrefs::SetInt(prefkeys::kAutoAttack, bAutoAttack ? 1 : 0);
}

void HeroControls::OnAutoAttack() {
  if (CharacterManager* hero = CharacterManager::Instance()) hero->OnAutoAttack();
}

void HeroControls::OffAutoAttack() {
  if (CharacterManager* hero = CharacterManager::Instance()) hero->OffAutoAttack();
}

void HeroControls::PickupFireball() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  SceneObject* ball = gm->Take(PoolId::Fireball);
  if (!ball) return;
  ball->SetLocalPosition({-130, -150, -2});
  // Activation comes after the placing, so the ball never shows at its old spot, and before
  // SetState, so its flags are reset before it can hit.
  ball->SetActive(true);
  if (auto* f = ball->Get<FireballManager>()) {
    f->SetState(FireballState::MOVE);
    f->UpdateSpeed();
  }
}

void HeroControls::UpdateCombatKeys() {
  if (!Playing() || runlinks::Ads().HoldsScreen()) {
    // A held attack key is let go when the run stops, so no charge survives a pause or a shop.
    if (objChargeBar && objChargeBar->ActiveSelf()) LeftSkillButtonUp();
    return;
  }
  const Input& input = GetEngine().GetInput();
  // The keyboard's bound keys; the controller: X attacks (held, it charges), Y casts the lightning, LT
  // and Back drink.
  const KeyBindings& keys = KeyBindings::Get();
  const bool pad = input.PadConnected();
  // Down is handled before Up, so a tap within one frame starts and ends the hold; the other order
  // would leave the bar charging.
  if (keys.Down(input, PlayAction::Attack) || (pad && input.PadDown(PadButton::X))) LeftSkillButtonDown();
  if (keys.Up(input, PlayAction::Attack) || (pad && input.PadUp(PadButton::X))) LeftSkillButtonUp();
  CharacterManager* hero = CharacterManager::Instance();
  if (!hero) return;
  if (keys.Down(input, PlayAction::Skill) || (pad && input.PadDown(PadButton::Y))) hero->SkillAttack(0);
  // The trigger is an axis, so last frame's state is kept to make one pull past halfway drink one
  // potion, not one per frame.
  const bool leftTrigger = pad && input.PadAxisValue(PadAxis::LeftTrigger) >= 0.5f;
  if (keys.Down(input, PlayAction::HPPotion) || (leftTrigger && !leftTriggerIn_)) hero->ClickHPPotion();
  leftTriggerIn_ = leftTrigger;
  if (keys.Down(input, PlayAction::ManaPotion) || (pad && input.PadDown(PadButton::Back)))
    hero->ClickManaPotion();
}

}  // namespace pellmoor
