#pragma once

#include "core/simple_object.h"

namespace qw {

class CQWCompoundObject;

// The body that stands for a compound's centre of mass in the views. Every compound owns
// one; it is never a member of any list, never stored, and takes the runtime class of a
// plain body.
class CQWCentreMarker : public CQWSimpleObject {
 public:
  explicit CQWCentreMarker(CQWCompoundObject* owner);

  Vec3* GetPosition(Vec3* out) const override;
  // The diagonal of the compound's bounding box.
  float GetRadius() const override;
  void Draw3D(DrawContext* dc, const CameraCall& call) override;
  void DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) override;
  Vec3* RelativeVelocity(Vec3* out, CQWObject* other) override;
  Vec3* Separation(Vec3* out, CQWObject* other) override;

 private:
  CQWCompoundObject& Owner() const;
  // The parent shows its centre and the world's document shows centres.
  bool Shown(const WorldHost* host) const;
};

}  // namespace qw
