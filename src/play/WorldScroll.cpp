#include "play/WorldScroll.h"

namespace pellmoor {

bool WorldScrolls(bool /*stopWhenPaused*/) { return true; }

}  // namespace pellmoor
