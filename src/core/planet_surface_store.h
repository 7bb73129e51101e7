#pragma once

#include <cstdint>
#include <string>

namespace qw {

class CPlanetSurface;

// Where the process finds the world map and keeps the surface built from it. Set once at
// start-up, before the first planet paints; changing it forgets the surface held.
void SetPlanetSurfaceFiles(std::string mapFile, std::string cacheFile);

// The surface of a planet's surface id: the world map for the Earth's id, null for any other.
// The surface is read from the cache file, or, when that is missing, damaged or of a later
// version, built from the map and written to the cache. A map that cannot be read is named
// once, and the Earth keeps only the grid lines of its surface.
const CPlanetSurface* GetPlanetSurface(std::uint32_t surfaceId);

}  // namespace qw
