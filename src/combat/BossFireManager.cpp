// BossFireManager's work is shared with the horn shot and written beside it in
// HornShotManager.cpp.
#include "combat/BossFireManager.h"
