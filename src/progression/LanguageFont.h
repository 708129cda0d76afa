// The shop's item information and the tooltips take the play scene's font for the current language (the
// controller's pickupFont), each time they show a text, so that a Japanese text shows Japanese glyph
// shapes rather than the Chinese ones of the fallback, also after the language changes.
#pragma once
#include <string_view>

namespace pellmoor {

class Label;

// Puts the current language's font on `label`, in the label's own weight (nothing for null).
void UseLanguageFont(Label* label);
// Shows `text` in the scene's tooltip, in the current language's font.
void ShowTooltipText(std::string_view text);

}  // namespace pellmoor
