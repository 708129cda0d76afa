// The shop window of the play scene, on the object "/UIRoot/Shop": its four tabs (character, item,
// potion, gem), the labels and pictures of each panel, the potion prices and the gamepad cursor inside
// the tabs. Opening and closing it are the controller's (PlayWindows.OpenShop and CloseShop).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DataTables.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Render.h"

namespace pellmoor {

class Label;
class SceneObject;

class ShopManager : public Component {
 public:
  static ShopManager* Instance() { return instance_; }
  static void Describe(TypeBuilder<ShopManager>& b);

  static constexpr Color kActiveColor{83 / 255.f, 167 / 255.f, 171 / 255.f, 1};
  static constexpr Color kDisableColor{98 / 255.f, 95 / 255.f, 95 / 255.f, 1};
  static constexpr Color kLvUpColor{19 / 255.f, 249 / 255.f, 0, 1};

  ~ShopManager() override;
  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnStart() override;

  // --- Tabs --------------------------------------------------------------------------------------------
  void ClickCharTab();
  void ClickItemTab();
  void ClickPotionTab();
  void ClickGemTab();
  // The monster-level panel, shown in place of the four tabs' panels; any tab switch hides it again.
  void ClickMonsterTab();
  void ChangeLeftTab();
  void ChangeRightTab();
  int GetTabType() const { return tabType; }

  // --- Character tab -----------------------------------------------------------------------------------
  void CharacterUpdate();
  void UpCharacterStat();
  void ChangePanelForEndless();
  void UpInCharacterTab() { posCharacter = posCharacter > 0 ? posCharacter - 1 : 0; }
  void DownInCharacterTab() { posCharacter = posCharacter < 3 ? posCharacter + 1 : 3; }

  // --- Potion tab --------------------------------------------------------------------------------------
  void PotionUpdate();
  // The price the row's label shows now, so that the price charged is the price shown.
  std::int64_t GetRequiredValueHPPotion() const;
  std::int64_t GetRequiredValueManaPotion() const;
  void BuyPotion();
  void BuyHPPotion();
  void BuyManaPotion();
  void UpInPotionTab() { posPotion = 0; }
  void DownInPotionTab() { posPotion = 1; }

  // --- Item tab ----------------------------------------------------------------------------------------
  void InitItemPanel();
  void ItemUpdate();
  void SelectedItemUpdate(std::string_view type);
  void SelectedOptionMoney(std::string_view type);
  void SetItemInfo(std::string_view infoText);
  void BuyItem();
  // The picture of an item's row; 0 (and a log line) when there is none.
  PictureId FindItemTexture(int id) const;
  // The price of an item row (0 when there is none), the first row of a name (an all-zero row when there
  // is none), and whether two ids are of one line (the subtype counts in story mode only).
  int FindRequireMoney(int id) const;
  ITEM FindItem(std::string_view name) const;
  bool IsSameType(int id1, int id2) const;
  void UpInItemTab();
  void DownInItemTab();
  void LeftInItemTab();
  void RightInItemTab();

  // --- Monster-level panel -----------------------------------------------------------------------------
  // One entry per monster row under gridMonster, then the first entries up to the monster level shown.
  void InitMonster();
  // Makes the entries (one copy of the entry template per monster row) while the scene starts, so that
  // the window's first opening in a run makes nothing; InitMonster then only shows the monster level.
  void PrepareMonsterPanel();
  // Loads the picture of every item row while the scene starts (once per process: pictures are kept),
  // so that buying and selecting items in play loads nothing.
  void PrepareItemPictures() const;
  // Every entry locked and unmet but the first, which is met, and the second, which is unlocked.
  void MonsterInit();
  void EnableMonster(int id) { ShowIn(id, "MonsterTexture", true), ShowIn(id, "Undefined", false); }
  void DisableMonster(int id) { ShowIn(id, "MonsterTexture", false), ShowIn(id, "Undefined", true); }
  void UnlockMonster(int id) { ShowIn(id, "Button/Label", true), ShowIn(id, "Button/Texture", false); }
  void LockMonster(int id) { ShowIn(id, "Button/Label", false), ShowIn(id, "Button/Texture", true); }
  void EnableUpButton(int id) { ShowIn(id, "Button", true); }
  void DisableUpButton(int id) { ShowIn(id, "Button", false); }
  // An entry's button: the next level is bought for gold, any other entry says it is locked.
  void ClickMonsterUp(int id);
  // Shows the entries around the monster level (the last met ones and the next ones to buy), laid out
  // in the grid; the others wait hidden.
  void LayoutMonsterGrid();
  // The entry of a monster id ("1003(Clone)"), or null.
  SceneObject* MonsterEntry(int id) const;

  // --- Set by the scene --------------------------------------------------------------------------------
  SceneObject *objCharPanel = nullptr, *objChar2Panel = nullptr, *objItemPanel = nullptr,
              *objPotionPanel = nullptr, *objGemPanel = nullptr;
  SceneObject *objCharTab = nullptr, *objItemTab = nullptr, *objGemTab = nullptr, *objPotionTab = nullptr;
  SceneObject* gridMonster = nullptr;
  SceneObject *objMonsterPanel = nullptr, *objMonsterTab = nullptr;
  std::string monsterTemplate;  // the scene template of one monster-level entry
  int tabType = 0;
  int posCharacter = 0;
  int posPotion = 0;

 private:
  // Entries made but not yet shown at the monster level of the run.
  bool monsterLevelPending_ = false;

  void ChangeTab(int temp);
  void ShowIn(int id, std::string_view path, bool shown);
  // The gold and gems held, under the panels.
  void WalletUpdate();
  void Move(int dir);
  Label* PanelLabel(SceneObject* panel, std::string_view path) const;

  static ShopManager* instance_;
};

// On a monster-level entry's button: its release buys the entry's level (the entry is named after the
// monster's id).
class ShopMonsterManager : public Component {
 public:
  static void Describe(TypeBuilder<ShopMonsterManager>& b);
  void OnPress(bool down) override;
  void ClickUp();
};

}  // namespace pellmoor
