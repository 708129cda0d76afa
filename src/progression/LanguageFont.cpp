#include "progression/LanguageFont.h"

#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Tooltip.h"

namespace pellmoor {

std::string_view LanguageFontName(std::string_view language, bool bold) {
  struct Face {
    std::string_view language, regular, boldFace;
  };
  static constexpr Face kFaces[] = {
      {"Japanese", "cjk-jp", "cjk-jp-bold"},
      {"Korean", "cjk-kr", "cjk-kr-bold"},
      {"ChineseSimplified", "cjk-sc", "cjk-sc-bold"},
      {"ChineseTraditional", "cjk-tc", "cjk-tc-bold"},
  };
  for (const Face& f : kFaces)
    if (f.language == language) return bold ? f.boldFace : f.regular;
  return bold ? "latin-bold" : "latin";
}

void UseLanguageFont(Label* label, bool bold) {
  if (label) label->SetFont(LanguageFontName(TextTable::Instance().Language(), bold));
}

void ShowTooltipText(std::string_view text) {
  if (Tooltip* tip = Tooltip::Instance()) {
    Label* label = tip->label ? tip->label : tip->Object().GetInChildren<Label>(true);
    UseLanguageFont(label);
  }
  Tooltip::ShowText(text);
}

}  // namespace pellmoor
