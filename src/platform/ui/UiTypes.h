// Registers the UI toolkit's component types with the type registry, so scene files can name them:
// "Label", "Sprite", "Picture", "Panel", "UiRoot", "Button", "Pressable", "Tooltip", "TweenPosition",
// "TweenScale", "TweenAlpha", "TweenColor", "Anchor", "UiCamera". Safe to call more than once.
#pragma once

namespace pellmoor {

void RegisterUiTypes();

}  // namespace pellmoor
