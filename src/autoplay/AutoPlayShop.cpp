// The headless player's shopping: between stages (before the first fight of the stage after a clear) and
// at a game over (a rest in endless mode) it opens the shop once, buys what a sensible player would, one tap
// at a time (the cheapest attribute level its gems pay for, the cheapest next item its gold pays for, a
// potion when it carries few, now and then an option roll), then closes the shop and plays on.
#include <array>
#include <charconv>
#include <limits>
#include <string>

#include "autoplay/AutoPlay.h"
#include "combat/CharacterManager.h"
#include "combat/Equipment.h"
#include "platform/engine/Random.h"
#include "platform/ui/Label.h"
#include "play/GameManager.h"
#include "play/PlayWindows.h"
#include "progression/ItemTabManager.h"
#include "progression/ShopManager.h"
#include "progression/ShopRules.h"

namespace pellmoor {

namespace {

constexpr double kShopLookSeconds = 1.5;  // a look at the game-over panel before the shop
constexpr int kPotionsWanted = 2;         // potions of each kind worth carrying
constexpr int kOptionRollChance = 25;     // percent of visits with gems to spare that roll options

SceneObject* Shown(SceneObject* root, std::string_view path) {
  if (!root || !root->ActiveInScene()) return nullptr;
  SceneObject* o = path.empty() ? root : root->FindChild(path);
  return o && o->ActiveInScene() ? o : nullptr;
}

std::int64_t Number(SceneObject* root, std::string_view path) {
  SceneObject* o = root ? root->FindChild(path) : nullptr;
  const Label* l = o ? o->Get<Label>() : nullptr;
  if (!l) return -1;
  std::int64_t v = -1;
  const std::string& t = l->Text();
  if (std::from_chars(t.data(), t.data() + t.size(), v).ec != std::errc{}) return -1;
  return v;
}

// One wanted purchase: the tab it is on, the slot to select first (item tab), the button to tap.
struct Want {
  int tab = -1;
  std::string_view slot;
  std::string button;
};

}  // namespace

bool AutoPlayer::HandleShop(Engine& engine, GameManager& gm, CharacterManager& hero, double now) {
  ShopManager* shop = ShopManager::Instance();
  if (!shop) return false;
  Random& rnd = engine.GetRandom();
  const GameState restState = gm.isEndlessMode ? GameState::BREAKTIME : GameState::GAMEOVER;
  SceneObject* restPanel = gm.isEndlessMode ? gm.windows->objBreaktime : gm.windows->objGameover;
  auto tap = [&](SceneObject* o, float pauseLo, float pauseHi) {
    Tap(engine, WorldToPixels(o->Position()));
    nextAction_ = now + rnd.Range(pauseLo, pauseHi);
    return true;
  };
  if (gm.gameState == GameState::CLEAR) shopAfterClear_ = true;
  if (gm.gameState == GameState::PLAY) {
    shopVisited_ = false;
    // After a stage clear, before the next stage's first fight: the shop button beside the go button.
    SceneObject* button =
        gm.windows->labelShop ? Shown(gm.windows->labelShop->Object().Parent(), "") : nullptr;
    if (!shopAfterClear_ || hero.charState != CharState::READY || gm.bScroll || !button) return false;
    shopAfterClear_ = false;
    rolledThisVisit_ = false;
    return tap(button, 0.4f, 0.8f);
  }
  if (gm.gameState == restState) {
    if (shopVisited_) return false;
    SceneObject* button = Shown(restPanel, "ShopButton");
    if (!button) return false;
    if (panelSeenAt_ < 0) panelSeenAt_ = now;
    if (now - panelSeenAt_ < kShopLookSeconds) return true;
    panelSeenAt_ = -1;
    shopVisited_ = true;
    rolledThisVisit_ = false;
    return tap(button, 0.4f, 0.8f);
  }
  if (gm.gameState != GameState::SHOP) return false;
  SceneObject& root = shop->Object();
  const std::int64_t gold = gm.run.coinAmount.Get();
  const int gems = hero.GetGem();

  // What to buy next, cheapest first within each kind.
  Want want;
  {
    // Attribute levels: strength and endurance before dexterity and intellect, the cheapest of a pair.
    static constexpr std::array<std::string_view, 4> kRows = {"strLabel", "hpLabel", "dexLabel", "intLabel"};
    SceneObject* panel = shop->objCharPanel;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      if (i == 2 && !want.button.empty()) break;  // a strength or endurance level first
      const std::int64_t price = Number(panel, std::string(kRows[i]) + "/Money/Label");
      SceneObject* caption = panel ? panel->FindChild(std::string(kRows[i]) + "/Button/Label") : nullptr;
      const bool max = caption && caption->Get<Label>() && caption->Get<Label>()->Text() == "MAX";
      if (max || price <= 0 || price > gems || price >= best) continue;
      best = price;
      want = {kCharTab, {}, std::string(panel->Name()) + "/" + std::string(kRows[i]) + "/Button"};
    }
  }
  if (want.button.empty()) {
    // The next item of a line: the cheapest the gold covers.
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (Slot s :
         {Slot::WEAPON, Slot::ARMOR, Slot::HELMET, Slot::PANTS, Slot::GLOVES, Slot::SHIELD, Slot::SHOES}) {
      if (s == (gm.isEndlessMode ? Slot::PANTS : Slot::GLOVES)) continue;  // the leg slot of the other mode
      const int id = hero.GetItemID(s);
      if (!IsSameType(gm.itemArray, id, id + 1, gm.isEndlessMode)) continue;
      const std::int64_t price = FindRequireMoney(gm.itemArray, id + 1);
      if (price <= 0 || price > gold || price >= best) continue;
      best = price;
      want = {kItemTab, InfoOf(s).name, "ItemPanel/BuyButton"};
    }
  }
  if (want.button.empty()) {
    // A potion while it carries few and the price leaves most of the gold.
    SceneObject* panel = shop->objPotionPanel;
    const std::int64_t hp = Number(panel, "hpLabel/Money/Label");
    const std::int64_t mana = Number(panel, "manaLabel/Money/Label");
    if (hero.GetHPPotion() < kPotionsWanted && hp > 0 && hp * 3 <= gold)
      want = {kPotionTab, {}, "PotionPanel/hpLabel/Button"};
    else if (hero.GetManaPotion() < kPotionsWanted && mana > 0 && mana * 3 <= gold)
      want = {kPotionTab, {}, "PotionPanel/manaLabel/Button"};
  }
  if (want.button.empty() && !rolledThisVisit_ &&
      gems >= OptionPrice(Slot::WEAPON, hero.GetWeaponID(), gm.selectedChar) + 5 &&
      rnd.Range(0, 100) < kOptionRollChance) {
    want = {kItemTab, "weapon", "ItemPanel/OptionButton"};
    rolledThisVisit_ = true;
  }
  if (want.button.empty()) {
    if (SceneObject* close = Shown(&root, "CloseButton")) return tap(close, 0.5f, 1.0f);
    gm.windows->CloseShop();  // what the close button does
    return true;
  }
  static constexpr std::array<std::string_view, 4> kTabs = {"CharTab", "ItemTab", "PotionTab", "GemTab"};
  if (shop->GetTabType() != want.tab)
    if (SceneObject* t = Shown(&root, kTabs[static_cast<std::size_t>(want.tab)])) return tap(t, 0.3f, 0.6f);
  const ItemTabManager* items = ItemTabManager::Instance();
  if (!want.slot.empty() && items && items->GetSelectedType() != want.slot)
    if (SceneObject* e = Shown(&root, "ItemPanel/" + std::string(want.slot) + "Label"))
      return tap(e, 0.3f, 0.6f);
  if (SceneObject* b = Shown(&root, want.button)) {
    ++purchases;
    return tap(b, 0.4f, 0.8f);
  }
  if (SceneObject* close = Shown(&root, "CloseButton")) return tap(close, 0.5f, 1.0f);
  return false;
}

}  // namespace pellmoor
