/*
 * Fills and switches the shop window's panels from the hero's state and the play controller's
 * tables. The update methods rewrite labels and pictures from current values, so they can be
 * called again after any change, and several refresh the wallet on the way. Item selection and
 * buying are passed to ItemTabManager, which calls back here to redraw. Monster entries are copies
 * of a template, found again by the id in their name; they are built once, marked with the run's
 * level, then laid out as a window of the grid. OnStart runs these steps in the order they need.
 */
#include "progression/ShopManager.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

#include "combat/CharacterManager.h"
#include "combat/Equipment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/RunEconomy.h"
#include "play/RunFinish.h"
#include "play/SceneFields.h"
#include "progression/ItemTabManager.h"
#include "progression/LanguageFont.h"
#include "progression/ShopRules.h"

namespace pellmoor {

ShopManager* ShopManager::instance_ = nullptr;

namespace {

// Ties each property name to the member that Configure fills; objects not wired by the scene are
// met with null checks where they are used.
constexpr ObjectField<ShopManager> kShopFields[] = {
    {"objCharPanel", &ShopManager::objCharPanel},       {"objChar2Panel", &ShopManager::objChar2Panel},
    {"objItemPanel", &ShopManager::objItemPanel},       {"objPotionPanel", &ShopManager::objPotionPanel},
    {"objGemPanel", &ShopManager::objGemPanel},         {"objCharTab", &ShopManager::objCharTab},
    {"objItemTab", &ShopManager::objItemTab},           {"objGemTab", &ShopManager::objGemTab},
    {"objPotionTab", &ShopManager::objPotionTab},       {"gridMonster", &ShopManager::gridMonster},
    {"objMonsterPanel", &ShopManager::objMonsterPanel}, {"objMonsterTab", &ShopManager::objMonsterTab},
};

// The order is shared with the levels and prices arrays in CharacterUpdate and with posCharacter
// in UpCharacterStat, so a change here must be made there too.
constexpr std::array<std::string_view, 4> kCharRows = {"strLabel", "dexLabel", "intLabel", "hpLabel"};
constexpr std::array<std::string_view, 7> kSlotEntries = {
    "weaponLabel", "armorLabel", "helmetLabel", "pantsLabel", "glovesLabel", "shieldLabel", "shoesLabel"};

void Tint(SceneObject* tab, Color c) {
  if (!tab) return;
  if (Drawable* d = tab->Get<Drawable>()) d->SetColor(c);
}

// Reads the digits at the start of the label: "1500" gives 1500, and "1,500" would give 1. A
// missing label, a text without a leading number or one too large for 64 bits gives 0.
std::int64_t ParseLabel(const Label* label) {
  if (!label) return 0;
  const std::string& t = label->Text();
  std::int64_t v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc{} ? v : 0;
}

void ShowPicture(SceneObject* obj, PictureId picture) {
  if (!obj) return;
  if (Drawable* d = obj->Get<Drawable>()) d->SetPictureId(picture);
}

}  // namespace

void ShopManager::Describe(TypeBuilder<ShopManager>& b) {
  b.Op("ClickCharTab", &ShopManager::ClickCharTab)
      .Op("ClickItemTab", &ShopManager::ClickItemTab)
      .Op("ClickPotionTab", &ShopManager::ClickPotionTab)
      .Op("ClickGemTab", &ShopManager::ClickGemTab)
      .Op("ClickMonsterTab", &ShopManager::ClickMonsterTab)
      .Op("ChangeLeftTab", &ShopManager::ChangeLeftTab)
      .Op("ChangeRightTab", &ShopManager::ChangeRightTab)
      .Op("CharacterUpdate", &ShopManager::CharacterUpdate)
      .Op("UpCharacterStat", &ShopManager::UpCharacterStat)
      .Op("PotionUpdate", &ShopManager::PotionUpdate)
      .Op("BuyPotion", &ShopManager::BuyPotion)
      .Op("BuyHPPotion", &ShopManager::BuyHPPotion)
      .Op("BuyManaPotion", &ShopManager::BuyManaPotion)
      .Op("BuyItem", &ShopManager::BuyItem)
      .Op("InitItemPanel", &ShopManager::InitItemPanel)
      .Op("ItemUpdate", &ShopManager::ItemUpdate)
      .Op("ChangePanelForEndless", &ShopManager::ChangePanelForEndless)
      .Op("UpInCharacterTab", &ShopManager::UpInCharacterTab)
      .Op("DownInCharacterTab", &ShopManager::DownInCharacterTab)
      .Op("UpInPotionTab", &ShopManager::UpInPotionTab)
      .Op("DownInPotionTab", &ShopManager::DownInPotionTab)
      .Op("UpInItemTab", &ShopManager::UpInItemTab)
      .Op("DownInItemTab", &ShopManager::DownInItemTab)
      .Op("LeftInItemTab", &ShopManager::LeftInItemTab)
      .Op("RightInItemTab", &ShopManager::RightInItemTab);
}

ShopManager::~ShopManager() {
  if (instance_ == this) instance_ = nullptr;
}

// The window is loaded hidden, so the instance is set at load rather than when it first shows.
void ShopManager::Configure(const Props& props) {
  ReadObjectFields(props, *this, kShopFields, {"monsterTemplate"});
  monsterTemplate = props.Text("monsterTemplate", monsterTemplate);
  instance_ = this;
}

void ShopManager::OnCreate() { instance_ = this; }

// The endless panel must be swapped in before CharacterUpdate, which writes to whichever panel
// objCharPanel names. ChangeTab comes last, so it shows panels that are already filled.
void ShopManager::OnStart() {
  const GameManager* gm = GameManager::Instance();
  if (TextTable::Instance().Language() != "English")
    UseLanguageFont(PanelLabel(objItemPanel, "ItemInfo/Label"));
  InitMonster();
  if (gm && gm->isEndlessMode) ChangePanelForEndless();
  CharacterUpdate();
  PotionUpdate();
  InitItemPanel();
  ItemUpdate();
  SelectedItemUpdate("weapon");
  ChangeTab(tabType);
}

// --- Tabs --------------------------------------------------------------------------------------------

void ShopManager::ChangeTab(int temp) {
  // Both arrays are indexed by tab number, so their order must agree with each other and with the
  // tab constants.
  const std::array<SceneObject*, 4> tabs = {objCharTab, objItemTab, objPotionTab, objGemTab};
  const std::array<SceneObject*, 4> panels = {objCharPanel, objItemPanel, objPotionPanel, objGemPanel};
  for (int i = 0; i < 4; ++i) {
    Tint(tabs[static_cast<std::size_t>(i)], i == temp ? kActiveColor : kDisableColor);
    SetShown(panels[static_cast<std::size_t>(i)], i == temp);
  }
  // The monster panel is outside the four numbered tabs, so it is closed separately whenever one
  // of them opens.
  Tint(objMonsterTab, kDisableColor);
  SetShown(objMonsterPanel, false);
  switch (temp) {
    case kCharTab:
      posCharacter = 0;
      break;
    case kItemTab:
      // Opening the item tab starts again from the weapon, whatever slot was selected before.
      if (ItemTabManager* items = ItemTabManager::Instance()) items->SelectWeapon();
      break;
    case kPotionTab:
      posPotion = 0;
      break;
    default:
      break;
  }
  PlayEffectSound("sfx_se_ui_menu_03", 0.65f);
}

void ShopManager::ClickCharTab() {
  tabType = kCharTab;
  ChangeTab(tabType);
}
void ShopManager::ClickItemTab() {
  tabType = kItemTab;
  ChangeTab(tabType);
}
void ShopManager::ClickPotionTab() {
  tabType = kPotionTab;
  ChangeTab(tabType);
}
void ShopManager::ClickGemTab() {
  tabType = kGemTab;
  ChangeTab(tabType);
}

// tabType is left alone, so moving left or right from the monster panel continues from the last
// numbered tab.
void ShopManager::ClickMonsterTab() {
  for (SceneObject* tab : {objCharTab, objItemTab, objPotionTab, objGemTab}) Tint(tab, kDisableColor);
  for (SceneObject* panel : {objCharPanel, objItemPanel, objPotionPanel, objGemPanel}) SetShown(panel, false);
  Tint(objMonsterTab, kActiveColor);
  SetShown(objMonsterPanel, true);
  LayoutMonsterGrid();
  PlayEffectSound("sfx_se_ui_menu_03", 0.65f);
}

void ShopManager::ChangeLeftTab() {
  // LeftTabOf gets the address of tabType as well as its value, and nothing here assigns the
  // member afterwards. A negative answer leaves the shown panel as it is.
  const int to = LeftTabOf(tabType, &tabType);
  if (to >= 0) ChangeTab(to);
}

void ShopManager::ChangeRightTab() {
  const int to = RightTabOf(tabType, &tabType);
  if (to >= 0) ChangeTab(to);
}

// --- Character tab -----------------------------------------------------------------------------------

Label* ShopManager::PanelLabel(SceneObject* panel, std::string_view path) const {
  if (!panel) return nullptr;
  SceneObject* o = panel->FindChild(path);
  return o ? o->Get<Label>() : nullptr;
}

void ShopManager::WalletUpdate() {
  const CharacterManager* hero = CharacterManager::Instance();
  const GameManager* gm = GameManager::Instance();
  if (!hero || !gm) return;
  SceneObject& shop = Object();
  if (Label* l = PanelLabel(&shop, "Wallet/Gold/Label")) l->SetText(GoldText(gm->run.coinAmount.Get()));
  if (Label* l = PanelLabel(&shop, "Wallet/Gem/Label")) l->SetText(std::to_string(hero->GetGem()));
}

// Points objCharPanel at the second panel, so the rest of the class works on it unchanged. A
// repeated call finds both pointers equal and returns.
void ShopManager::ChangePanelForEndless() {
  if (!objChar2Panel || objChar2Panel == objCharPanel) return;
  // Read before the old panel is hidden, so the new one takes over its visibility.
  const bool shown = Shown(objCharPanel);
  SetShown(objCharPanel, false);
  objCharPanel = objChar2Panel;
  SetShown(objCharPanel, shown);
}

void ShopManager::CharacterUpdate() {
  const CharacterManager* hero = CharacterManager::Instance();
  const GameManager* gm = GameManager::Instance();
  if (!hero || !gm || !objCharPanel) return;
  WalletUpdate();
  const std::array<int, 4> levels = {hero->GetStr(), hero->GetDex(), hero->GetInt(), hero->GetEnd()};
  for (std::size_t i = 0; i < kCharRows.size(); ++i) {
    SceneObject* row = objCharPanel->FindChild(kCharRows[i]);
    if (!row) continue;
    const int level = levels[i];
    Label* money = PanelLabel(row, "Money/Label");
    Label* caption = PanelLabel(row, "Button/Label");
    // The next level's price is in row level + 1. With 31 rows, level 30 would need row 31, one
    // past the end, so the row counts as full and shows MAX.
    if (level + 1 > kMaxAttributeLevel || level + 1 >= static_cast<int>(gm->charArray.size())) {
      if (money) money->SetText("0");
      if (caption) {
        caption->SetKey("");  // the text table no longer replaces the caption
        caption->SetText("MAX");
      }
    } else if (money) {
      const CharacterProperty& next = gm->charArray[static_cast<std::size_t>(std::max(0, level)) + 1];
      const std::array<int, 4> prices = {next.strMoney, next.dexMoney, next.intMoney, next.hpMoney};
      money->SetText(std::to_string(prices[i]));
    }
    // Level 3 colours the children named "1", "2" and "3"; those above the level are left as they
    // are.
    for (int pip = 1; pip <= std::min(level, kMaxAttributeLevel); ++pip)
      if (SceneObject* p = row->FindChild(std::to_string(pip)))
        if (Drawable* d = p->Get<Drawable>()) d->SetColor(kLvUpColor);
  }
}

void ShopManager::UpCharacterStat() {
  CharacterManager* hero = CharacterManager::Instance();
  if (!hero) return;
  // posCharacter picks the attribute in the order of kCharRows; a value outside 0 to 3 raises
  // nothing.
  switch (posCharacter) {
    case 0:
      hero->UpStr();
      break;
    case 1:
      hero->UpDex();
      break;
    case 2:
      hero->UpInt();
      break;
    case 3:
      hero->UpEnd();
      break;
    default:
      break;
  }
}

// --- Potion tab --------------------------------------------------------------------------------------

void ShopManager::PotionUpdate() {
  const CharacterManager* hero = CharacterManager::Instance();
  const GameManager* gm = GameManager::Instance();
  if (!hero || !gm || !objPotionPanel) return;
  // Potions are paid for from the wallet, and both buying methods end in this update, so the
  // amounts held are redrawn with the prices.
  WalletUpdate();
  // Without a finish object the price is worked out as for a stage count of 1.
  const std::int64_t base = PotionBasePrice(gm->finish ? gm->finish->GetClearStageCount() : 1);
  if (Label* l = PanelLabel(objPotionPanel, "hpLabel/HPPotion/Label"))
    l->SetText(std::to_string(hero->GetHPPotion()));
  if (Label* l = PanelLabel(objPotionPanel, "manaLabel/ManaPotion/Label"))
    l->SetText(std::to_string(hero->GetManaPotion()));
  // Written as bare digits and not through GoldText, because the buying methods read the price
  // back from this label.
  if (Label* l = PanelLabel(objPotionPanel, "hpLabel/Money/Label"))
    l->SetText(std::to_string(HpPotionPrice(base, hero->GetHPPotion())));
  if (Label* l = PanelLabel(objPotionPanel, "manaLabel/Money/Label"))
    l->SetText(std::to_string(ManaPotionPrice(base, hero->GetManaPotion())));
}

// The label is the source of the price charged, so PotionUpdate must have filled it first; an
// unreadable label gives 0.
std::int64_t ShopManager::GetRequiredValueHPPotion() const {
  return ParseLabel(PanelLabel(objPotionPanel, "hpLabel/Money/Label"));
}

std::int64_t ShopManager::GetRequiredValueManaPotion() const {
  return ParseLabel(PanelLabel(objPotionPanel, "manaLabel/Money/Label"));
}

// Updates whether or not the purchase went through; the price depends on the number held, so after
// a purchase the next one must be worked out afresh.
void ShopManager::BuyHPPotion() {
  if (CharacterManager* hero = CharacterManager::Instance()) hero->BuyHPPotion(GetRequiredValueHPPotion());
  PotionUpdate();
}

void ShopManager::BuyManaPotion() {
  if (CharacterManager* hero = CharacterManager::Instance())
    hero->BuyManaPotion(GetRequiredValueManaPotion());
  PotionUpdate();
}

void ShopManager::BuyPotion() {
  if (posPotion == 0) BuyHPPotion();
  if (posPotion == 1) BuyManaPotion();
}

// --- Item tab ----------------------------------------------------------------------------------------

void ShopManager::InitItemPanel() {
  if (!objItemPanel) return;
  const GameManager* gm = GameManager::Instance();
  const bool endless = gm && gm->isEndlessMode;
  for (std::string_view entry : kSlotEntries)
    if (SceneObject* o = objItemPanel->FindChild(entry)) SetShown(o->FindChild("SelectedBox"), false);
  // Endless mode shows gloves in place of pants and the other modes the reverse, so just one of
  // the two entries is hidden.
  SetShown(objItemPanel->FindChild(endless ? "pantsLabel" : "glovesLabel"), false);
  if (SceneObject* o = objItemPanel->FindChild("weaponLabel")) SetShown(o->FindChild("SelectedBox"), true);
}

// Searches the item table by id. An id that is not in it is logged and gives picture 0, the same
// value SelectedItemUpdate uses when there is no upgrade.
PictureId ShopManager::FindItemTexture(int id) const {
  const GameManager* gm = GameManager::Instance();
  if (gm)
    for (const ITEM& it : gm->itemArray)
      if (it.id == id) return Engine::Current().GetResources().LoadPicture(it.itemTexturePath);
  log::Info("Item Texture is Nullid : " + std::to_string(id));
  return 0;
}

int ShopManager::FindRequireMoney(int id) const {
  const GameManager* gm = GameManager::Instance();
  return gm ? pellmoor::FindRequireMoney(gm->itemArray, id) : 0;
}

ITEM ShopManager::FindItem(std::string_view name) const {
  const GameManager* gm = GameManager::Instance();
  return gm ? FindItemByName(gm->itemArray, name) : ITEM{};
}

// Answers false without a play controller, so callers then treat the item as having no successor.
bool ShopManager::IsSameType(int id1, int id2) const {
  const GameManager* gm = GameManager::Instance();
  return gm && pellmoor::IsSameType(gm->itemArray, id1, id2, gm->isEndlessMode);
}

void ShopManager::ItemUpdate() {
  const CharacterManager* hero = CharacterManager::Instance();
  const GameManager* gm = GameManager::Instance();
  if (!hero || !gm || !objItemPanel) return;
  for (Slot s : kAllSlots) {
    // Skips the entry InitItemPanel hid, so the hero's item for the unused slot is not looked up.
    if (s == Slot::PANTS && gm->isEndlessMode) continue;
    if (s == Slot::GLOVES && !gm->isEndlessMode) continue;
    SceneObject* entry = objItemPanel->FindChild(std::string(InfoOf(s).name) + "Label");
    if (entry) ShowPicture(entry->FindChild("Texture"), FindItemTexture(hero->GetItemID(s)));
  }
}

// Shows the worn item beside the next one of its line. It works from the type passed in and does
// not read the current selection, which ItemTabManager.Select changes after this call.
void ShopManager::SelectedItemUpdate(std::string_view type) {
  Slot s;
  const CharacterManager* hero = CharacterManager::Instance();
  const GameManager* gm = GameManager::Instance();
  if (!SlotOfName(type, s) || !hero || !gm || !objItemPanel) return;
  WalletUpdate();
  const int id = hero->GetItemID(s);
  ShowPicture(objItemPanel->FindChild("SelectedItem/Texture"), FindItemTexture(id));
  Label* money = PanelLabel(objItemPanel, "Money/Label");
  // For worn id 12 this asks about rows 12 and 13: if they belong together, row 13 supplies the
  // upgrade picture and price, otherwise the picture is cleared and the price is "0 G".
  if (IsSameType(id, id + 1)) {
    ShowPicture(objItemPanel->FindChild("UpgradeItem/Texture"), FindItemTexture(id + 1));
    if (money) money->SetText(GoldText(FindRequireMoney(id + 1)));
  } else {
    ShowPicture(objItemPanel->FindChild("UpgradeItem/Texture"), 0);
    if (money) money->SetText("0 G");
  }
}

// The price depends on the slot, the worn item and the chosen character, so it must be shown again
// after an upgrade as well as after a change of slot.
void ShopManager::SelectedOptionMoney(std::string_view type) {
  Slot s;
  const CharacterManager* hero = CharacterManager::Instance();
  const GameManager* gm = GameManager::Instance();
  if (!SlotOfName(type, s) || !hero || !gm) return;
  if (Label* l = PanelLabel(objItemPanel, "OptionMoney/Label"))
    l->SetText(std::to_string(OptionPrice(s, hero->GetItemID(s), gm->selectedChar)));
}

void ShopManager::SetItemInfo(std::string_view infoText) {
  if (Label* l = PanelLabel(objItemPanel, "ItemInfo/Label")) l->SetText(infoText);
}

void ShopManager::BuyItem() {
  if (ItemTabManager* items = ItemTabManager::Instance()) items->ClickUp();
}

void ShopManager::Move(int dir) {
  ItemTabManager* items = ItemTabManager::Instance();
  const GameManager* gm = GameManager::Instance();
  if (!items || !gm) return;
  // ItemTabMove gets the mode because the entries on show differ with it; Select ignores a name it
  // does not know.
  items->Select(ItemTabMove(items->GetSelectedType(), static_cast<PadMove>(dir), gm->isEndlessMode));
}

void ShopManager::UpInItemTab() { Move(static_cast<int>(PadMove::UP)); }
void ShopManager::DownInItemTab() { Move(static_cast<int>(PadMove::DOWN)); }
void ShopManager::LeftInItemTab() { Move(static_cast<int>(PadMove::LEFT)); }
void ShopManager::RightInItemTab() { Move(static_cast<int>(PadMove::RIGHT)); }

// --- Monster-level panel -----------------------------------------------------------------------------

SceneObject* ShopManager::MonsterEntry(int id) const {
  // Row id 1005 is looked up as "1005(Clone)", the name PrepareMonsterPanel gives its entry; both
  // must use the same form.
  return gridMonster ? gridMonster->FindChild(std::to_string(id) + "(Clone)") : nullptr;
}

void ShopManager::ShowIn(int id, std::string_view path, bool shown) {
  if (SceneObject* entry = MonsterEntry(id)) SetShown(entry->FindChild(path), shown);
}

void ShopManager::PrepareItemPictures() const {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  Resources& res = Engine::Current().GetResources();
  // The returned ids are dropped: the calls are made for the loading, with the same paths
  // FindItemTexture uses later.
  for (const ITEM& it : gm->itemArray) res.LoadPicture(it.itemTexturePath);
}

// Makes one hidden entry for each monster row, in table order. It may run before the window
// starts, and it leaves the run's level for InitMonster to apply.
void ShopManager::PrepareMonsterPanel() {
  const GameManager* gm = GameManager::Instance();
  Scene* scene = &Object().OwnerScene();
  const Template* t = scene ? scene->FindTemplate(monsterTemplate) : nullptr;
  // A grid that already has children is left alone, so a second call adds no duplicates.
  if (!gm || !gridMonster || !t || !gridMonster->Children().empty()) return;
  monsterLevelPending_ = true;
  std::vector<Label*> labels;
  for (const MonsterProperty& row : gm->monsterArray) {
    SceneObject& entry = scene->Instantiate(*t, gridMonster);
    entry.SetName(std::to_string(row.id) + "(Clone)");
    if (SceneObject* pic = entry.FindChild("MonsterTexture")) {
      ShowPicture(pic, Engine::Current().GetResources().LoadPicture(row.texture1Path));
      pic->SetActive(false);
    }
    if (Label* money = PanelLabel(&entry, "Money/Label")) money->SetText(GoldText(row.up_money));
    SetShown(entry.FindChild("Button/Label"), false);
    // The copies come after the scene's labels took the language's font: they take it too, or a Korean
    // caption would be drawn in a Latin font.
    labels.clear();
    entry.GetAllInChildren(labels, true);
    for (Label* l : labels) UseLanguageFont(l);
    // Hidden until the panel lays out the entries around the run's monster level.
    entry.SetActive(false);
  }
}

// The build does nothing if the entries were prepared earlier, but the pending flag is then still
// set, so the level is applied once in either case.
void ShopManager::InitMonster() {
  PrepareMonsterPanel();
  const GameManager* gm = GameManager::Instance();
  if (!gm || !monsterLevelPending_) return;
  monsterLevelPending_ = false;
  const int level = gm->GetMonsterLevel();
  // At level 3, rows 0, 1 and 2 are marked as met and row 3 is the one left unlocked. The size
  // check covers a level beyond the table.
  for (int i = 0; i < level && i < static_cast<int>(gm->monsterArray.size()); ++i) {
    const int id = gm->monsterArray[static_cast<std::size_t>(i)].id;
    DisableUpButton(id);
    EnableMonster(id);
    // The next entry opens whenever there is one: a fixed row limit would lock the entry that can be
    // bought past it (endless runs start at level 31).
    if (i + 1 < static_cast<int>(gm->monsterArray.size()))
      UnlockMonster(gm->monsterArray[static_cast<std::size_t>(i) + 1].id);
  }
  // Laid out after the marking, because the layout looks at each entry's button to decide whether
  // its price shows.
  LayoutMonsterGrid();
}

// Chooses which 18 entries are active and places them. It reads the current monster level, so it
// has to run again after each purchase.
void ShopManager::LayoutMonsterGrid() {
  const GameManager* gm = GameManager::Instance();
  if (!gm || !gridMonster) return;
  // Three rows of six: the monsters met last, then the levels still to buy.
  constexpr int kColumns = 6, kRows = 3, kShown = kColumns * kRows, kMetShown = 11;
  constexpr Vec2 kSpacing{130, 112};
  const int total = static_cast<int>(gridMonster->Children().size());
  // At level 31 with 60 entries, first is 20: entries 20 to 30 are the last 11 met and 31 to 37
  // are still to buy. Near the end it stops at total - 18 to keep the grid full; the inner max
  // keeps the upper bound from going below 0.
  const int first = std::clamp(gm->GetMonsterLevel() - kMetShown, 0, std::max(0, total - kShown));
  int index = 0;
  for (SceneObject* entry : gridMonster->Children()) {
    // Counting by position relies on the children standing in the same order as the monster table.
    const int at = index++ - first;
    const bool shown = at >= 0 && at < kShown;
    entry->SetActive(shown);
    if (!shown) continue;
    // A level bought already has no price to show.
    SceneObject* button = entry->FindChild("Button");
    SetShown(entry->FindChild("Money"), button && button->ActiveSelf());
    const int column = at % kColumns;
    const int gridRow = at / kColumns;  // whole rows: the grid fills left to right, then down
    // Columns are centred on the grid's origin, from x -325 to 325. Entry 7 is in column 1 of row
    // 1, at x -195 and y -112.
    entry->SetLocalPosition({(static_cast<float>(column) - (kColumns - 1) / 2.f) * kSpacing.x,
                             -static_cast<float>(gridRow) * kSpacing.y, 0});
  }
}

void ShopManager::MonsterInit() {
  const GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Puts every row back to its locked state first; the first row is then opened as met and the
  // second unlocked, as at level 1.
  for (const MonsterProperty& row : gm->monsterArray) {
    EnableUpButton(row.id);
    DisableMonster(row.id);
    LockMonster(row.id);
  }
  if (gm->monsterArray.empty()) return;
  DisableUpButton(gm->monsterArray[0].id);
  EnableMonster(gm->monsterArray[0].id);
  if (gm->monsterArray.size() > 1) UnlockMonster(gm->monsterArray[1].id);
}

// Takes the id of a monster row. The panel changes only if UpMonster accepts, so a refused
// purchase leaves the entry as it was.
void ShopManager::ClickMonsterUp(int id) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // Levels are bought strictly in order: at level 5 only id 1005 passes, and an entry met earlier
  // or further ahead gives the locked message.
  if (id != gm->GetMonsterLevel() + 1000) {
    gm->economy->DisplayError(TextTable::Instance().Get("Locked"), 1, 0);
    return;
  }
  if (!gm->UpMonster(id)) return;
  EnableMonster(id);
  DisableUpButton(id);
  // Ids are taken to run on from 1000, so id - 999 is the index of the following row: after 1005
  // it is 6, and 1006 is unlocked if the table reaches that far.
  if (id - 999 < static_cast<int>(gm->monsterArray.size())) UnlockMonster(id + 1);
  LayoutMonsterGrid();
}

void ShopMonsterManager::Describe(TypeBuilder<ShopMonsterManager>& b) {
  b.Op("ClickUp", &ShopMonsterManager::ClickUp);
}

void ShopMonsterManager::OnPress(bool down) {
  // Buys on release, not when the press begins.
  if (!down) ClickUp();
}

// The button carries no id of its own, so it takes it from the name of the entry it sits in.
void ShopMonsterManager::ClickUp() {
  const SceneObject* entry = Object().Parent();
  if (!entry || !ShopManager::Instance()) return;
  const std::string& name = entry->Name();
  int id = 0;
  // Reading stops at the first character that is not a digit, so "1005(Clone)" gives 1005. A name
  // with no leading number leaves 0, which matches no monster level from 0 up.
  std::from_chars(name.data(), name.data() + name.size(), id);
  ShopManager::Instance()->ClickMonsterUp(id);
}

}  // namespace pellmoor
