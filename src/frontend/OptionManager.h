// The player's options and the options window, one per scene (the menu and the play scene): music,
// effect sounds, weather, vibration and the on-screen button layout, stored in the saved state when the
// window closes; and this computer's settings in the same window (full screen, the language, reduced shake
// and flashes, the keys of the play controls), stored as they change. The window's buttons bind these
// operations by name; the cursor operations serve a pad or the arrow keys.
#pragma once
#include <optional>
#include <string>

#include "core/KeyBindings.h"
#include "core/PlayerOptions.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class Label;

class OptionManager : public Component, public PlayerOptions {
 public:
  static OptionManager* Instance() { return instance_; }
  static void Describe(TypeBuilder<OptionManager>& b);

  ~OptionManager() override;
  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame(float step) override;
  void OnDestroy() override;

  void LoadOption();
  void SaveOption();
  void OpenOption() override;
  void CloseOption() override;
  bool IsOpend() const override;
  // The window's close button and the Escape key: closes it as its scene closes windows (the play scene
  // gives the controls back, the menu shows its buttons again).
  void ClickClose();
  void UpdateOption();

  void OnBGM();
  void OffBGM();
  void OnSFX();
  void OffSFX();
  void OnWeather();
  void OffWeather();
  void OnVibrate();
  void OffVibrate();
  void TypeOne();
  void TypeTwo();

  int GetBGMOption() const override { return optionBGM; }
  int GetSFXOption() const override { return optionSFX; }
  int GetWeatherOption() const override { return optionWeather; }
  int GetButtonOption() const override { return optionButton; }
  int GetVibrateOption() const override { return optionVibrate; }

  // The cursor: rows 0 music, 1 sound, 2 weather, 3 vibration.
  void UpMenu();
  void DownMenu();
  void ChangeMenu(int pos);
  // The cursor's row on (0) or off (1).
  void ChangeOption(int type);

  // --- This computer's settings ---------------------------------------------------------------------
  void OnFullscreen();
  void OffFullscreen();
  void OnReducedMotion();
  void OffReducedMotion();
  // The language setting steps through "System" and the twelve; the scene takes it at once.
  void NextLanguage();
  void PrevLanguage();
  void SetLanguageSetting(std::string_view setting);
  // A key button was pressed: the next key pressed binds that action (Escape leaves it as it was).
  void RebindAttack() { StartRebind(PlayAction::Attack); }
  void RebindSkill() { StartRebind(PlayAction::Skill); }
  void RebindHPPotion() { StartRebind(PlayAction::HPPotion); }
  void RebindManaPotion() { StartRebind(PlayAction::ManaPotion); }
  void RebindSpecial() { StartRebind(PlayAction::Special); }
  void StartRebind(PlayAction a);
  bool WaitingForKey() const override { return rebinding_.has_value(); }
  void ResetKeys();

  int optionBGM = 1;
  int optionSFX = 1;
  int optionWeather = 1;
  int optionButton = 1;
  int optionVibrate = 1;
  int posOption = 0;
  SceneObject* objOptionPanel = nullptr;
  SceneObject* objHideWhileOpen = nullptr;  // the menu's buttons, hidden behind the window
  static constexpr Color OnColor = Color::FromBytes(255, 174, 0);
  static constexpr Color OffColor = Color::FromBytes(98, 95, 95);

 private:
  void Pair(const char* on, const char* off, bool isOn);
  void Click();
  void ApplyLanguage();
  void ShowKeys();
  void ShowLanguage();
  void FinishRebind(Key k);
  Label* LabelOf(const char* path) const;

  std::optional<PlayAction> rebinding_;
  bool shownFullscreen_ = false;
  static OptionManager* instance_;
};

}  // namespace pellmoor
