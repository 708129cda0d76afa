#include "Art.h"

namespace pellmoor::artgen {

void MakeBackgrounds(Output& out) { (void)out;
}

}  // namespace pellmoor::artgen
