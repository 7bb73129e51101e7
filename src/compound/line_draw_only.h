#pragma once

#include <cstdint>

#include "core/qw_object.h"

namespace qw {

// A drawn edge whose two end points take each coordinate from an object of its own: the
// edges of a gas box follow the walls and the piston that bound them. It takes no part in
// the simulation. Each end point is recomputed whenever all three of its sources exist, and
// otherwise keeps its last value.
class CQWObjLineDrawOnly : public CQWObject {
  QW_DECLARE_SERIAL(CQWObjLineDrawOnly)

 public:
  static constexpr std::uint16_t kVersion = 0;

  CQWObjLineDrawOnly() = default;
  // The x, y and z sources of the first end point, then those of the second.
  CQWObjLineDrawOnly(CQWObject* x1, CQWObject* y1, CQWObject* z1, CQWObject* x2, CQWObject* y2, CQWObject* z2);

  void Serialize(Archive& ar) override;
  void OnObjectDeleted(CQWObject* obj) override;
  void UpdateRedrawExtents() override;
  float SurfaceCoordinate(int axis, bool positiveSide) const override;
  float DistanceFromSurface(const Vec3& p, const ViewParameters& view) const override;
  // The side of the wall that both ends share a coordinate with; 0 without one.
  int SideOf(const Vec3& p) const override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;
  void Interact(CQWObject*) override {}
  void Step(float) override {}
  void UpdatePosition(float) override {}
  void UpdateVelocity(float) override {}

  // The end points as the sources place them now, or as last computed.
  Vec3 Point1() const;
  Vec3 Point2() const;
  // Stores the end points of sources that are all present.
  void RefreshPoints();

  CQWObject* xSource1 = nullptr;
  CQWObject* ySource1 = nullptr;
  CQWObject* zSource1 = nullptr;
  CQWObject* xSource2 = nullptr;
  CQWObject* ySource2 = nullptr;
  CQWObject* zSource2 = nullptr;
  int drawInPlaneViews = 0;
  Vec3 point1;
  Vec3 point2;
};

}  // namespace qw
