#include "Art.h"

namespace pellmoor::artgen {

void MakeUi(Output& out) { (void)out;
}

}  // namespace pellmoor::artgen
