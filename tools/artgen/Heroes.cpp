#include "Art.h"

namespace pellmoor::artgen {

void MakeHeroes(Output& out) { (void)out;
}

}  // namespace pellmoor::artgen
