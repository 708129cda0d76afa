/*
 * Shows a message about the start, one about failing saves, or nothing, and chooses anew each
 * frame from the preference store's state. OnStart finds the child objects and, at most once in a
 * row for the same store, composes the start message and sets its countdown. OnFrame runs that
 * countdown and calls Show only when the choice changes; Show puts in the text and fits the band
 * to it.
 */
#include "core/StoreNotice.h"

#include <algorithm>

#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Registry.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Widget.h"

namespace pellmoor {
namespace {

// Room around the text inside the band, in virtual pixels.
constexpr float kPaddingX = 28;
constexpr float kPaddingY = 16;
constexpr float kMinWidth = 420;

// The store whose start has been told this session.
const PrefStore* g_toldStart = nullptr;

}  // namespace

void StoreNotice::RegisterType() { TypeRegistry::Get().Add<StoreNotice>("StoreNotice"); }

void StoreNotice::ForgetToldStart() { g_toldStart = nullptr; }

void StoreNotice::Configure(const Props& props) {
  CheckPropertyKeys(props, {"seconds"});
  // A negative setting counts as 0, which leaves no start message at all.
  seconds_ = std::max(0.0f, props.Float("seconds", seconds_));
}

void StoreNotice::OnStart() {
  box_ = Object().FindChild("Box");
  SceneObject* label = Object().FindChild("Box/Text");
  text_ = label ? label->Get<Label>() : nullptr;
  band_ = box_ ? box_->Get<Sprite>() : nullptr;
  panel_ = Object().Get<Panel>();
  if (box_) box_->SetActive(false);

  const PrefStore& store = SecurePrefs::Store();
  // Compared by address, so another store is told anew. The mark is set before the switch, so a
  // normal start uses up its turn as well.
  if (g_toldStart == &store) return;
  g_toldStart = &store;
  TextTable& table = TextTable::Instance();
  switch (store.Start()) {
    case StoreStart::RestoredFromBackup:
      startText_ = table.Get("Store_Restored");
      break;
    case StoreStart::StartedFromDefaults:
      startText_ = table.Get("Store_StartedFromDefaults");
      break;
    case StoreStart::Normal:
    case StoreStart::NotSaved:  // told for as long as it lasts, below
      return;
  }
  if (!store.DamagedFileKeptAs().empty()) {
    // The path on a line of its own, a shade quieter than the sentence.
    startText_ += "\n";
    startText_ += table.Get("Store_DamagedKept");
    startText_ += "\n[C8D2EA]";
    startText_ += store.DamagedFileKeptAs();
    startText_ += "[-]";
  }
  startLeft_ = seconds_;
}

void StoreNotice::OnFrame(float /*step*/) {
  const PrefStore& store = SecurePrefs::Store();
  if (startLeft_ > 0) startLeft_ = std::max(0.0f, startLeft_ - GetEngine().GetTime().RealFrameStep());
  // Failing saves outrank the start message, whose countdown runs on meanwhile: with 8 seconds set
  // and saves failing for the first 5, it shows for the last 3.
  const Showing want = !store.SavingFails()          ? (startLeft_ > 0 ? Showing::Start : Showing::Nothing)
                       : store.SavingHeldElsewhere() ? Showing::CannotSave
                                                     : Showing::CannotWrite;
  if (want != showing_) Show(want);
  // Full until 0.5 seconds are left, then falling with the rest: 0.25 seconds give an alpha of
  // 0.5.
  if (panel_) panel_->SetAlpha(want == Showing::Start ? std::min(1.0f, startLeft_ / kFadeSeconds) : 1.0f);
}

void StoreNotice::Show(Showing what) {
  // Noted even when the box or label is missing, so OnFrame does not call again every frame.
  showing_ = what;
  if (!box_ || !text_) return;
  box_->SetActive(what != Showing::Nothing);
  switch (what) {
    case Showing::Nothing:
      return;
    case Showing::Start:
      text_->SetText(startText_);
      break;
    case Showing::CannotSave:
      text_->SetText(TextTable::Instance().Get("Store_CannotSave"));
      break;
    case Showing::CannotWrite:
      text_->SetText(TextTable::Instance().Get(
          SecurePrefs::Store().Start() == StoreStart::NotSaved ? "Store_NotSaved" : "Store_CannotWrite"));
      break;
  }
  if (band_) {
    const Vec2 printed = text_->PrintedSize();
    // A text 300 wide would need 300 + 56 = 356 and gets the minimum of 420; one 400 wide gets
    // 456.
    band_->SetSize({std::max(kMinWidth, printed.x + 2 * kPaddingX), printed.y + 2 * kPaddingY});
  }
}

std::string_view StoreNotice::Shown() const {
  return showing_ == Showing::Nothing || !text_ ? std::string_view() : std::string_view(text_->Text());
}

}  // namespace pellmoor
