/*
 * Turns on gravitation and acting everywhere at construction, and saves just a version word after
 * the base sphere's data.
 */
#include "core/gravity_sphere.h"

#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWGravitySphere, CQWSimpleSphere, 1)

CQWGravitySphere::CQWGravitySphere() {
  SetGravitates(1);
  SetActsEverywhere(1);
}

void CQWGravitySphere::Serialize(Archive& ar) {
  CQWSimpleSphere::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // nothing of its own yet
  }
}

}  // namespace qw
