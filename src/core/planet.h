#pragma once

#include <functional>
#include <vector>

#include "core/mat34.h"
#include "core/simple_sphere.h"

namespace qw {

// A sphere painted as a globe: the world map of its surface turning with its spin, its spin
// axis, the side turned away from the light, and in plane views the tidal pull of other
// bodies along its equator. Its physics is the sphere's.
class CPlanet : public CQWSimpleSphere {
  QW_DECLARE_SERIAL(CPlanet)

 public:
  static constexpr std::uint16_t kVersion = 2;
  // The one surface that has a map.
  static constexpr std::uint32_t kEarthSurface = 4;

  CPlanet();

  void Serialize(Archive& ar) override;
  // A tide body that dies leaves the list.
  void OnObjectDeleted(CQWObject* obj) override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;

  // Paint the tide arrows in plane views.
  int showTides = 0;
  // The field at a surface point itself rather than its difference from the field at the centre.
  int absoluteField = 0;
  // Bodies whose pull the arrows show; references that only loading fills.
  std::vector<CQWObject*> tideBodies;
  // The arrows stand at 2N points of the equator.
  int tideSamples = 8;
  double tideArrowScale = 3e13;
  // Stored and loaded; nothing reads it.
  double reservedScale = 3e13;

 private:
  struct Globe;
  // The far axis stub, the body as a sphere (drawBody), the map, the near stub, the night side.
  void DrawGlobe(DrawContext* dc, const Globe& globe, const ViewParameters& view,
                 const std::function<void()>& drawBody);
  void DrawTides(DrawContext* dc, const PlaneCall& call, const Mat34& globe, float displayRadius);
};

// The pull of a body of mass m at b on a unit mass at x (G = 6.67e-11), in double precision.
struct TideVector {
  double x, y, z;
};
TideVector GravityAt(const TideVector& x, const TideVector& b, double m);

}  // namespace qw
