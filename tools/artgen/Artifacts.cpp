#include "Art.h"

namespace pellmoor::artgen {

void MakeArtifacts(Output& out) { (void)out;
}

}  // namespace pellmoor::artgen
