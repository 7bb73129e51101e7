#pragma once

#include <cstdint>

#include "core/simple_object.h"

namespace qw {

// A label placed in the world: a body that paints only its name, even with labels switched
// off. It is a decoration of a compound and takes no part in the simulation.
class CQWTextOnlyObject : public CQWSimpleObject {
  QW_DECLARE_SERIAL(CQWTextOnlyObject)

 public:
  static constexpr std::uint16_t kVersion = 1;

  void Serialize(Archive& ar) override;
  Vec3* RelativeVelocity(Vec3* out, CQWObject* other) override;
  Vec3* Separation(Vec3* out, CQWObject* other) override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;

 private:
  // The name at the point (u, v) of the mapping's plane, its zoom scaled by scale.
  void PaintNameAt(DrawContext* dc, const ViewParameters& view, const Xform2& m, float u, float v, float scale);
};

}  // namespace qw
