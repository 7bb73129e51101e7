#pragma once

#include "core/qw_object.h"
#include "core/vec3.h"

namespace qw {

// The centre of mass of a list of objects (owned or not). With freeOnly the fixed ones are
// left out, unless all are fixed; objects without mass never count.
template <class Range>
Vec3 CentreOfMassOf(const Range& objects, bool freeOnly) {
  double m = 0.0, sx = 0.0, sy = 0.0, sz = 0.0;
  for (const auto& c : objects) {
    if (freeOnly && !c->free()) continue;
    const double mass = c->GetMass();
    if (mass == 0.0) continue;
    const Vec3 p = c->Position();
    m += mass;
    sx += mass * p.x;
    sy += mass * p.y;
    sz += mass * p.z;
  }
  if (m != 0.0) return {float(sx / m), float(sy / m), float(sz / m)};
  return freeOnly ? CentreOfMassOf(objects, false) : Vec3{};
}

}  // namespace qw
