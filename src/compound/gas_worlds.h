#pragma once

namespace qw {

class CQWCompoundObject;
struct WorldExtras;

// The catalogue's gas worlds, kinds 30 to 35: 22 molecules in a box, spreading along x
// alone (30), in a plane (31, 33, 35) or in space (32, 34); from 33 on under a piston.
void BuildGasWorld(int kind, CQWCompoundObject& world, WorldExtras& extras);

}  // namespace qw
