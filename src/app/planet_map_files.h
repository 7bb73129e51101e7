#pragma once

namespace qw {

// Points the planets at the world map of the program's data folder (else at
// quarkwell/world.map in the XDG data folders) and at the surface cache in the XDG cache folder.
void LocatePlanetMap();

}  // namespace qw
