/*
 * Turns the selected slot's name into what the item tab shows: the name finds a panel entry, the
 * picture on that entry finds an item row, and the row gives the description. Buying an item or
 * rolling options spends first, then changes the hero, then runs Select again so that the text and
 * prices are read from the new state. ShopManager draws the pictures and prices, while the
 * selection itself is kept here in selectedType. The hero, the play controller and the shop are
 * looked up at each call, since they may be absent.
 */
#include "progression/ItemTabManager.h"

#include <array>
#include <charconv>

#include "combat/CharacterManager.h"
#include "core/PrefKeys.h"
#include "core/SocialManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Tooltip.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/RunEconomy.h"
#include "progression/LanguageFont.h"
#include "progression/ShopManager.h"

namespace pellmoor {

ItemTabManager* ItemTabManager::instance_ = nullptr;

namespace {

constexpr float kNoMoreItemSeconds = 1;

std::string Localized(std::string_view key) { return TextTable::Instance().Get(key); }

// The item row of the picture an object shows.
const ITEM& RowOfPicture(const SceneObject* obj) {
  // Static, because a reference to it is returned and must stay valid after the call.
  static const ITEM kNone{};
  const GameManager* gm = GameManager::Instance();
  if (!obj || !gm) return kNone;
  const PictureWidget* p = obj->Get<PictureWidget>();
  return p ? FindItemByName(gm->itemArray, p->PictureName()) : kNone;
}

void AppendNumber(std::string& text, int value) {
  // The longest int, -2147483648, takes 11 characters, so to_chars cannot run out of room; the end
  // pointer gives the length, so no terminator is needed.
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

// The description written into `text`, which keeps its room from one description to the next.
template <class Localize>
void WriteItemDescription(std::string& text, const ITEM& row, bool preview, const EquipmentOptions& options,
                          const OptionGrades& grades, const Localize& localize) {
  // With data1 10 and data2 15, a type 1 row gives the attack label followed by " : 10 - 15";
  // types 2 to 7 use data1 alone.
  text.clear();
  if (row.type == 1) {
    text.append(localize("Atk")).append(" : ");
    AppendNumber(text, row.data1);
    text.append(" - ");
    AppendNumber(text, row.data2);
  } else if (row.type >= 2 && row.type <= 7) {
    text.append(localize("Def")).append(" : ");
    AppendNumber(text, row.data1);
  } else {
    // Other types leave the text empty. This return also keeps them from reaching the cast to Slot
    // below, which takes the row's type number as the slot's value.
    return;
  }
  if (preview) return;
  const Slot s = static_cast<Slot>(row.type);
  const SlotInfo& info = InfoOf(s);
  for (int which = 0; which < 2; ++which) {
    const int v = OptionOf(options, s, which);
    // An option at 0 or below gets no line, so a slot may show no options, only the second, or
    // both.
    if (v <= 0) continue;
    text.append("\n[-]").append(localize(which ? info.option2Key : info.option1Key));
    if (s != Slot::GLOVES) text.append(GradeColor(grades.Of(s, which)));
    text.append(" +");
    AppendNumber(text, v);
    text.append("%");
  }
}

void DescribeObject(std::string& text, const SceneObject* obj) {
  const CharacterManager* hero = CharacterManager::Instance();
  if (!obj || !hero) {
    text.clear();
    return;
  }
  // The options belong to the worn slot and not to the row, so the picture under "UpgradeItem",
  // whose item is not worn yet, is described without them.
  const SceneObject* parent = obj->Parent();
  const bool preview = parent && parent->Name() == "UpgradeItem";
  WriteItemDescription(
      text, RowOfPicture(obj), preview, hero->Options(), hero->Grades(),
      [](std::string_view key) -> const std::string& { return TextTable::Instance().Get(key); });
}

}  // namespace

std::string ItemDescription(const ITEM& row, bool preview, const EquipmentOptions& options,
                            const OptionGrades& grades,
                            const std::function<std::string(std::string_view)>& localize) {
  std::string text;
  WriteItemDescription(text, row, preview, options, grades, localize);
  return text;
}

void ItemTabManager::Describe(TypeBuilder<ItemTabManager>& b) {
  b.Op("SelectWeapon", &ItemTabManager::SelectWeapon)
      .Op("SelectArmor", &ItemTabManager::SelectArmor)
      .Op("SelectHelmet", &ItemTabManager::SelectHelmet)
      .Op("SelectPants", &ItemTabManager::SelectPants)
      .Op("SelectGloves", &ItemTabManager::SelectGloves)
      .Op("SelectShield", &ItemTabManager::SelectShield)
      .Op("SelectShoes", &ItemTabManager::SelectShoes)
      .Op("ClickUp", &ItemTabManager::ClickUp)
      .Op("AddOption", &ItemTabManager::AddOption)
      .Op("AutoItemSelect", &ItemTabManager::AutoItemSelect);
}

// Clears the pointer only while it still names this object, so destroying an older tab does not
// drop a newer one.
ItemTabManager::~ItemTabManager() {
  if (instance_ == this) instance_ = nullptr;
}

void ItemTabManager::Configure(const Props&) { instance_ = this; }

void ItemTabManager::OnCreate() { instance_ = this; }

void ItemTabManager::OnStart() {
  if (ShopManager::Instance()) SelectWeapon();
}

// Moves the highlight, lets the shop redraw the pictures and item price, then builds the
// description and the option price. It works without a shop too: the selection and description
// still change, but nothing is sent to the panel.
void ItemTabManager::Select(std::string_view slot) {
  Slot s;
  if (!SlotOfName(slot, s)) return;
  ShopManager* shop = ShopManager::Instance();
  SceneObject& panel = Object();
  const GameManager* gm = GameManager::Instance();
  // The entry that the current mode does not use is left out of the highlight loop, matching the
  // one InitItemPanel hides.
  const std::string_view hiddenLeg = gm && gm->isEndlessMode ? "pants" : "gloves";
  for (Slot other : kAllSlots) {
    if (InfoOf(other).name == hiddenLeg) continue;
    if (SceneObject* entry = panel.FindChild(std::string(InfoOf(other).name) + "Label"))
      SetShown(entry->FindChild("SelectedBox"), other == s);
  }
  if (shop) shop->SelectedItemUpdate(slot);
  selectedType = std::string(slot);
  SceneObject* entry = panel.FindChild(selectedType + "Label");
  // The row is found through the picture now on the entry, so ItemUpdate must have put the right
  // picture there before this runs.
  DescribeObject(description, entry ? entry->FindChild("Texture") : nullptr);
  if (shop) {
    shop->SetItemInfo(description);
    shop->SelectedOptionMoney(slot);
  }
}

// An upgrade is the row with the next id: for worn id 12, row 13 is bought if IsSameType accepts
// the pair; otherwise the player is told there is no more.
void ItemTabManager::ClickUp() {
  Slot s;
  CharacterManager* hero = CharacterManager::Instance();
  GameManager* gm = GameManager::Instance();
  if (!SlotOfName(selectedType, s) || !hero || !gm) return;
  const int id = hero->GetItemID(s);
  auto noMore = [gm] { gm->economy->DisplayError(Localized("NoMoreItem"), kNoMoreItemSeconds, 0); };
  if (!IsSameType(gm->itemArray, id, id + 1, gm->isEndlessMode)) {
    noMore();
    return;
  }
  const int price = FindRequireMoney(gm->itemArray, id + 1);
  if (gm->economy->SpendMoney(price)) {
    // The gold and the new item are written in this frame, which the store commits as one.
    gm->economy->SaveGold();
    hero->SetItemID(s, id + 1);
    if (ShopManager* shop = ShopManager::Instance()) {
      // Redraws the entry's picture from the new id. It has to come before Select, which would
      // otherwise describe the item just replaced.
      shop->ItemUpdate();
      shop->SelectedItemUpdate(selectedType);
    }
    PlayEffectSound("sfx_se_ui_spend_money_01", 0.65f);
    hero->InitSlotOption(s);
    Select(selectedType);
  }
  if (price == 0) noMore();
}

void ItemTabManager::AddOption() {
  Slot s;
  CharacterManager* hero = CharacterManager::Instance();
  GameManager* gm = GameManager::Instance();
  if (!SlotOfName(selectedType, s) || !hero || !gm) return;
  const int price = OptionPrice(s, hero->GetItemID(s), gm->selectedChar);
  if (!gm->economy->SpendGem(price)) {
    // The option count is reported on a refused purchase as well as after a successful one.
    SocialManager::Instance().UnlockProgressOptionAchievements(hero->CountAddOption());
    return;
  }
  // The gems and the new options are written in this frame, which the store commits as one.
  hero->SaveCharacter(prefkeys::slot::kGem, hero->GetGem());
  hero->AddSlotOption(s, hero->GetItemID(s));
  Select(selectedType);
  PlayEffectSound("sfx_se_ui_addoption_01", 0.65f);
  SocialManager::Instance().UnlockProgressOptionAchievements(hero->CountAddOption());
}

void ItemTabManager::AutoItemSelect() {
  const CharacterManager* hero = CharacterManager::Instance();
  const GameManager* gm = GameManager::Instance();
  if (!hero || !gm) return;
  for (Slot s : {Slot::WEAPON, Slot::SHIELD, Slot::HELMET, Slot::ARMOR, Slot::PANTS, Slot::SHOES}) {
    // With next prices of 500 for the weapon and 300 for the shield and 400 gold held, the shield
    // is selected. A price of 0 is passed over, and if nothing qualifies the selection stays.
    const int price = FindRequireMoney(gm->itemArray, hero->GetItemID(s) + 1);
    if (price > 0 && gm->economy->CheckMoney(price)) {
      Select(InfoOf(s).name);
      return;
    }
  }
}

void ItemTooltip::OnPress(bool isDown) {
  if (!isDown) {
    Tooltip::HideText();
    return;
  }
  // Built again at each press, so the text follows options that changed since the last one.
  DescribeObject(description, &Object());
  ShowTooltipText(description);
}

}  // namespace pellmoor
