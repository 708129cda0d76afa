// The tooltip: a label (with an optional background sprite) shown near the pointer on demand. One per
// scene; the last one built is the instance. Its object hides itself when created and shows on Show.
#pragma once
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace pellmoor {

class Label;
class Sprite;

class Tooltip : public Component {
 public:
  Tooltip();
  ~Tooltip() override;
  // The tooltip of the scenes, or null when none exists.
  static Tooltip* Instance();
  // Show and Hide on the instance; nothing happens when the scene has no tooltip.
  static void ShowText(std::string_view text);
  static void HideText();

  Label* label = nullptr;        // default: the first label on the object or under it
  Sprite* background = nullptr;  // sized to the text plus `padding` when set
  Vec2 offset{0, 40};            // from the pointer to the bottom of the box, virtual pixels
  Vec2 padding{12, 8};

  // Shows `text` (colour codes allowed) above the primary pointer, kept on the screen.
  void Show(std::string_view text);
  // Shows it with its box above a screen point (virtual pixels).
  void ShowAt(std::string_view text, Vec2 screen);
  void Hide();
  bool IsShown() const { return shown_; }

  void OnCreate() override;
  void Configure(const Props& props) override;

 private:
  Label* FindLabel();
  bool shown_ = false;
};

}  // namespace pellmoor
