// Registers the world's scroller types (ground, background, texture layers) and the small scene helpers
// (spinning sign, waterfall spray), so scene files can name them. The world objects' behaviours register
// with the play types. Safe to call more than once.
#pragma once

namespace pellmoor {

void RegisterWorldTypes();

}  // namespace pellmoor
