// The bomb of the bomb special item: declared with the meteor, whose landing it
// shares (MeteoManager.h).
#pragma once
#include "combat/MeteoManager.h"
