/*
 * Binds the names used in scene files to the toolkit's component classes, in one function that
 * fills the shared type registry.
 */
#include "platform/ui/UiTypes.h"

#include "platform/engine/Registry.h"
#include "platform/ui/Anchor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

void RegisterUiTypes() {
  auto& r = TypeRegistry::Get();
  r.Add<Label>("Label");
  r.Add<Sprite>("Sprite");
  // The scene name differs from the class name here; scene files refer to the string, so renaming
  // the class leaves them valid.
  r.Add<PictureWidget>("Picture");
  r.Add<Panel>("Panel");
  r.Add<UiRoot>("UiRoot");
  r.Add<Pressable>("Pressable");
  r.Add<Button>("Button");
  r.Add<Tooltip>("Tooltip");
  r.Add<TweenPosition>("TweenPosition");
  r.Add<TweenScale>("TweenScale");
  r.Add<TweenAlpha>("TweenAlpha");
  r.Add<TweenColor>("TweenColor");
  r.Add<Anchor>("Anchor");
  r.Add<UiCamera>("UiCamera");
}

}  // namespace pellmoor
