// The artifact window of the play scene: a grid of the twenty artifacts (four rows of five), each owned
// one with its picture and level, and the three worn slots below. Touching an owned artifact wears it in
// the first free slot, touching a worn slot takes it off; the choice is saved at once and the hero's
// abilities follow when the window closes. A keypad cursor walks the grid and the slots.
// ArtifactTooltip, on each artifact picture, shows the artifact's description while pressed (or while Z
// is held with the cursor on it).
#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "progression/ArtifactRules.h"

namespace pellmoor {

class Label;
class PictureWidget;
class SceneObject;
class GameManager;

class ArtifactEquipManager : public Component {
 public:
  static void Describe(TypeBuilder<ArtifactEquipManager>& b);
  static ArtifactEquipManager* Instance();
  ~ArtifactEquipManager() override;

  std::array<int, kArtifactWornSlots> charArtifact{};  // the window's copy of the worn slots
  std::array<PictureWidget*, kArtifactWornSlots> textureArtifact{};
  std::array<Label*, kArtifactWornSlots> lvArtfact{};
  SceneObject* objArtifactEquip = nullptr;
  int posArtifact = 0;      // keypad cursor in the grid, 0..19
  int posCharArtifact = 0;  // keypad cursor in the worn slots, 0..2
  int menuType = 0;         // 0 the grid, 1 the worn slots
  Color activeColor{102 / 255.0f, 201 / 255.0f, 253 / 255.0f, 1};
  Color disableColor{62 / 255.0f, 86 / 255.0f, 114 / 255.0f, 1};

  void OnCreate() override;
  void OnStart() override;
  void Configure(const Props& props) override;

  void InitArtifact();
  void Open();
  void Close();
  bool IsOpened() const;
  // The artifact button and the close button (or the back key).
  void OpenArtifactInven();
  void CloseArtifactInven();
  // Wear artifact n (1..20); take slot k (1..3) off.
  void Click(int n);
  void ClickCharArtifact(int k);
  void UpMenu();
  void DownMenu();
  void LeftMenu();
  void RightMenu();
  void ClickArtifact();
  SceneObject* GetCurrentObject() const;
  int GetArtifactState(int num) const;
  void SetJoyPad();
  void SetKeyPad();

 private:
  template <int N>
  void ClickN() {
    Click(N);
  }
  template <int K>
  void ClickCharN() {
    ClickCharArtifact(K);
  }
  template <int... N>
  static void AddClicks(TypeBuilder<ArtifactEquipManager>& b, std::integer_sequence<int, N...>);

  SceneObject* Entry(int n) const;
  SceneObject* Select(int k) const;
  int LevelShown(int n) const;
  void SaveSlots();
  void UpdateCharArtifact();
  void SetSlotLevel(int slot);
  void ChangeMenu();
};

class ArtifactTooltip : public Component {
 public:
  std::string description;
  std::string saveTempString;

  void OnStart() override;
  void OnFrame(float step) override;
  void OnPress(bool down) override;
  // The description of the artifact this picture shows, its values filled from the saved level.
  std::string BuildText() const;

 private:
  bool zShown_ = false;
};

}  // namespace pellmoor
