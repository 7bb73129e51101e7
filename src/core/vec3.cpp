/*
 * Loads and stores vectors component by component in one fixed order, and measures and rescales
 * plane vectors.
 */
#include "core/vec3.h"

#include "core/float_sqrt.h"
#include "platform/archive.h"

namespace qw {

void Vec3::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteFloat(x);
    ar.WriteFloat(y);
    ar.WriteFloat(z);
  } else {
    x = ar.ReadFloat();
    y = ar.ReadFloat();
    z = ar.ReadFloat();
  }
}

float Vec2::Length() const { return SqrtF(u * u + v * v); }

void Vec2::SetLength(float len) {
  const float current = Length();
  // Zero is ignored on either side: (3, 4) set to 10 becomes (6, 8), set to 0 stays (3, 4).
  if (current != 0.0f && len != 0.0f) {
    const float k = len / current;
    u *= k;
    v *= k;
  }
}

}  // namespace qw
