// The controller of the boot scene: the one-time set-up before anything else runs (the saved state's key
// table, advertising, the sound bank), then straight on to the menu. The boot scene is shown for one frame
// and never again.
#pragma once
#include "platform/engine/Component.h"

namespace pellmoor {

class BootManager : public Component {
 public:
  void OnStart() override;
};

}  // namespace pellmoor
