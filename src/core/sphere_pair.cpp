/*
 * Sorts spheres by which quick pair routine may handle them, and finishes the impacts that
 * PairPlainSpheres finds. A body is classed by its exact dynamic type first, then by its current
 * settings. For an overlapping pair, ResolvePlainImpact takes the impulse size from ImpactImpulse
 * and changes velocities and recorded impulses but no positions.
 */
#include "core/sphere_pair.h"

#include <cassert>
#include <typeinfo>

#include "core/attract_sphere.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "core/planet.h"
#include "core/world_host.h"

namespace qw {

PlainSphereKind PlainSphereKindOf(const CQWObject& obj) {
  const std::type_info& type = typeid(obj);
  const bool impact = type == typeid(CQWImpulseSphere);
  if (!impact && type != typeid(CQWSimpleSphere)) return kNotPlain;
  const auto& body = static_cast<const CQWSimpleObject&>(obj);
  assert(body.InteractsOnlyOnContact());
  if (body.proxy() || body.mergeable() || body.surfaceForces() || !body.collisionCorrection() || !body.IsFreeNow() ||
      (body.parent && body.parent->IsRigid())) {
    return kNotPlain;
  }
  return impact ? kPlainImpactSphere : kPlainSolidSphere;
}

PlainSphereKind PlainGravitatingKindOf(const CQWObject& obj) {
  const std::type_info& type = typeid(obj);
  if (type != typeid(CQWGravitySphere) && type != typeid(CQWSimpleSphere) && type != typeid(CPlanet)) return kNotPlain;
  // The exact type test above makes this downcast valid.
  const auto& sphere = static_cast<const CQWSimpleSphere&>(obj);
  if (sphere.hollow() || sphere.fieldKind() != kOrdinaryBody || sphere.interacts() != kPairsItself || sphere.proxy() ||
      sphere.mergeable() || sphere.surfaceForces() || !sphere.TakesPartInGravitation()) {
    return kNotPlain;
  }
  return kPlainGravitatingSphere;
}

bool IsPlainSphereClass(const CQWObject& obj) {
  const std::type_info& type = typeid(obj);
  return type == typeid(CQWSimpleSphere) || type == typeid(CQWImpulseSphere) || type == typeid(CQWGravitySphere) ||
         type == typeid(CQWAttractSphere) || type == typeid(CPlanet);
}

float ImpactImpulse(float g, float mA, float mB, float inverseA, float inverseB, float eA, float eB, bool bothFree) {
  // Equal free masses reduce to m·g, which avoids rounding the inverses. With one body fixed its
  // inverse is 0 and the result doubles, hence bothFree. The inverses must not both be 0.
  if (eA == 1.0f && eB == 1.0f) return mA == mB && bothFree ? mA * g : 2.0f * g / (inverseA + inverseB);
  return g * (1.0f + CombinedRestitution(eA, eB)) / (inverseA + inverseB);
}

bool PlainPairsAllowed(const WorldHost* host) { return host && !host->Settings().showComponentForces; }

void ResolvePlainImpact(PlainSide a, PlainSide b, const Vec3& s, float d, Vec3 n, const Vec3& w,
                        StepSettings& settings) {
  n.SetLength(1.0f);
  const float g = Dot(n, w);
  // Both vectors have length 1, so their sum is shorter than 1 only when they are more than 120°
  // apart: the normal then opposes the present separation and no impulse is given. The caller has
  // excluded d == 0.
  if ((s / d + n).Length() < 1.0f) return;
  // Both bodies are free.
  const float mA = a.state.mass;
  const float mB = b.state.mass;
  if (mA == 0.0f || mB == 0.0f) return;

  settings.substepRequested = 1;
  a.state.handledThisStep = 1;
  b.state.handledThisStep = 1;
  const float inverseA = 1.0f / mA;
  const float inverseB = 1.0f / mB;
  const float v = ImpactImpulse(g, mA, mB, inverseA, inverseB, a.body.elasticity, b.body.elasticity, true);
  a.body.PlayCollisionSound(&b.body, 0, -v);

  // The absolute value makes the impulse push a along n and b against it. Masses 1 and 3, g = -2
  // and full elasticity give v = -3: a gains 3, b loses 1, and g becomes +2.
  const Vec3 j = n * std::fabs(v);
  a.state.velocity += j / mA;
  b.state.velocity -= j / mB;
  a.state.recordedImpulse += j;
  b.state.recordedImpulse += -j;
}

}  // namespace qw
