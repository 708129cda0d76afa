// BombManager's work is shared with the meteor and written beside it in
// MeteoManager.cpp.
#include "combat/BombManager.h"
