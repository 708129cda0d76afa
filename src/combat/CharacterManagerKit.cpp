// What the hero carries and keeps: its starting kits, the potions, the gem, key and potion counters and
// the saved record of its slot.
#include <algorithm>

#include "combat/CharacterManager.h"
#include "core/AchievementsManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "pellmoor/Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "play/GameManager.h"
#include "play/RunEconomy.h"
#include "play/RunLinks.h"

namespace pellmoor {

// --- Potions -------------------------------------------------------------------------------------------

// A potion can be drunk while the hero fights, is not full (that shows `fullKey`) and has one.
bool CharacterManager::CanDrink(const Guarded<int>& cur, const Guarded<int>& max, const char* fullKey,
                                const Guarded<int>& potions) {
  if (IsDead() || !CanAttack()) return false;
  // Fullness is tested before the potion count, so a full hero without potions also sees the
  // message.
  if (cur.Get() >= max.Get()) {
    if (GameManager* gm = GameManager::Instance())
      gm->economy->PickupMessage(fullKey, Object().LocalPosition(), 0, 1);
    return false;
  }
  return potions.Get() >= 1;
}

// Spends the potion first, then judges the low-HP bonus, then heals. The bonus must come before
// HealHP, which would lift the HP out of the danger range.
void CharacterManager::ClickHPPotion() {
  // CanDrink refuses at full HP, so this check for clicking a potion in the rain has to come
  // before it. It runs only while the potion artifact is not yet held.
  if (GameManager* gm = GameManager::Instance();
      gm && !gm->bHavePotionArtifact && !IsDead() && sheet_.curHp.Get() >= sheet_.hpMax.Get()) {
    const SceneObject* weather = Object().OwnerScene().Find("WeatherPanel");
    const SceneObject* rain = weather ? weather->FindChild("Rainfall") : nullptr;
    if (rain && rain->ActiveInScene()) gm->CheckPotionArtifact();
  }
  if (!CanDrink(sheet_.curHp, sheet_.hpMax, "FullHP", kit_.hpPotionCount)) return;
  GameManager* gm = GameManager::Instance();
  AddHPPotion(-1);
  // Integer division sets the limit: with a maximum of 255 it is 25, so 25 HP earns the bonus and
  // 26 does not.
  if (gm && sheet_.curHp.Get() <= sheet_.hpMax.Get() / 10) {
    gm->economy->AddScore(1000, Object().LocalPosition());
    if (AchievementsManager* am = AchievementsManager::Instance()) am->AddDangerHeal();
  }
  Random& rnd = GetEngine().GetRandom();
  // A chance of 0 stops at the first test and draws no random number.
  const bool full =
      sheet_.ability.chanceHPPotionRecover > 0 && IsChance(rnd, sheet_.ability.chanceHPPotionRecover);
  // The first argument is a percentage of the maximum HP, not a number of points.
  HealHP(full ? 100 : 50, true);
  if (full) runlinks::Artifacts().PlayEffectUseArtifact(kArtifactHeartStone);
}

// Follows the HP potion's steps for mana, without the rain check and the low-HP bonus.
void CharacterManager::ClickManaPotion() {
  if (!CanDrink(sheet_.curMp, sheet_.mpMax, "FullMP", kit_.manaPotionCount)) return;
  AddManaPotion(-1);
  Random& rnd = GetEngine().GetRandom();
  const bool full =
      sheet_.ability.chanceManaPotionRecover > 0 && IsChance(rnd, sheet_.ability.chanceManaPotionRecover);
  HealMana(full ? 100 : 50, true);
  if (full) runlinks::Artifacts().PlayEffectUseArtifact(kArtifactRingMana);
}

// --- Counters and saving ------------------------------------------------------------------------------

namespace {
// Once the game is over the Add methods still change the counters and labels, but the saved record
// keeps its earlier numbers. Without a game manager, saving is allowed.
bool SavesCounters() {
  const GameManager* gm = GameManager::Instance();
  return !gm || gm->gameState != GameState::GAMEOVER;
}
void SetLabel(Label* label, int value) {
  if (label) label->SetText(std::to_string(value));
}
}  // namespace

void CharacterManager::UpdateCounterLabels() {
  SetLabel(gemLabel, kit_.gemCount.Get());
  SetLabel(keyLabel, kit_.keyCount.Get());
  SetLabel(hpPotionLabel, kit_.hpPotionCount.Get());
  SetLabel(manaPotionLabel, kit_.manaPotionCount.Get());
}

// Sets the counter and its label without saving; AddGem does the saving. SetKey and AddKey divide
// the work in the same way.
void CharacterManager::SetGem(int n) {
  kit_.gemCount.Set(n);
  SetLabel(gemLabel, n);
}

void CharacterManager::AddGem(int n) {
  SetGem(kit_.gemCount.Get() + n);
  if (SavesCounters()) SaveCharacter(prefkeys::slot::kGem, kit_.gemCount.Get());
}

void CharacterManager::SetKey(int n) {
  kit_.keyCount.Set(n);
  SetLabel(keyLabel, n);
}

void CharacterManager::AddKey(int n) {
  // The count is held to 0..999: adding 5 to 998 gives 999, and taking 1 from 0 leaves 0.
  SetKey(std::clamp(kit_.keyCount.Get() + n, 0, 999));
  if (SavesCounters()) SaveCharacter(prefkeys::slot::kKey, kit_.keyCount.Get());
}

// A negative n spends potions, as ClickHPPotion does with -1. The shop is told last, after the new
// count is set.
void CharacterManager::AddHPPotion(int n) {
  kit_.hpPotionCount.Set(kit_.hpPotionCount.Get() + n);
  SetLabel(hpPotionLabel, kit_.hpPotionCount.Get());
  if (SavesCounters()) SaveCharacter(prefkeys::slot::kHpPotion, kit_.hpPotionCount.Get());
  runlinks::Shop().PotionUpdate();
}

void CharacterManager::AddManaPotion(int n) {
  kit_.manaPotionCount.Set(kit_.manaPotionCount.Get() + n);
  SetLabel(manaPotionLabel, kit_.manaPotionCount.Get());
  if (SavesCounters()) SaveCharacter(prefkeys::slot::kManaPotion, kit_.manaPotionCount.Get());
  runlinks::Shop().PotionUpdate();
}

void CharacterManager::HealHP(int rate, bool bFx) {
  const int max = sheet_.hpMax.Get();
  // The healed part is cut to a whole number and the sum is capped at the maximum. With a maximum
  // of 255 and a rate of 50 it is 127: 100 HP becomes 227, and 200 HP stops at 255.
  sheet_.curHp.Set(std::min(max, sheet_.curHp.Get() + static_cast<int>(rate * max * 0.01)));
  UpdateHpBar();
  SaveCharacter(prefkeys::slot::kCurHp, sheet_.curHp.Get());
  if (bFx) {
    PlayFx("FX_Heal", Object().Position(), 1.1f);
    PlaySound("sfx_se_use_potion_01");
  }
}

// Uses HealHP's sum for mana, but does not save the result.
void CharacterManager::HealMana(int rate, bool bFx) {
  const int max = sheet_.mpMax.Get();
  sheet_.curMp.Set(std::min(max, sheet_.curMp.Get() + static_cast<int>(rate * max * 0.01)));
  // Healing can only switch the skill button on, once the mana covers mpCost; it does not switch
  // it off.
  if (sheet_.curMp.Get() >= mpCost) SetSkillButton(true);
  UpdateMpBar();
  if (bFx) {
    PlayFx("FX_Heal", Object().Position(), 1.1f);
    PlaySound("sfx_se_use_potion_01");
  }
}

void CharacterManager::SaveCharacter(std::string_view key, int value) {
  SecurePrefs::SetInt(record_.Key(key), value);
}

// Restores the hero in dependent steps: attributes and worn ids, their repair, the options, the
// derived values, the pictures and defence, then the counters. Each read falls back on the value
// already held, so a missing key leaves that value alone.
void CharacterManager::LoadData() {
  namespace s = prefkeys::slot;
  auto read = [this](std::string_view key, int fallback) {
    return SecurePrefs::GetInt(record_.Key(key), fallback);
  };
  sheet_.str.Set(read(s::kStr, sheet_.str.Get()));
  sheet_.dex.Set(read(s::kDex, sheet_.dex.Get()));
  sheet_.intel.Set(read(s::kInt, sheet_.intel.Get()));
  sheet_.end.Set(read(s::kEnd, sheet_.end.Get()));
  record_.gear.armorID = read(s::kArmor, record_.gear.armorID);
  record_.gear.helmetID = read(s::kHelmet, record_.gear.helmetID);
  record_.gear.pantsID = read(s::kPants, record_.gear.pantsID);
  record_.gear.glovesID = read(s::kGloves, record_.gear.glovesID);
  record_.gear.shieldID = read(s::kShield, record_.gear.shieldID);
  record_.gear.shoesID = read(s::kShoes, record_.gear.shoesID);
  record_.gear.weaponID = read(s::kWeapon, record_.gear.weaponID);
  // Must follow the id reads and precede LoadItemOption, which checks the options and grades
  // together with these ids.
  FixItemID();
  LoadItemOption();
  ApplyData(0);
  EquipWeapon(record_.gear.weaponID);
  EquipShield(record_.gear.shieldID);
  sheet_.def = GetDef();
  kit_.gemCount.Set(read(s::kGem, kit_.gemCount.Get()));
  kit_.keyCount.Set(read(s::kKey, kit_.keyCount.Get()));
  kit_.hpPotionCount.Set(read(s::kHpPotion, kit_.hpPotionCount.Get()));
  kit_.manaPotionCount.Set(read(s::kManaPotion, kit_.manaPotionCount.Get()));
  UpdateCounterLabels();
  const prefkeys::KeyText stateKey = record_.Key(s::kGameState);
  // Loading turns a new game into a continued one; any other saved state is left alone.
  if (SecurePrefs::GetString(stateKey) == prefkeys::kGameStateNew)
    SecurePrefs::SetString(stateKey, prefkeys::kGameStateContinue);
}

// Writes the four attributes and the four counters whatever the game state, without asking
// SavesCounters. Worn ids and options are not included: SaveItemAll and SaveSlotOption write
// those.
void CharacterManager::SaveCharacterAll() {
  namespace s = prefkeys::slot;
  SaveCharacter(s::kStr, sheet_.str.Get());
  SaveCharacter(s::kDex, sheet_.dex.Get());
  SaveCharacter(s::kInt, sheet_.intel.Get());
  SaveCharacter(s::kEnd, sheet_.end.Get());
  SaveCharacter(s::kGem, kit_.gemCount.Get());
  SaveCharacter(s::kKey, kit_.keyCount.Get());
  SaveCharacter(s::kHpPotion, kit_.hpPotionCount.Get());
  SaveCharacter(s::kManaPotion, kit_.manaPotionCount.Get());
}

// The worn set must be chosen before GiveStartKit, which shows the weapon and shield and computes
// the defence from it. Without a game manager the choice is made as for a character other than 2.
void CharacterManager::ItemInit() {
  const GameManager* gm = GameManager::Instance();
  record_.gear.StoryStart(gm && gm->selectedChar == 2);
  GiveStartKit(0, settings::kPaidEdition ? 5 : 0, 1);
  UpdateCounterLabels();
}

void CharacterManager::InitEndlessMode() {
  const GameManager* gm = GameManager::Instance();
  record_.gear.EndlessStart(gm && gm->selectedChar == 2);
  // Endless mode starts with levels of 10, no gems and three potions of each kind.
  GiveStartKit(10, 0, 3);
  sheet_.maxLevel = 20;
  UpdateCounterLabels();
}

// Expects the caller to have filled record_.gear. It sets the potion counts directly, so the
// potion labels stay old until the caller runs UpdateCounterLabels. InitOption also overwrites the
// saved options of every slot with zeros.
void CharacterManager::GiveStartKit(int levels, int gems, int potions) {
  sheet_.SetLevels(levels);
  SetKey(0);
  SetGem(gems);
  kit_.hpPotionCount.Set(potions);
  kit_.manaPotionCount.Set(potions);
  ApplyData(0);
  InitOption();
  EquipWeapon(record_.gear.weaponID);
  EquipShield(record_.gear.shieldID);
  sheet_.def = GetDef();
}

}  // namespace pellmoor
