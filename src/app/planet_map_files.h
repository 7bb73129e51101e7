#pragma once

namespace qw {

// Points the planets at the installed world map (share/quarkwell/world.map in the data
// folders, beside the program's prefix, or in the build tree) and at the surface cache in the
// XDG cache folder.
void LocatePlanetMap();

}  // namespace qw
