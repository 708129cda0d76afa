/*
 * Keeps one quad's picture matched to another's by checking for a change at start and in each
 * late-frame hook, after the frame hooks that may have changed it.
 */
#include "platform/engine/CompanionPicture.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/engine/Resources.h"

namespace pellmoor {

void CompanionPicture::Configure(const Props& props) {
  source = props.Get<QuadRenderer>("source") ? props.Object("source") : nullptr;
  suffix = props.Text("suffix");
  if (suffix.empty()) props.Fail("suffix", "expected the text added to the source's picture path");
}

void CompanionPicture::OnStart() {
  own_ = Object().Get<QuadRenderer>();
  followed_ = source ? source->Get<QuadRenderer>() : nullptr;
  // Forces the first lookup, even when the source's picture equals the value left in seen_.
  started_ = false;
  Follow();
}

void CompanionPicture::OnLateFrame(float) { Follow(); }

void CompanionPicture::Follow() {
  if (!own_ || !followed_) return;
  const PictureId picture = followed_->picture;
  if (started_ && picture == seen_) return;
  started_ = true;
  // Recorded before the lookup, so a picture without a companion is not looked up again every
  // frame.
  seen_ = picture;
  Resources& res = GetEngine().GetResources();
  const std::string& path = res.PictureInfo(picture).path;
  own_->picture = picture && !path.empty() ? res.LoadPicture(path + suffix) : 0;
}

}  // namespace pellmoor
