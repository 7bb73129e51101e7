#include "core/sphere_pair.h"

#include <cassert>
#include <typeinfo>

#include "core/impulse_sphere.h"
#include "core/world_host.h"

namespace qw {

PlainSphereKind PlainSphereKindOf(const CQWObject& obj) {
  const std::type_info& type = typeid(obj);
  const bool impact = type == typeid(CQWImpulseSphere);
  if (!impact && type != typeid(CQWSimpleSphere)) return kNotPlain;
  const auto& body = static_cast<const CQWSimpleObject&>(obj);
  assert(body.InteractsOnlyOnContact());
  if (body.proxy || body.mergeable || body.surfaceForces ||
      !body.collisionCorrection || !body.IsFreeNow() || (body.parent && body.parent->IsRigid())) {
    return kNotPlain;
  }
  return impact ? kPlainImpactSphere : kPlainSolidSphere;
}

bool PlainPairsAllowed(const WorldHost* host) { return host && !host->Settings().showComponentForces; }

void ResolvePlainImpact(CQWSimpleObject& a, CQWSimpleObject& b, const Vec3& s, float d, Vec3 n, const Vec3& w,
                        StepSettings& settings) {
  n.SetLength(1.0f);
  const float g = Dot(n, w);
  if ((s / d + n).Length() < 1.0f) return;
  // Both bodies are free.
  const float mA = a.mass;
  const float mB = b.mass;
  if (mA == 0.0f || mB == 0.0f) return;

  settings.substepRequested = 1;
  a.handledThisStep = 1;
  b.handledThisStep = 1;
  const float inverseA = 1.0f / mA;
  const float inverseB = 1.0f / mB;
  const float eA = a.elasticity;
  const float eB = b.elasticity;
  float v = 0.0f;
  if (eA == 1.0f && eB == 1.0f) {
    v = mA == mB ? mA * g : 2.0f * g / (inverseA + inverseB);
  } else {
    const float sum = eA + eB;
    const float combined = sum != 0.0f ? std::max(0.0f, 2.0f * eA * eB / sum) : 0.0f;
    const float restitution = float(std::sqrt(double(combined)));
    v = g * (1.0f + restitution) / (inverseA + inverseB);
  }
  a.PlayCollisionSound(&b, 0, -v);

  const Vec3 j = n * std::fabs(v);
  a.velocity += j / mA;
  b.velocity -= j / mB;
  a.recordedImpulse += j;
  b.recordedImpulse += -j;
}

}  // namespace qw
