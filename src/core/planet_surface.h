#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/vec3.h"
#include "platform/colour.h"
#include "platform/serializable.h"

namespace qw {

class Archive;

// One point of the map: latitude in units of 90/2^31 degrees, longitude in units of
// 180/2^31 degrees, and the point on the unit sphere (+y the north pole, longitude 0 along
// +x, growing towards +z).
struct SurfacePoint {
  std::int32_t lat = 0;
  std::int32_t lon = 0;
  Vec3 unit;

  static SurfacePoint At(std::int32_t lat, std::int32_t lon);
  float LatitudeDegrees() const { return float(double(lat) * 90.0 / 2147483648.0); }
  float LongitudeDegrees() const { return float(double(lon) * 180.0 / 2147483648.0); }
  bool SameAngles(const SurfacePoint& o) const { return lat == o.lat && lon == o.lon; }
};

// A coastline, lake shore or grid line of the map, drawn in the surface's order.
struct SurfaceLine {
  std::vector<SurfacePoint> points;
  COLORREF fillColour = 0x0000FF00;
  COLORREF lineColour = 0;
  // A closed land mass painted as a polygon; else an open line.
  int filled = 1;
  // A filled line also gets its outline in lineColour.
  int outlined = 0;
  // Drawn only on a globe large enough, when the view asks for detail; every point is used.
  int detail = 0;
};

// The world map every planet of surface 4 wears, built once from the map files.
class CPlanetSurface : public CObject {
  QW_DECLARE_SERIAL(CPlanetSurface)

 public:
  static constexpr std::uint16_t kVersion = 1;

  // Stores each line's points from the last to the first and loads them in the order read,
  // so a store and a load reverse every line. A record of a later version is refused.
  void Serialize(Archive& ar) override;

  std::vector<SurfaceLine> lines;
};

// The map of a run of (lat, lon) pairs: (0, 0) ends a line; lines sharing an end point are
// joined; polar and lake outlines get their colours; lines are sorted by point count, largest
// first (stable), and the five grid lines of the equator, tropics and polar circles follow.
// A trailing odd value is ignored.
CPlanetSurface BuildSurfaceFromMaps(std::span<const std::int32_t> values);

}  // namespace qw
