#pragma once

namespace qw {

class CQWCompoundObject;
struct WorldExtras;

// The catalogue's crash worlds, kinds 20 to 25: cars of bonded spheres that crumple or
// bounce against a wall or each other, with traces of their accelerations and energies.
void BuildCrashWorld(int kind, CQWCompoundObject& world, WorldExtras& extras);

}  // namespace qw
