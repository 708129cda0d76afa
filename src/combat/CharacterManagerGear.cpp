// What the hero wears: the seven worn ids, their options and grades, their saving and loading with the
// repair of a damaged record, and the values the options add. The rules are Equipment's.
#include <string>

#include "combat/CharacterManager.h"
#include "core/AchievementsManager.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "play/RunEconomy.h"

namespace pellmoor {
namespace {

// Finds the slot's preference keys by the name InfoOf gives it. The result is dereferenced at
// once, so a new slot needs its entry in the key table before anything here handles it.
const prefkeys::slot::Equipment& KeysOf(Slot s) {
  const prefkeys::slot::Equipment* k = prefkeys::slot::FindEquipment(InfoOf(s).name);
  return *k;  // every slot name has its keys
}

constexpr float kCompleteAddSeconds = 1;

}  // namespace

void CharacterManager::InitOption() {
  for (Slot s :
       {Slot::ARMOR, Slot::GLOVES, Slot::HELMET, Slot::PANTS, Slot::SHIELD, Slot::SHOES, Slot::WEAPON})
    InitSlotOption(s);
}

// Clears the slot in memory, saves the zeros, then lets ApplyOption recompute the hero's values.
// InitOption runs this once per slot, so the recomputation repeats for each.
void CharacterManager::InitSlotOption(Slot s) {
  for (int which = 0; which < 2; ++which) {
    OptionOf(sheet_.options, s, which) = 0;
    // Gloves carry no grades, so grades_ is not touched for them; SaveSlotOption and
    // LoadItemOption skip them in the same way.
    if (s != Slot::GLOVES) grades_.Of(s, which) = 0;
  }
  SaveSlotOption(s);
  ApplyOption();
}

int CharacterManager::PickupOptionGrade() { return pellmoor::PickupOptionGrade(GetEngine().GetRandom()); }

// Rolls two fresh options for the slot from the item's row: data3 to data4 bound the first, data5
// to data6 the second. The results replace the old options, are saved, and then go into the hero's
// values through ApplyOption.
void CharacterManager::AddSlotOption(Slot s, int itemID) {
  GameManager* gm = GameManager::Instance();
  const ITEM row = gm ? FindItem(gm->itemArray, itemID) : ITEM{};
  Random& rnd = GetEngine().GetRandom();
  if (s == Slot::GLOVES) {
    // The gloves' options have no grade: each is drawn from its whole range.
    auto whole = [&rnd](int lo, int hi) { return hi <= lo ? lo : rnd.Range(lo, hi + 1); };
    // Range leaves out its upper end, hence the hi + 1: bounds of 3 and 7 draw from Range(3, 8)
    // and give 3 to 7. Equal or reversed bounds return the lower one without a draw.
    sheet_.options.glovesOption1 = whole(row.data3, row.data4);
    sheet_.options.glovesOption2 = whole(row.data5, row.data6);
  } else {
    // Both grades are drawn before either value. Changing this order would give different options
    // for the same random sequence.
    const int g1 = PickupOptionGrade();
    const int g2 = PickupOptionGrade();
    grades_.Of(s, 0) = g1;
    grades_.Of(s, 1) = g2;
    OptionOf(sheet_.options, s, 0) = RollOption(rnd, row.data3, row.data4, g1);
    OptionOf(sheet_.options, s, 1) = RollOption(rnd, row.data5, row.data6, g2);
  }
  SaveSlotOption(s);
  ApplyOption();
  if (gm && gm->economy)
    gm->economy->DisplayError(TextTable::Instance().Get("CompleteAdd"), kCompleteAddSeconds, 0);
  ++countAddOption_;
  // The weapon's roll counts in memory only; the others save the counter (and the weapon's count with it).
  if (s != Slot::WEAPON) SaveCharacter(prefkeys::slot::kCountAddOption, countAddOption_);
  // This is an assignment of the running total, not an increment, and it also runs for the weapon,
  // whose roll was not saved above.
  if (AchievementsManager* am = AchievementsManager::Instance()) am->countAddOption = countAddOption_;
}

// Recomputes on a separate HeroAttributes and copies the outcome back with Take, then saves HP and
// MP as they stand after it. Without a game manager or character table it returns early and saves
// nothing.
void CharacterManager::ApplyOption() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->charArray.empty()) return;
  HeroAttributes a = Attributes();
  a.ApplyOption(gm->charArray, sheet_.options, sheet_.ability, gm->isEndlessMode);
  sheet_.Take(a);
  SaveCharacter(prefkeys::slot::kCurHp, sheet_.curHp.Get());
  SaveCharacter(prefkeys::slot::kCurMp, sheet_.curMp.Get());
  if (!IsDead()) {
    UpdateHpBar();
    UpdateMpBar();
  }
}

void CharacterManager::SaveSlotOption(Slot s) {
  const prefkeys::slot::Equipment& k = KeysOf(s);
  SaveItem(k.option1, OptionOf(sheet_.options, s, 0));
  SaveItem(k.option2, OptionOf(sheet_.options, s, 1));
  if (s == Slot::GLOVES) return;
  SaveItem(k.grade1, grades_.Of(s, 0));
  SaveItem(k.grade2, grades_.Of(s, 1));
}

// The present values serve as fallbacks, so a missing key changes nothing. The worn ids must be
// loaded first, because RepairGear gets them together with the options and grades.
void CharacterManager::LoadItemOption() {
  for (Slot s : kAllSlots) {
    const prefkeys::slot::Equipment& k = KeysOf(s);
    for (int which = 0; which < 2; ++which) {
      // v and g are references, so assigning to them writes straight into the sheet and the
      // grades.
      int& v = OptionOf(sheet_.options, s, which);
      v = SecurePrefs::GetInt(record_.Key(which ? k.option2 : k.option1), v);
      if (s == Slot::GLOVES) continue;
      int& g = grades_.Of(s, which);
      g = SecurePrefs::GetInt(record_.Key(which ? k.grade2 : k.grade1), g);
    }
  }
  countAddOption_ = SecurePrefs::GetInt(record_.Key(prefkeys::slot::kCountAddOption), countAddOption_);
  const GameManager* gm = GameManager::Instance();
  if (!gm || gm->itemArray.empty()) return;
  // A damaged record is mended once here and the mended values saved, so that the warning does not return.
  const GearRepair fixed = RepairGear(record_.gear, sheet_.options, grades_, gm->itemArray, gm->isEndlessMode,
                                      gm->selectedChar != 1);
  if (!fixed.Any()) return;
  log::Warning("The saved equipment was damaged and has been mended (" + std::to_string(fixed.ids) +
               " ids, " + std::to_string(fixed.options) + " options, " + std::to_string(fixed.grades) +
               " grades)");
  // Ids, options and grades are rewritten for all slots, whichever of them needed mending.
  SaveItemAll();
  for (Slot s : kAllSlots) SaveSlotOption(s);
}

// Changes the ids in memory and does not save them itself.
void CharacterManager::FixItemID() {
  if (const GameManager* gm = GameManager::Instance()) pellmoor::FixItemID(record_.gear, gm->itemArray);
}

void CharacterManager::SaveItem(std::string_view key, int itemID) {
  SecurePrefs::SetInt(record_.Key(key), itemID);
}

void CharacterManager::SaveItemAll() {
  for (Slot s : kAllSlots) SaveItem(KeysOf(s).item, record_.gear.Id(s));
}

// Stores and saves the new id, changes the picture for a weapon or shield, and recomputes the
// defence last, when the id is in place. The slot's options stay as they are.
void CharacterManager::SetItemID(Slot s, int id) {
  record_.gear.Id(s) = id;
  SaveItem(KeysOf(s).item, id);
  if (s == Slot::WEAPON) EquipWeapon(id);
  if (s == Slot::SHIELD) EquipShield(id);
  sheet_.def = GetDef();
}

namespace {
void ShowItemPicture(SceneObject* obj, int id) {
  if (!obj) return;
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  Drawable* d = obj->GetInChildren<Drawable>(true);
  if (!d) return;
  const ITEM& row = FindItemRef(gm->itemArray, id);
  // FindItemRef returns a reference and so must yield some row even for an unknown id; comparing
  // the ids tells a real match from that. On a mismatch the previous picture stays.
  if (row.id != id || row.name.empty()) {
    log::Info("Item Texture is Nullid : " + std::to_string(id));
    return;
  }
  d->SetPictureId(Engine::Current().GetResources().LoadPicture(row.itemTexturePath));
}
}  // namespace

void CharacterManager::EquipWeapon(int id) { ShowItemPicture(objWeapon, id); }
void CharacterManager::EquipShield(int id) { ShowItemPicture(objShield, id); }

}  // namespace pellmoor
