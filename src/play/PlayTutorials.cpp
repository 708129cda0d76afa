#include "play/PlayTutorials.h"

#include <string_view>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "play/SceneFields.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {

constexpr ObjectField<PlayTutorials> kTipFields[] = {
    {"objTutorial", &PlayTutorials::objTutorial},     {"objCharacterUp", &PlayTutorials::objCharacterUp},
    {"objItemUp", &PlayTutorials::objItemUp},         {"objTipAbility", &PlayTutorials::objTipAbility},
    {"objTipPotion", &PlayTutorials::objTipPotion},   {"objTipAngel", &PlayTutorials::objTipAngel},
    {"objTipAir", &PlayTutorials::objTipAir},         {"objTipChest", &PlayTutorials::objTipChest},
    {"objTipTooltip", &PlayTutorials::objTipTooltip}, {"objTipShop", &PlayTutorials::objTipShop},
    {"objTipDeco", &PlayTutorials::objTipDeco},       {"objViral1", &PlayTutorials::objViral1},
    {"objViral2", &PlayTutorials::objViral2},         {"objViral3", &PlayTutorials::objViral3},
    {"objViral4", &PlayTutorials::objViral4},         {"objViral5", &PlayTutorials::objViral5},
    {"objShare", &PlayTutorials::objShare},           {"objTipCharge", &PlayTutorials::objTipCharge},
    {"objTipSpecial", &PlayTutorials::objTipSpecial},
};

struct FlagField {
  std::string_view key;
  int PlayTutorials::*field;
};
constexpr FlagField kFlagFields[] = {
    {keys::kTutorialStart, &PlayTutorials::tutorialStart},
    {keys::kTutorialCharacter, &PlayTutorials::tutorialCharacter},
    {keys::kTutorialItem, &PlayTutorials::tutorialItem},
    {keys::kTutorialTipAbility, &PlayTutorials::tutorialTipAbility},
    {keys::kTutorialTipPotion, &PlayTutorials::tutorialTipPotion},
    {keys::kTutorialTipAngel, &PlayTutorials::tutorialTipAngel},
    {keys::kTutorialTipAir, &PlayTutorials::tutorialTipAir},
    {keys::kTutorialTipChest, &PlayTutorials::tutorialTipChest},
    {keys::kTutorialTipTooltip, &PlayTutorials::tutorialTipTooltip},
    {keys::kTutorialTipShop, &PlayTutorials::tutorialTipShop},
    {keys::kTutorialTipDeco, &PlayTutorials::tutorialTipDeco},
    {keys::kTutorialTipCharge, &PlayTutorials::tutorialTipCharge},
    {keys::kTutorialTipSpecial, &PlayTutorials::tutorialTipSpecial},
};

}  // namespace

void PlayTutorials::Configure(const Props& props) { ReadObjectFields(props, *this, kTipFields); }

void PlayTutorials::Load() {
  for (const auto& f : kFlagFields) this->*f.field = SecurePrefs::GetInt(f.key, 0);
}

bool PlayTutorials::Shown(const SceneObject* tip) const { return tip && tip->ActiveInScene(); }

SceneObject* PlayTutorials::FirstShownTip() const {
  SceneObject* const tips[] = {objTutorial, objTipDeco, objTipAngel,  objTipAir,
                               objTipChest, objTipShop, objTipTooltip};
  for (SceneObject* tip : tips)
    if (Shown(tip)) return tip;
  return nullptr;
}

void PlayTutorials::SeeSpecialTip() {
  tutorialTipSpecial = SecurePrefs::GetInt(keys::kTutorialTipSpecial, tutorialTipSpecial);
  if (tutorialTipSpecial != 0) return;
  tutorialTipSpecial = 1;
  SecurePrefs::SetInt(keys::kTutorialTipSpecial, 1);
}

}  // namespace pellmoor
