#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/float_sqrt.h"
#include "core/simple_object.h"
#include "core/step_settings.h"

namespace qw {

class WorldHost;

// What the pair pass may know of a body before its pairs, so that a pair of two plain
// spheres skips the virtual chain.
enum PlainSphereKind : std::uint8_t {
  kNotPlain = 0,
  kPlainSolidSphere = 1,
  kPlainImpactSphere = 2,
  // Acts at a distance by gravitation alone, otherwise a solid sphere.
  kPlainGravitatingSphere = 3,
};

// What a body that interacts only on contact is: plain when it is a solid or impact sphere
// of exactly that class (a subclass may change any step of its pairs), free, without proxy,
// merging or surface forces, and impacts may move it back. Nothing a pair pass does changes
// any of these, so a pass asks once a body.
PlainSphereKind PlainSphereKindOf(const CQWObject& obj);
// What a body that does not interact only on contact is: a plain gravitating sphere when it
// is a solid sphere of a class whose pairs are the sphere's own (a gravity sphere, a planet),
// solid, pairing itself, without proxy, merging or surface forces, and gravitating now.
PlainSphereKind PlainGravitatingKindOf(const CQWObject& obj);
// Whether obj is of a class whose position, radius, motion and pairs are those of every
// sphere: the plain sphere, the impact, gravity and attracting spheres and the planet.
bool IsPlainSphereClass(const CQWObject& obj);

// Whether the pairs of a world's pass may take PairPlainSpheres: in a world with a host
// that records no component arrows.
bool PlainPairsAllowed(const WorldHost* host);

// The moment of contact of two spheres at separation s, closing at relative velocity w with
// w2 = |w|² > 0: the earlier time t (normally <= 0) at which |s + t·w| = reach. closing is
// set when the pair approaches.
inline float ContactTime(const Vec3& s, const Vec3& w, float w2, float reach, bool* closing) {
  const float b = 2.0f * Dot(w, s);
  const float c = Dot(s, s) - reach * reach;
  const float q = SqrtF(std::fabs(b * b - 4.0f * w2 * c));
  *closing = b < 0.0f;
  return std::min(-b - q, q - b) / (2.0f * w2);
}

// The restitution of an impact of bodies of elasticities eA and eB: elasticity acts on
// energy, so the velocities are restored by the square root of the combined one.
inline float CombinedRestitution(float eA, float eB) {
  const float sum = eA + eB;
  const float combined = sum != 0.0f ? std::max(0.0f, 2.0f * eA * eB / sum) : 0.0f;
  return SqrtF(combined);
}

// The size of the impulse of an impact closing at speed g along the normal, from the masses,
// their inverses (0 for a body that does not move) and the elasticities.
float ImpactImpulse(float g, float mA, float mB, float inverseA, float inverseB, float eA, float eB, bool bothFree);

// Two plain spheres of a pass: each body with its row, which holds what the pair reads most.
struct PlainSide {
  CQWSimpleObject& body;
  BodyState& state;
};

// The rest of an impact of plain spheres that PairPlainSpheres found: s and d the separation
// and its length, n the contact normal (of any length), w the relative velocity.
void ResolvePlainImpact(PlainSide a, PlainSide b, const Vec3& s, float d, Vec3 n, const Vec3& w,
                        StepSettings& settings);

// The soft contact of plain sphere a with b, as CQWSimpleObject::ContactForce computes it
// from their separation s = a − b and its length d. False when it gives no force (apart,
// no stiffness, coincident centres). Apart is asked first: both tests only read, and most
// pairs are apart.
inline bool PlainContactForce(PlainSide a, PlainSide b, const Vec3& s, float d, StepSettings& settings, Vec3* out) {
  const float overlap = a.state.radius + b.state.radius - d;
  if (overlap <= 0.0f) return false;
  const float k = CQWSimpleObject::CombinedStiffness(a.body.stiffness, b.body.stiffness);
  if (k == 0.0f) return false;
  if (settings.recordSpringPE) settings.recordedSpringPE += double(0.5f * k * overlap * overlap);
  if (d == 0.0f) return false;
  const float f = a.body.ContactSpring(&b.body, k, overlap, [&] { return (a.body.damping + b.body.damping) / 2.0f; });
  *out = s * (f / d);
  return true;
}

// a->Interact(b) for plain spheres a (of kind aKind) and b, neither gravitating, in a world
// whose settings allow them: the same float operations in the same order and the same changes
// of state, without the additions of zero impulses and forces. Accumulators start at +0 and
// only ever add, so they never hold -0 and adding a zero leaves every bit. True when a body
// moved. Inlined into the pass although it is long: a call would cost a fifth of a pair.
[[gnu::always_inline]] inline bool PairPlainSpheres(PlainSide a, PlainSphereKind aKind, PlainSide b,
                                                    StepSettings& settings) {
  BodyState& sa = a.state;
  BodyState& sb = b.state;
  const Vec3 s = sa.position - sb.position;
  const float d = s.Length();
  if (aKind != kPlainImpactSphere || !sa.hardCollisions || !sb.hardCollisions) {
    // No impulse; the contact force plus the zero gravity and field forces.
    Vec3 f;
    if (!PlainContactForce(a, b, s, d, settings, &f)) return false;
    f = f + Vec3{};
    sa.force += f;
    sb.force += -f;
    return false;
  }

  // CQWImpulseSphere::PairImpulse, both bodies free and movable.
  const float reach = sa.radius + sb.radius;
  if (!(reach > d) || d == 0.0f) return false;
  const Vec3 w = sa.velocity - sb.velocity;
  const float w2 = w.LengthSquared();
  bool moved = false;
  Vec3 normal = s;
  if (w2 != 0.0f) {
    bool closing = false;
    const float t = ContactTime(s, w, w2, reach, &closing);
    normal = s + w * t;
    if (closing && -t < 1.001f * settings.currentStepLength) {
      sa.position += sa.velocity * t;
      sb.position += sb.velocity * t;
      moved = true;
    }
  }
  // w.Length(), without the square root of a zero.
  const float h = w2 != 0.0f ? SqrtF(w2) : 0.0f;
  const float overlap = reach - d;
  if (settings.impulseTimeFactor * overlap > std::fabs(h) * settings.timeStep) {
    // The separation again where the bodies moved back to their contact.
    const Vec3 now = moved ? sa.position - sb.position : s;
    Vec3 f;
    if (PlainContactForce(a, b, now, moved ? now.Length() : d, settings, &f)) {
      sa.force += f;
      sb.force += -f;
    }
    return moved;
  }
  if (overlap != 0.0f) ResolvePlainImpact(a, b, s, d, normal, w, settings);
  return moved;
}

// a->Interact(b) for plain gravitating spheres: their soft contact and their attraction, as
// CQWSimpleObject::PairForce sums them with the zero field forces, and no impulse.
[[gnu::always_inline]] inline void PairGravitatingSpheres(PlainSide a, PlainSide b, StepSettings& settings) {
  BodyState& sa = a.state;
  BodyState& sb = b.state;
  const Vec3 s = sa.position - sb.position;
  const float d = s.Length();
  Vec3 contact;
  PlainContactForce(a, b, s, d, settings, &contact);
  // CQWSimpleObject::GravityForce: in double, G·m1·m2 of a star and a planet in SI units is
  // past the range of a float.
  Vec3 gravity;
  if (d != 0.0f) {
    const double gm1m2 = double(CQWSimpleObject::kGravitationalConstant) * sa.mass * sb.mass;
    const float f = float(-gm1m2 / (double(d) * d));
    if (settings.recordGravitationalPE) settings.recordedGravitationalPE -= gm1m2 / d;
    gravity = s * (f / d);
  }
  const Vec3 total = contact + gravity + Vec3{} - Vec3{};
  sa.force += total;
  sb.force += -total;
}

}  // namespace qw
