// The menu's language: the choice from the system (or this computer's setting), the Chinese script
// question, and the language's font on the menu's labels.
#include <algorithm>
#include <vector>

#include "core/LanguageRule.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "frontend/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Props.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {

namespace {
struct FontField {
  const char* key;
  std::string MainMenuManager::*field;
};
constexpr FontField kFontFields[] = {
    {"krFont", &MainMenuManager::krFont}, {"enFont", &MainMenuManager::enFont},
    {"jaFont", &MainMenuManager::jaFont}, {"chFont", &MainMenuManager::chFont},
    {"ruFont", &MainMenuManager::ruFont}, {"commonFont", &MainMenuManager::commonFont},
    {"twFont", &MainMenuManager::twFont},
};
}  // namespace

bool MainMenuManager::IsFontField(std::string_view key) {
  for (const FontField& f : kFontFields)
    if (key == f.key) return true;
  return false;
}

void MainMenuManager::ConfigureFonts(const Props& props) {
  for (const FontField& f : kFontFields)
    if (props.Has(f.key)) this->*f.field = props.Text(f.key);
}

void MainMenuManager::SetLanguage() {
  const std::string follow = LanguageToFollow(GetEngine().App());
  const LanguagePick pick =
      PickLanguage(follow, SecurePrefs::GetString(prefkeys::kChineseFont), /*mayAsk=*/true);
  if (pick.askScript) {
    // The labels keep the language they have until the player chooses.
    if (objDialogSelectFont) objDialogSelectFont->SetActive(true);
    return;
  }
  if (pick.language == "ChineseSimplified" && follow == "Chinese") return SelectSimplified();
  if (pick.language == "ChineseTraditional" && follow == "Chinese") return SelectTraditional();
  TextTable::Instance().SetLanguage(pick.language);
  pickupFont = FontFor(pick, *this);
  LocalizeProceed();
}

void MainMenuManager::SelectSimplified() {
  TextTable::Instance().SetLanguage("ChineseSimplified");
  pickupFont = chFont;
  LocalizeProceed();
  SecurePrefs::SetString(prefkeys::kChineseFont, prefkeys::kChineseSimplified);
  if (objDialogSelectFont) objDialogSelectFont->SetActive(false);
}

void MainMenuManager::SelectTraditional() {
  TextTable::Instance().SetLanguage("ChineseTraditional");
  pickupFont = twFont.empty() ? chFont : twFont;
  LocalizeProceed();
  SecurePrefs::SetString(prefkeys::kChineseFont, prefkeys::kChineseTraditional);
  if (objDialogSelectFont) objDialogSelectFont->SetActive(false);
}

void MainMenuManager::LocalizeProceed() {
  // Every label of the menu, shown or not, takes the language's font in its own weight: the title, the
  // slots, the windows, the dialogs and the messages alike.
  std::vector<Label*> labels;
  if (SceneObject* ui = Object().OwnerScene().Find("UIRoot")) ui->GetAllInChildren(labels, true);
  // The script question keeps its own Chinese faces.
  std::vector<Label*> own;
  if (objDialogSelectFont) objDialogSelectFont->GetAllInChildren(own, true);
  for (Label* l : labels)
    if (std::find(own.begin(), own.end(), l) == own.end()) PutFont(l, pickupFont);
}

}  // namespace pellmoor
