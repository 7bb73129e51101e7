#pragma once

#include "core/simple_object.h"

namespace qw {

// An invisible fixed body that slows every body with a drag growing with the square of its
// speed and with its cross-section. It touches nothing and acts through FieldForceOn.
// The coefficient before the first remote change is kept in unscaledMass (massRecorded).
class CAirFriction : public CQWSimpleObject {
  QW_DECLARE_SERIAL(CAirFriction)

 public:
  static constexpr std::uint16_t kVersion = 1;

  CAirFriction();
  // World builders that use this one set actsEverywhere themselves.
  explicit CAirFriction(float coefficient);

  void Serialize(Archive& ar) override;
  bool HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) override;
  // Fields are painted in no view, arrows included.
  void DrawPlaneView(DrawContext*, const PlaneCall&, int) override {}
  void DrawVectorInPlane(DrawContext*, const PlaneCall&, int, float, bool, bool) override {}
  Vec3* RelativeVelocity(Vec3* out, CQWObject* other) override;
  Vec3* Separation(Vec3* out, CQWObject* other) override;
  Vec3* FieldForceOn(Vec3* out, CQWObject* body) override;

  // Negative values oppose motion.
  float coefficient = -1.0e-6f;
};

}  // namespace qw
