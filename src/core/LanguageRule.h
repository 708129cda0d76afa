// How a scene picks its language and font from the system's language name, and this computer's language
// setting ("System", the default, or one of the twelve). Both scene controllers hold six font names and
// apply the pick to their labels; the rule itself is here, once.
#pragma once
#include <string>
#include <string_view>

namespace pellmoor {

class Application;
class Label;

// Which of a controller's fonts a language takes.
enum class FontSlot : unsigned char { En, Ru, Kr, Ja, Ch, Common };

struct LanguagePick {
  std::string_view language;  // the text table's language; empty while the script question is open
  FontSlot font = FontSlot::En;
  bool askScript = false;  // "Chinese" with no script stored, in the menu: ask the player first
};

// The table of system names: "German"/"german" -> German with the Latin font, "koreana" -> Korean, ...,
// "Chinese" by the stored script ("Simplified", "Traditional"; empty asks when `mayAsk`, else simplified),
// and any other name English.
LanguagePick PickLanguage(std::string_view systemName, std::string_view chineseFont, bool mayAsk);

// The font a scene's labels take for `pick`, from the scene controller's own font names (both controllers
// carry krFont ... twFont): Traditional Chinese takes the traditional face when there is one.
template <class Fonts>
const std::string& FontFor(const LanguagePick& pick, const Fonts& f) {
  switch (pick.font) {
    case FontSlot::Ru:
      return f.ruFont;
    case FontSlot::Kr:
      return f.krFont;
    case FontSlot::Ja:
      return f.jaFont;
    case FontSlot::Ch:
      return pick.language == "ChineseTraditional" && !f.twFont.empty() ? f.twFont : f.chFont;
    case FontSlot::Common:
      return f.commonFont;
    case FontSlot::En:
      break;
  }
  return f.enFont;
}

// The name the scenes go by: --language for this run, else this computer's setting when it is one of the
// twelve, else the system's.
std::string LanguageToFollow(const Application& app);

// This computer's language setting: "System" or one of the twelve; a stored name that is neither reads as
// "System" with a warning.
std::string StoredLanguageSetting();

// Puts `font` on a label, in its bold face when the label was bold ("latin-bold" stays bold in Korean as
// "cjk-kr-bold"); a font that is not registered leaves the label's font as it is.
void PutFont(Label* label, std::string_view font);

}  // namespace pellmoor
