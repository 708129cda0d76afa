// The item tab of the shop: the selected slot, its description, buying the next item of its line for
// gold and a new roll of its two options for gems. ItemTooltip shows an item picture's description while
// it is pressed.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "combat/Equipment.h"
#include "platform/engine/Component.h"

namespace pellmoor {

class SceneObject;

// The description of an item row: its attack range or defence and, unless `preview` (the next item of the
// line), the worn slot's options above 0, coloured by grade (the gloves' without colour).
std::string ItemDescription(const ITEM& row, bool preview, const EquipmentOptions& options,
                            const OptionGrades& grades,
                            const std::function<std::string(std::string_view)>& localize);

class ItemTabManager : public Component {
 public:
  static ItemTabManager* Instance() { return instance_; }
  static void Describe(TypeBuilder<ItemTabManager>& b);

  ~ItemTabManager() override;
  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnStart() override;

  void SelectWeapon() { Select("weapon"); }
  void SelectArmor() { Select("armor"); }
  void SelectHelmet() { Select("helmet"); }
  void SelectPants() { Select("pants"); }
  void SelectGloves() { Select("gloves"); }
  void SelectShield() { Select("shield"); }
  void SelectShoes() { Select("shoes"); }
  // Selects a slot by its name ("weapon" ...); another name changes nothing.
  void Select(std::string_view slot);
  // Buys the next item of the selected slot's line.
  void ClickUp();
  // Buys a new roll of the selected slot's options.
  void AddOption();
  // Selects the first slot whose next item the gold held covers (weapon, shield, helmet, armor, pants,
  // shoes).
  void AutoItemSelect();
  const std::string& GetSelectedType() const { return selectedType; }

  std::string selectedType = "weapon";
  std::string description;

 private:
  static ItemTabManager* instance_;
};

// On an item picture: the description of the item it shows, in the tooltip, while pressed.
class ItemTooltip : public Component {
 public:
  static void Describe(TypeBuilder<ItemTooltip>&) {}
  void OnPress(bool isDown) override;

  std::string description;
};

}  // namespace pellmoor
