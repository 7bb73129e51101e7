#include "core/attract_sphere.h"

#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWAttractSphere, CQWSimpleSphere, 1)

void CQWAttractSphere::Serialize(Archive& ar) {
  CQWSimpleSphere::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // nothing of its own yet
  }
}

Vec3* CQWAttractSphere::ContactForce(Vec3* out, CQWObject* other, bool) {
  out->Clear();
  Vec3 s;
  float d = 0.0f;
  const float overlap = OverlapWith(other, &s, &d);
  // Its own stiffness alone, no hysteresis, nothing recorded.
  if (overlap > 0.0f && d != 0.0f) *out = s * -(GetStiffness() * overlap / d);
  return out;
}

}  // namespace qw
