#pragma once

#include "core/simple_object.h"

namespace qw {

// An invisible fixed body that gives every body the same acceleration: gravity near a
// planet's surface, or a uniform electric field. It touches nothing (stiffness 0) and acts
// through FieldForceOn in every pair.
class CConstantAccn : public CQWSimpleObject {
  QW_DECLARE_SERIAL(CConstantAccn)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CConstantAccn();
  CConstantAccn(float ax, float ay, float az);

  void Serialize(Archive& ar) override;
  bool HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) override;
  // Fields are painted in no view, arrows included.
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}
  void DrawVectorInPlane(DrawContext*, const PlaneCall&, int, float, bool, bool) override {}
  Vec3* RelativeVelocity(Vec3* out, CQWObject* other) override;
  Vec3* Separation(Vec3* out, CQWObject* other) override;
  Vec3* FieldForceOn(Vec3* out, CQWObject* body) override;

  Vec3 acceleration;
  // The acceleration before the first remote change; massRecorded says it was captured.
  Vec3 unscaledAcceleration;
};

}  // namespace qw
