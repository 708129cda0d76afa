// Tells the player what became of the saved state: for a few seconds after a start that restored the backup
// or began from the defaults (with where the damaged file was kept), and for as long as the game cannot
// save (another program holds the file, the file takes no writes, or no file could be opened). It watches the
// preference store that SecurePrefs works on; a store that has nothing to tell, such as the in-memory one of
// tests, leaves it hidden. A start is told once a session, not again when the play scene reloads.
//
// Scene: the object holds a Panel, whose alpha fades the notice out, and a child "Box" (hidden while there
// is nothing to say) with a sprite that is sized to the text and a label "Box/Text". Property: "seconds",
// how long the start notice stays (real time, so pausing does not keep it up), 8 by default.
#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace pellmoor {

class Label;
class Panel;
class PrefStore;
class SceneObject;
class Sprite;

class StoreNotice : public Component {
 public:
  static constexpr float kDefaultSeconds = 8;
  static constexpr float kFadeSeconds = 0.5f;

  static void RegisterType();
  void Configure(const Props& props) override;
  void OnStart() override;
  void OnFrame(float step) override;

  // The text shown, empty while hidden.
  std::string_view Shown() const;
  // Forgets which store's start was told (tests).
  static void ForgetToldStart();

 private:
  enum class Showing : std::uint8_t { Nothing, Start, CannotSave, CannotWrite };
  void Show(Showing what);

  SceneObject* box_ = nullptr;
  Label* text_ = nullptr;
  Sprite* band_ = nullptr;
  Panel* panel_ = nullptr;
  float seconds_ = kDefaultSeconds;
  float startLeft_ = 0;
  std::string startText_;
  Showing showing_ = Showing::Nothing;
};

}  // namespace pellmoor
