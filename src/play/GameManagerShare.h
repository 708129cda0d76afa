// The share window's own component: its buttons reach the controller's share operations, so the window is
// a template of its own that also builds without the play scene.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class ShareWindow : public Component {
 public:
  static void Describe(TypeBuilder<ShareWindow>& b);
  void ShareFeed();
  void SharePost();
  void DeactiveShare();
};

}  // namespace pellmoor
