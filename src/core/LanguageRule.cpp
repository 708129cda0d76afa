/*
 * Turns a platform's language name into a text language and a font slot, and puts a named font on
 * a label. LanguageToFollow chooses the name from the command line, the stored setting or the
 * system, and PickLanguage matches a name against a fixed table, with Chinese and English handled
 * after it. PutFont works apart from both and changes one label at a time.
 */
#include "core/LanguageRule.h"

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {

namespace {
struct Row {
  std::string_view a, b;  // the names a platform reports
  std::string_view language;
  FontSlot font;
};
// English has no row because unmatched names fall through to it, and "Chinese" has none because
// its script must be settled first. Matching is exact, including case.
constexpr Row kRows[] = {
    {"German", "german", "German", FontSlot::En},
    {"Portuguese", "portuguese", "Portuguese", FontSlot::En},
    {"Spanish", "spanish", "Spanish", FontSlot::En},
    {"Italian", "italian", "Italian", FontSlot::En},
    {"Russian", "russian", "Russian", FontSlot::Ru},
    {"Korean", "koreana", "Korean", FontSlot::Kr},
    {"Japanese", "japanese", "Japanese", FontSlot::Ja},
    {"ChineseSimplified", "schinese", "ChineseSimplified", FontSlot::Ch},
    {"ChineseTraditional", "tchinese", "ChineseTraditional", FontSlot::Ch},
    {"Vietnamese", "vietnamese", "Vietnamese", FontSlot::Common},
    {"Turkish", "turkish", "Turkish", FontSlot::Common},
};
}  // namespace

LanguagePick PickLanguage(std::string_view systemName, std::string_view chineseFont, bool mayAsk) {
  for (const Row& r : kRows)
    if (systemName == r.a || systemName == r.b) return {r.language, r.font, false};
  if (systemName == "Chinese") {
    if (chineseFont == prefkeys::kChineseTraditional) return {"ChineseTraditional", FontSlot::Ch, false};
    // Only an empty choice asks; a stored text other than the traditional one counts as
    // simplified.
    if (chineseFont.empty() && mayAsk) return {{}, FontSlot::Ch, true};
    return {"ChineseSimplified", FontSlot::Ch, false};
  }
  return {"English", FontSlot::En, false};
}

std::string StoredLanguageSetting() {
  const std::string stored = SecurePrefs::GetString(prefkeys::kDeviceLanguage, prefkeys::kLanguageSystem);
  if (stored == prefkeys::kLanguageSystem || TextTable::LanguageIndex(stored) >= 0) return stored;
  log::Warning("the stored language '" + stored.substr(0, 40) +
               "' is not one of the game's; following the system");
  return std::string(prefkeys::kLanguageSystem);
}

std::string LanguageToFollow(const Application& app) {
  // The command line wins before the stored setting is even read.
  if (app.LanguageFromCommandLine()) return app.SystemLanguage();
  const std::string setting = StoredLanguageSetting();
  return setting == prefkeys::kLanguageSystem ? app.SystemLanguage() : setting;
}

void PutFont(Label* label, std::string_view font) {
  if (!label || font.empty()) return;
  Resources& res = label->GetEngine().GetResources();
  const std::string& now = res.Font(label->Font()).name;
  const bool bold = now.ends_with("-bold");
  std::string name(font);
  if (bold && !name.ends_with("-bold")) {
    const std::string boldName = name + "-bold";
    if (res.FindFont(boldName) != 0) name = boldName;
  }
  const FontId id = res.FindFont(name);
  // Id 0 is also the id of the first registered font, so a 0 counts as not found only when font 0
  // has another name or no font exists.
  if (id == 0 && (res.FontCount() == 0 || res.Font(0).name != name)) return;
  label->SetFont(id);
}

}  // namespace pellmoor
