// The controller's side of the hero's attacks: the attack button with its charge bar, the auto-attack
// setting, the fireball launch and the play keys. They live with the combat code because every one of
// them is a thin call into the hero.
#include <algorithm>

#include "combat/CharacterManager.h"
#include "combat/FireballManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/ui/Sprite.h"
#include "play/GameManager.h"

namespace pellmoor {

namespace {

double Now() { return Engine::Current().GetTime().GameTime(); }

Sprite* ChargeFill(const GameManager& gm) {
  if (gm.sprChargeBar) return gm.sprChargeBar;
  if (!gm.objChargeBar) return nullptr;
  SceneObject* fill = gm.objChargeBar->FindChild("Fill");
  return fill ? fill->Get<Sprite>() : gm.objChargeBar->Get<Sprite>();
}

}  // namespace

void GameManager::LeftSkillButtonDown() {
  if (gameState != GameState::PLAY) return;
  CharacterManager* hero = CharacterManager::Instance();
  if (!hero) return;
  if (selectedChar == 2)
    hero->SkillAttack2();
  else
    hero->SkillAttack3();
  hero->CancelCall("OnAutoAttack");
  hero->OffAutoAttack();
  timeButtonA = static_cast<float>(Now());
  bCharge = false;
  if (!sprChargeBar) sprChargeBar = ChargeFill(*this);
  if (objChargeBar) objChargeBar->SetActive(true);
  UpdateChargeBar();
}

void GameManager::LeftSkillButtonUp() {
  CharacterManager* hero = CharacterManager::Instance();
  if (hero && hero->objChargeEffect && hero->objChargeEffect->ActiveSelf()) {
    hero->OffChargeEffect();
    hero->PowerAttack(selectedChar);
    bCharge = false;
  }
  if (hero && bAutoAttack) hero->CallLater("OnAutoAttack", 0.6f);
  if (objChargeBar) objChargeBar->SetActive(false);
}

void GameManager::UpdateChargeBar() {
  if (!objChargeBar || !objChargeBar->ActiveSelf()) return;
  const CharacterManager* hero = CharacterManager::Instance();
  const float full = hero ? hero->GetChargeAttackSpeed() : 1.5f;
  if (!sprChargeBar) sprChargeBar = ChargeFill(*this);
  const float fill = std::min(1.0f, static_cast<float>(Now() - timeButtonA) / full);
  if (sprChargeBar) sprChargeBar->SetFillAmount(fill);
  if (!bCharge && fill >= 1) {
    bCharge = true;
    if (CharacterManager* h = CharacterManager::Instance()) h->OnChargeEffect();
  }
}

void GameManager::AutoCheck() {
  bAutoAttack = !bAutoAttack;
  if (bAutoAttack)
    OnAutoAttack();
  else
    OffAutoAttack();
  if (objMainUI)
    if (SceneObject* tick = objMainUI->FindChild("AutoButton/Check")) tick->SetActive(bAutoAttack);
  SecurePrefs::SetInt(prefkeys::kAutoAttack, bAutoAttack ? 1 : 0);
}

void GameManager::OnAutoAttack() {
  if (CharacterManager* hero = CharacterManager::Instance()) hero->OnAutoAttack();
}

void GameManager::OffAutoAttack() {
  if (CharacterManager* hero = CharacterManager::Instance()) hero->OffAutoAttack();
}

void GameManager::PickupFireball() {
  if (!Pool(PoolId::Fireball).IsCreated()) return;
  SceneObject* ball = Pool(PoolId::Fireball).pop();
  if (!ball) return;
  NoteTaken(PoolId::Fireball, ball);
  ball->SetLocalPosition({-130, -150, -2});
  ball->SetActive(true);
  if (auto* f = ball->Get<FireballManager>()) {
    f->SetState(FireballState::MOVE);
    f->UpdateSpeed();
  }
}

void GameManager::UpdateCombatKeys() {
  if (gameState != GameState::PLAY) {
    // A held attack key is let go when the run stops, so no charge survives a pause or a shop.
    if (objChargeBar && objChargeBar->ActiveSelf()) LeftSkillButtonUp();
    return;
  }
  const Input& input = GetEngine().GetInput();
  if (input.KeyDown(Key::Space) || input.KeyDown(Key::J)) LeftSkillButtonDown();
  if (input.KeyUp(Key::Space) || input.KeyUp(Key::J)) LeftSkillButtonUp();
  CharacterManager* hero = CharacterManager::Instance();
  if (!hero) return;
  if (input.KeyDown(Key::K)) hero->SkillAttack(0);
  if (input.KeyDown(Key::Q)) hero->ClickHPPotion();
  if (input.KeyDown(Key::E)) hero->ClickManaPotion();
}

}  // namespace pellmoor
