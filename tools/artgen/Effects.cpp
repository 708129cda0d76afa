#include "Art.h"

namespace pellmoor::artgen {

void MakeEffects(Output& out) { (void)out;
}

}  // namespace pellmoor::artgen
