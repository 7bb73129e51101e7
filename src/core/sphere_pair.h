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
};

// What a body that interacts only on contact is: plain when it is a solid or impact sphere
// of exactly that class (a subclass may change any step of its pairs), free, without proxy,
// merging or surface forces, and impacts may move it back. Nothing a pair pass does changes
// any of these, so a pass asks once a body.
PlainSphereKind PlainSphereKindOf(const CQWObject& obj);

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

// The rest of an impact of plain spheres that PairPlainSpheres found: s and d the separation
// and its length, n the contact normal (of any length), w the relative velocity.
void ResolvePlainImpact(CQWSimpleObject& a, CQWSimpleObject& b, const Vec3& s, float d, Vec3 n, const Vec3& w,
                        StepSettings& settings);

// The soft contact of plain sphere a with b, as CQWSimpleObject::ContactForce computes it
// from their separation s = a − b and its length d. False when it gives no force (apart,
// no stiffness, coincident centres).
inline bool PlainContactForce(CQWSimpleObject& a, CQWSimpleObject& b, const Vec3& s, float d, StepSettings& settings,
                              Vec3* out) {
  const float k = CQWSimpleObject::CombinedStiffness(a.stiffness, b.stiffness);
  if (k == 0.0f) return false;
  const float overlap = a.radius() + b.radius() - d;
  if (overlap <= 0.0f) return false;
  if (settings.recordSpringPE) settings.recordedSpringPE += double(0.5f * k * overlap * overlap);
  if (d == 0.0f) return false;
  const float f = a.ContactSpring(&b, k, overlap, [&] { return (a.damping + b.damping) / 2.0f; });
  *out = s * (f / d);
  return true;
}

// a->Interact(b) for plain spheres a (of kind aKind) and b in a world whose settings allow
// them: the same float operations in the same order and the same changes of state, without
// the additions of zero impulses and forces. Accumulators start at +0 and only ever add, so
// they never hold -0 and adding a zero leaves every bit. True when a body moved. Inlined
// into the pass although it is long: a call would cost a fifth of a pair.
[[gnu::always_inline]] inline bool PairPlainSpheres(CQWSimpleObject& a, PlainSphereKind aKind, CQWSimpleObject& b,
                                                    StepSettings& settings) {
  const Vec3 s = a.position() - b.position();
  const float d = s.Length();
  if (aKind != kPlainImpactSphere || !a.hardCollisions() || !b.hardCollisions()) {
    // No impulse; the contact force plus the zero gravity and field forces.
    Vec3 f;
    if (!PlainContactForce(a, b, s, d, settings, &f)) return false;
    f = f + Vec3{};
    a.force() += f;
    b.force() += -f;
    return false;
  }

  // CQWImpulseSphere::PairImpulse, both bodies free and movable.
  const float reach = a.radius() + b.radius();
  if (!(reach > d) || d == 0.0f) return false;
  const Vec3 w = a.velocity() - b.velocity();
  const float w2 = w.LengthSquared();
  bool moved = false;
  Vec3 normal = s;
  if (w2 != 0.0f) {
    bool closing = false;
    const float t = ContactTime(s, w, w2, reach, &closing);
    normal = s + w * t;
    if (closing && -t < 1.001f * settings.currentStepLength) {
      a.position() += a.velocity() * t;
      b.position() += b.velocity() * t;
      moved = true;
    }
  }
  // w.Length(), without the square root of a zero.
  const float h = w2 != 0.0f ? SqrtF(w2) : 0.0f;
  const float overlap = reach - d;
  if (settings.impulseTimeFactor * overlap > std::fabs(h) * settings.timeStep) {
    // The separation again where the bodies moved back to their contact.
    const Vec3 now = moved ? a.position() - b.position() : s;
    Vec3 f;
    if (PlainContactForce(a, b, now, moved ? now.Length() : d, settings, &f)) {
      a.force() += f;
      b.force() += -f;
    }
    return moved;
  }
  if (overlap != 0.0f) ResolvePlainImpact(a, b, s, d, normal, w, settings);
  return moved;
}

}  // namespace qw
