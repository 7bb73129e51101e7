#pragma once

#include "doc/qwell_doc.h"

namespace qw::bench {

// A box of count impact spheres at the density of the built-in gas worlds (22 molecules of
// radius 1/17.5 in a unit box), in dims dimensions: the walls are fixed planes, the
// molecules a compound of their own, spread on a jittered lattice and moving at unit speed
// in fixed pseudo-random directions. The document gets its world and its walls. Lengths and
// speeds are multiplied by scale: the motion is the same, measured in radii.
void BuildGasBox(CQwellDoc& doc, int count, int dims, float scale = 1.0f);

// The side of that box at scale 1.
float GasBoxSide(int count, int dims);

}  // namespace qw::bench
