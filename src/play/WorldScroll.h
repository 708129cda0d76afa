// Whether the world moves this frame. In the play scene the controller decides (its scroll switch, and
// for the background also its pause); a scene without a play controller, as the menu, always moves.
#pragma once

namespace pellmoor {

bool WorldScrolls(bool stopWhenPaused = false);

}  // namespace pellmoor
