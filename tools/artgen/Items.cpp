#include "Art.h"

namespace pellmoor::artgen {

void MakeItems(Output& out, const Tables& tables) {
  (void)out;
  (void)tables;
}

}  // namespace pellmoor::artgen
