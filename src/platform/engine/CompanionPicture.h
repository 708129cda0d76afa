// Shows the companion of another quad's picture: the picture at the same resource path with a suffix
// ("texture/map/stage3" -> "texture/map/stage3_sky"), on this object's own quad, and follows every change
// of the other's picture. A layer that must not move with a scrolling one (a sky behind scrolling hills)
// stays put and still matches whatever the scroller shows. The lookup runs only when the picture changes.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Render.h"

namespace pellmoor {

class CompanionPicture : public Component {
 public:
  void Configure(const Props& props) override;
  void OnStart() override;
  void OnLateFrame(float step) override;

  // Brings the own quad's picture up to date with the source's.
  void Follow();

  SceneObject* source = nullptr;
  std::string suffix;

 private:
  QuadRenderer* own_ = nullptr;
  QuadRenderer* followed_ = nullptr;
  PictureId seen_ = 0;
  bool started_ = false;
};

}  // namespace pellmoor
