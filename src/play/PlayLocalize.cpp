// The play scene's button layout (the two arrangements of the potion and skill buttons, and the key caps
// that show their keys) and its language: the language and font chosen at start, and the font put on
// every label of the scene.
#include <cctype>
#include <vector>

#include "core/KeyBindings.h"
#include "core/LanguageRule.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"

namespace pellmoor {

namespace {
constexpr const char* kLayoutButtons[] = {"HPPotionButton", "ManaPotionButton", "WSkillButton",
                                          "SkillButton"};

// The key cap of a binding: the art has a cap for each letter and digit; other keys show none.
void ShowKeyCap(SceneObject* button, PlayAction action) {
  SceneObject* hint = button ? button->FindChild("Hint") : nullptr;
  Sprite* cap = hint ? hint->Get<Sprite>() : nullptr;
  if (!cap) return;
  const std::string_view name = KeyName(KeyBindings::Get().KeysOf(action).keys[0]);
  const bool capped = name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]));
  if (capped) cap->SetSpriteName(std::string("key_") + static_cast<char>(std::tolower(name[0])));
  hint->SetActive(capped);
}
}  // namespace

std::array<SceneObject*, 4> GameManager::LayoutButtons() const {
  std::array<SceneObject*, 4> out{};
  if (!objMainUI) return out;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = objMainUI->FindChild(kLayoutButtons[i]);
  return out;
}

void GameManager::ReadLayoutPositions() {
  const auto b = LayoutButtons();
  if (b[0]) temp1 = b[0]->LocalPosition();
  if (b[1]) temp2 = b[1]->LocalPosition();
  if (b[2]) temp3 = b[2]->LocalPosition();
  if (b[3]) temp4 = b[3]->LocalPosition();
  ShowKeyCaps();
}

void GameManager::ShowKeyCaps() {
  const auto b = LayoutButtons();
  ShowKeyCap(b[0], PlayAction::HPPotion);
  ShowKeyCap(b[1], PlayAction::ManaPotion);
  ShowKeyCap(b[2], PlayAction::Attack);
  ShowKeyCap(b[3], PlayAction::Skill);
  if (objMainUI) ShowKeyCap(objMainUI->FindChild("SpecialButton"), PlayAction::Special);
}

void GameManager::TypeOne() {
  const auto b = LayoutButtons();
  if (b[0]) b[0]->SetLocalPosition(temp1);
  if (b[1]) b[1]->SetLocalPosition(temp2);
  if (b[2]) b[2]->SetLocalPosition(temp3);
  if (b[3]) b[3]->SetLocalPosition(temp4);
  // Read back in the same pairing: the first layout's places.
  if (b[0]) temp1 = b[0]->LocalPosition();
  if (b[1]) temp2 = b[1]->LocalPosition();
  if (b[2]) temp3 = b[2]->LocalPosition();
  if (b[3]) temp4 = b[3]->LocalPosition();
}

void GameManager::TypeTwo() {
  const auto b = LayoutButtons();
  if (b[0]) b[0]->SetLocalPosition(temp3);
  if (b[1]) b[1]->SetLocalPosition(temp4);
  if (b[2]) b[2]->SetLocalPosition(temp1);
  if (b[3]) b[3]->SetLocalPosition(temp2);
  // Read back in the same pairing, so the four still hold the first layout's places.
  if (b[0]) temp3 = b[0]->LocalPosition();
  if (b[1]) temp4 = b[1]->LocalPosition();
  if (b[2]) temp1 = b[2]->LocalPosition();
  if (b[3]) temp2 = b[3]->LocalPosition();
}

void GameManager::SetLanguage() {
  const std::string follow = LanguageToFollow(GetEngine().App());
  const LanguagePick pick =
      PickLanguage(follow, SecurePrefs::GetString(prefkeys::kChineseFont), /*mayAsk=*/false);
  TextTable::Instance().SetLanguage(pick.language);
  pickupFont = FontFor(pick, *this);
  Resources& res = GetEngine().GetResources();
  pickupBoldFont = res.FindFont(pickupFont + "-bold") != 0 ? pickupFont + "-bold" : pickupFont;
  LocalizeProceed();
}

void GameManager::LocalizeProceed() {
  // Every label of the scene's interface, shown or not, takes the language's font (in its own weight):
  // the windows, the shop, the tips, the results, the endings and the speech bubble alike.
  std::vector<Label*> labels;
  if (SceneObject* ui = Object().OwnerScene().Find("UIRoot")) ui->GetAllInChildren(labels, true);
  for (Label* l : labels) PutFont(l, pickupFont);
}

}  // namespace pellmoor
