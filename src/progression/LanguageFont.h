// The font that a language's texts are drawn in: the Japanese, Korean and Chinese faces of the CJK font
// for those languages, the Latin font (which also covers Cyrillic, Vietnamese and Turkish) for the rest.
// The shop's item information and the tooltips take it, so that a Japanese text shows Japanese glyph
// shapes rather than the Chinese ones of the fallback.
#pragma once
#include <string_view>

namespace pellmoor {

class Label;

// The registered font name for `language` (a name of TextTable::kLanguages); "latin" for any other.
std::string_view LanguageFontName(std::string_view language, bool bold = false);
// Puts the current language's font on `label` (nothing for null).
void UseLanguageFont(Label* label, bool bold = false);
// Shows `text` in the scene's tooltip, in the current language's font.
void ShowTooltipText(std::string_view text);

}  // namespace pellmoor
