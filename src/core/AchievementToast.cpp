/*
 * Each frame the pending unlock notices move into a queue, and they are shown one at a time on a
 * panel whose alpha follows the time left. `left_` carries the state: above zero a notice is up,
 * at zero the box is hidden and the next may start.
 */
#include "core/AchievementToast.h"

#include <algorithm>

#include "core/Achievements.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Registry.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Widget.h"

namespace pellmoor {

void AchievementToast::RegisterType() { TypeRegistry::Get().Add<AchievementToast>("AchievementToast"); }

void AchievementToast::Configure(const Props& props) {
  CheckPropertyKeys(props, {"seconds"});
  // The 0.5 floor is shorter than two 0.4 s fades, so there the alpha peaks at 0.25 / 0.4 = 0.625.
  seconds_ = std::max(0.5f, props.Float("seconds", seconds_));
}

void AchievementToast::OnStart() {
  box_ = Object().FindChild("Box");
  SceneObject* t = Object().FindChild("Box/Title");
  SceneObject* n = Object().FindChild("Box/Name");
  title_ = t ? t->Get<Label>() : nullptr;
  name_ = n ? n->Get<Label>() : nullptr;
  panel_ = Object().Get<Panel>();
  if (box_) box_->SetActive(false);
}

void AchievementToast::OnFrame(float /*step*/) {
  for (std::string& id : GameServices::Current().TakeUnlockNotices()) queue_.push_back(std::move(id));
  if (left_ > 0) {
    left_ = std::max(0.0f, left_ - GetEngine().GetTime().RealFrameStep());
    // With 3 seconds and 2.8 left, the alpha is 0.2 / 0.4 = 0.5, still fading in.
    if (panel_) panel_->SetAlpha(std::min({1.0f, left_ / kFadeSeconds, (seconds_ - left_) / kFadeSeconds}));
    if (left_ > 0) return;
    shown_.clear();
    if (box_) box_->SetActive(false);
  }
  // Also reached on the frame a notice ends, so the next follows at once.
  if (!queue_.empty()) ShowNext();
}

void AchievementToast::ShowNext() {
  const std::string id = queue_.front();
  queue_.pop_front();
  TextTable& texts = TextTable::Instance();
  const AchievementInfo* info = FindByKey(id);
  // An identifier the game has no text for still shows, as the platform would show it.
  shown_ = info ? texts.Get(info->name) : id;
  if (title_) title_->SetText(texts.Get("UI_AchievementUnlocked"));
  if (name_) name_->SetText(shown_);
  if (box_) box_->SetActive(true);
  if (panel_) panel_->SetAlpha(0);
  left_ = seconds_;
}

}  // namespace pellmoor
