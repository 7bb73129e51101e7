#pragma once

namespace qw {

class CQWCompoundObject;
struct WorldExtras;

// The catalogue's astronomical worlds, in SI units: the solar system (12), the same with its
// tracks seen from the Earth (15) or with a comet (17), and three satellites of the Earth (14).
void BuildSolarWorld(int kind, CQWCompoundObject& world, WorldExtras& extras);
void BuildSatellites(CQWCompoundObject& world, WorldExtras& extras);

}  // namespace qw
