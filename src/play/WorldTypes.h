// Registers the world's component types (ground, background, layers, decorations, chests, bonfire,
// weather and the small scene helpers) and the hero's, so scene files can name them. Safe to call more
// than once.
#pragma once

namespace pellmoor {

void RegisterWorldTypes();

}  // namespace pellmoor
