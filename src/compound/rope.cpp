/*
 * Builds a straight chain of spheres along x, fixed at both ends, by adding them one at a time and
 * bonding each to the one before.
 */
#include "compound/rope.h"

#include <memory>

#include "compound/bond.h"
#include "core/impulse_sphere.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWRope, CQWCompoundObject, 1)

CQWRope::CQWRope(int count, float a, float m, float x, float y, float z) {
  CQWImpulseSphere* previous = nullptr;
  for (int i = 0; i < count; ++i) {
    auto made = std::make_unique<CQWImpulseSphere>();
    // Centres lie one diameter apart, so neighbours just touch: x = 1 and a = 0.5 give 1, 2, 3 and
    // so on.
    made->position() = {x + 2.0f * a * float(i), y, z};
    made->radius() = a;
    made->mass() = m;
    made->stiffness = 20.0f * m * m;
    made->elasticity = 0.1f;
    // A rope of one or two spheres has no free member.
    made->SetFree(i == 0 || i == count - 1 ? 0 : 1);
    CQWImpulseSphere* sphere = Add(std::move(made));
    if (previous) MakeBond(previous, sphere, sphere->GetStiffness(), true);
    previous = sphere;
  }
}

void CQWRope::Serialize(Archive& ar) {
  CQWCompoundObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // carries nothing
  }
}

}  // namespace qw
