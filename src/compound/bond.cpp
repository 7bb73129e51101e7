/*
 * Models a spring, or a rope that only pulls, between a body and a second body or a fixed anchor.
 * Interact drives a step: it measures the length, lets the bond yield, tests it for breaking, then
 * adds opposite forces to the ends and keeps their magnitude for GetTension. Hardening, rest
 * length, old length and last deformation carry over between steps, so the order inside Interact
 * matters. Energy and drawing work from the same end points and property getters, which mostly
 * defer to the proxy.
 */
#include "compound/bond.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <vector>

#include "compound/compound_object.h"
#include "core/constant_accn.h"
#include "core/device_point.h"
#include "core/float_sqrt.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "core/simple_plane.h"
#include "core/view_projection.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWBond, CQWObject, 1)
QW_IMPLEMENT_SERIAL(CImpulseBond, CQWBond, 1)

namespace {

// Built-in sounds of a bond breaking under tension and under compression.
constexpr short kBreakPullSound = 3;
constexpr short kBreakPushSound = 4;

// 0 at x = 0 to 255 at x = 0.5.
int Ramp(float x) { return std::min(255, int(255.0f * SqrtF(2.0f * x))); }

}  // namespace

CQWBond::CQWBond(CQWSimpleObject* a, CQWObject* b, bool pushesToo)
    : endA(a), endB(b), hasSecondEnd(1), pushes(pushesToo ? 1 : 0) {
  // Ends must be bodies: only a dying body removes the bonds that refer to it.
  assert(a && b && b->AsBody());
  // Forced, so the old length starts equal to the rest length whatever the host's settings say.
  SetRestLength(60.0f, true);
}

CQWBond::CQWBond(const Vec3& point, CQWSimpleObject* a, bool pushesToo)
    : anchor(point), endA(a), pushes(pushesToo ? 1 : 0) {
  // hasSecondEnd stays 0 and endB null here, which makes PointB answer with the anchor.
  assert(a);
  SetRestLength(60.0f, true);
}

// ---- persistence

void CQWBond::Serialize(Archive& ar) {
  CQWObject::Serialize(ar);
  if (ar.IsStoring()) {
    // The order of the writes is the file format: the reading half below must take the same fields
    // in the same order.
    ar.WriteWord(kVersion);
    ar.WriteObject(endA);
    ar.WriteObject(endB);
    ar.WriteFloat(damping);
    ar.WriteFloat(springConstant);
    ar.WriteFloat(restLength);
    ar.WriteWord(std::uint16_t(hasSecondEnd));
    ar.WriteWord(std::uint16_t(pushes));
    ar.WriteWord(std::uint16_t(impulseDamped));
    ar.WriteWord(std::uint16_t(breaksInCompression));
    ar.WriteWord(std::uint16_t(breaksInTension));
    ar.WriteFloat(compressionBreakRatio);
    ar.WriteFloat(tensionBreakRatio);
    ar.WriteFloat(elasticity);
    ar.WriteWord(std::uint16_t(yieldsInTension));
    ar.WriteWord(std::uint16_t(yieldsInCompression));
    ar.WriteFloat(compressionYieldRatio);
    ar.WriteFloat(tensionYieldRatio);
    ar.WriteFloat(oldLength);
    anchor.Serialize(ar);
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  // A newer layout cannot be read field by field. An older record passes, and the fields it lacks
  // keep the values the object already has.
  if (v > kVersion) Archive::Fail("a bond record of a newer version");
  // Ends are bodies; anything else could die without taking the bond along.
  endA = ar.Read<CQWSimpleObject>();
  endB = ar.Read<CQWSimpleObject>();
  damping = ar.ReadFloat();
  springConstant = ar.ReadFloat();
  restLength = ar.ReadFloat();
  hasSecondEnd = ar.ReadWord();
  pushes = ar.ReadWord();
  if (v > 1) impulseDamped = ar.ReadWord();
  if (v > 2) {
    breaksInCompression = ar.ReadWord();
    breaksInTension = ar.ReadWord();
    compressionBreakRatio = ar.ReadFloat();
    tensionBreakRatio = ar.ReadFloat();
  }
  if (v > 3) elasticity = ar.ReadFloat();
  if (v > 4) {
    yieldsInTension = ar.ReadWord();
    yieldsInCompression = ar.ReadWord();
    compressionYieldRatio = ar.ReadFloat();
    tensionYieldRatio = ar.ReadFloat();
    oldLength = ar.ReadFloat();
  } else {
    // Records before version 5 hold no old length. The rest length just read stands in, so the
    // break test starts from an undeformed bond.
    oldLength = restLength;
  }
  // The anchor closes the record in all versions, so it is read outside the version tests.
  anchor.Serialize(ar);
}

void CImpulseBond::Serialize(Archive& ar) {
  CQWBond::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(1);
  } else {
    // The word must still be consumed, or the next read from the archive would start in the wrong
    // place.
    ar.ReadWord();  // carries nothing
  }
}

// ---- ends and lengths

Vec3 CQWBond::PointA() const { return endA ? endA->Position() : anchor; }

Vec3 CQWBond::PointB() const { return hasSecondEnd && endB ? endB->Position() : anchor; }

CQWSimpleObject* CQWBond::BodyB() const { return hasSecondEnd && endB ? endB->AsBody() : nullptr; }

// The old length is the reference of the break test. When a yielding bond leaves it behind, as the
// host's setting allows, the stretch of successive yields adds up towards breaking; without a host
// it follows the rest length.
void CQWBond::SetRestLength(float len, bool force) {
  restLength = len;
  if (force) {
    oldLength = len;
    return;
  }
  const WorldHost* host = GetHost();
  if (!(host && host->Settings().bondsRememberLength)) oldLength = len;
}

bool CQWBond::HasEnd(const CQWObject* obj) const { return obj == endA || obj == endB; }

// Joining both ends to one object would leave a bond of zero length with no direction to act
// along, so that case is refused and the bond stays unchanged. The survivor must not be null when
// it replaces endA.
bool CQWBond::ReplaceEnd(const CQWObject* old, CQWObject* survivor) {
  if (old == endA) {
    if (survivor == endB) return false;
    // A bond's first end is always a body; a merge only ever hands bodies over.
    endA = survivor->AsBody();
    assert(endA);
    return true;
  }
  if (old == endB) {
    if (survivor == endA) return false;
    endB = survivor;
    return true;
  }
  return false;
}

// An anchored bond counts as soon as its one body is selected.
bool CQWBond::BothEndsSelected() const { return endA && endA->IsSelected() && (!endB || endB->IsSelected()); }

// The one percent margin keeps a rope that is practically at its rest length from counting as
// slack: with rest length 60 it is slack below about 59.4.
bool CQWBond::IsSlack(float len, bool lenGiven) const {
  const float l = lenGiven ? len : GetLength();
  return !GetPushes() && GetRestLength() > 1.01f * l;
}

// Reads the stored fields, not the getters, so values that the other bond takes from a proxy are
// not what is copied.
void CQWBond::CopyPropertiesFrom(const CQWBond& other) {
  impulseDamped = other.impulseDamped;
  pushes = other.pushes;
  damping = other.damping;
  springConstant = other.springConstant;
  breaksInCompression = other.breaksInCompression;
  breaksInTension = other.breaksInTension;
  compressionBreakRatio = other.compressionBreakRatio;
  tensionBreakRatio = other.tensionBreakRatio;
  yieldsInCompression = other.yieldsInCompression;
  yieldsInTension = other.yieldsInTension;
  compressionYieldRatio = other.compressionYieldRatio;
  tensionYieldRatio = other.tensionYieldRatio;
}

// An anchored bond is not inert even inside a rigid group, because the group can still move
// relative to the anchor. The group must be the direct parent of both ends.
bool CQWBond::IsInert() const {
  if (!endA || !hasSecondEnd || !endB) return false;
  const CQWObject* group = endA->parent;
  return group && group->IsRigid() && endB->parent == group;
}

// ---- properties

float CQWBond::GetElasticity() const { return proxy() ? proxy()->GetElasticity() : elasticity; }
float CQWBond::GetDamping() const { return proxy() ? proxy()->GetDamping() : damping; }
// The factor stands outside the choice, so bonds that share a proxy still harden separately.
float CQWBond::GetStiffness() const { return hardening * (proxy() ? proxy()->GetStiffness() : springConstant); }
float CQWBond::GetLength() const { return (PointB() - PointA()).Length(); }

// Without a force kept from the last step, the plain spring law answers, free of damping: 5 beyond
// the rest length at stiffness 10 gives 50, and a rope shorter than its rest length gives 0.
float CQWBond::GetTension() const {
  if (tensionValid) return tension;
  const float x = GetRestLength() - GetLength();
  if (x > 0.0f && !GetPushes()) return 0.0f;
  return -x * GetStiffness();
}

float CQWBond::GetRestLength() const { return restLength; }
bool CQWBond::GetPushes() const { return proxy() ? proxy()->GetPushes() : pushes != 0; }
bool CQWBond::GetImpulseDamped() const { return impulseDamped != 0; }
bool CQWBond::GetBreaksInCompression() const {
  return proxy() ? proxy()->GetBreaksInCompression() : breaksInCompression != 0;
}
bool CQWBond::GetBreaksInTension() const { return proxy() ? proxy()->GetBreaksInTension() : breaksInTension != 0; }
float CQWBond::GetCompressionBreakRatio() const {
  return proxy() ? proxy()->GetCompressionBreakRatio() : compressionBreakRatio;
}
float CQWBond::GetTensionBreakRatio() const { return proxy() ? proxy()->GetTensionBreakRatio() : tensionBreakRatio; }
bool CQWBond::GetYieldsInCompression() const {
  return proxy() ? proxy()->GetYieldsInCompression() : yieldsInCompression != 0;
}
bool CQWBond::GetYieldsInTension() const { return proxy() ? proxy()->GetYieldsInTension() : yieldsInTension != 0; }
float CQWBond::GetCompressionYieldRatio() const {
  return proxy() ? proxy()->GetCompressionYieldRatio() : compressionYieldRatio;
}
float CQWBond::GetTensionYieldRatio() const { return proxy() ? proxy()->GetTensionYieldRatio() : tensionYieldRatio; }

// ---- the step

void CQWBond::Interact(CQWObject*) {
  // A bond of the proxy store has no ends and never acts.
  if (!endA || IsInert()) return;
  // Cleared before the returns below, so a bond that ends up applying no force does not report the
  // force of an earlier step.
  tensionValid = 0;
  WorldHost* host = GetHost();
  if (!host) return;

  const Vec3 d = PointB() - PointA();
  const float length = d.Length();
  // Measured once, before any yielding. The force further down still uses this deformation, while
  // GetStiffness there already includes hardening gained in this step.
  const float c = GetRestLength() - length;  // positive when compressed
  const float e = std::fabs(c);
  const float r = length / GetRestLength();

  // Yielding moves the rest length so that the bond sits exactly at the yield ratio, and
  // stiffens it.
  if (GetYieldsInCompression()) {
    const float t = GetCompressionYieldRatio();
    if (t > r) {
      // With rest length 60, yield ratio 0.75 and length 40, the factor is 45 / 40 = 1.125 and the
      // new rest length 53.3. One step hardens by at most 1.5, and kMaxHardening caps the total.
      const float f = std::min(GetRestLength() * t / length, 1.5f);
      hardening = std::min(hardening * f, kMaxHardening);
      SetRestLength(length / t, false);
    }
  }
  if (GetYieldsInTension()) {
    const float u = GetTensionYieldRatio();
    if (u < r) {
      // The mirror case: rest length 60, ratio 1.2 and length 80 give a factor of 1.11 and a new
      // rest length of 66.7. Holding that length causes no further yield, since it now sits at the
      // ratio.
      const float f = std::min(length / u / GetRestLength(), 1.5f);
      hardening = std::min(hardening * f, kMaxHardening);
      SetRestLength(length / u, false);
    }
  }

  // Must follow the yielding, which may move oldLength. In the example of length 80, s is 80 /
  // 66.7 = 1.2 if the old length followed, under a break ratio of 1.3, but 80 / 60 = 1.33 if it
  // was remembered, and the bond breaks.
  const float s = length / oldLength;
  if ((GetBreaksInCompression() && s < GetCompressionBreakRatio()) ||
      (GetBreaksInTension() && s > GetTensionBreakRatio())) {
    host->PlaySound(GetCompressionBreakRatio() > s ? kBreakPushSound : kBreakPullSound, 0);
    // Removal is only requested, so the object is still valid here; returning keeps the broken
    // bond from pulling once more.
    host->RequestRemoval(this);
    return;
  }

  if (c > 0.0f && !GetPushes()) return;  // a rope does not push
  if (length == 0.0f) return;            // no direction to act along

  // Hysteresis: stronger while the deformation grows than while it relaxes, so every
  // oscillation loses energy.
  const float h = e > lastDeformation ? GetDamping() : -GetDamping();
  // Not reached by a slack rope, which therefore compares its next pull with the deformation of
  // the last step in which it acted.
  lastDeformation = e;
  // Dividing by the length makes d a unit vector. With rest length 60, length 66, stiffness 10 and
  // damping 0.3 the force is 78 while stretching grows and 42 while it shrinks. A negative g draws
  // the second end towards endA.
  const float g = (1.0f + h) * GetStiffness() * c / length;
  Vec3 force = d * g;

  // Comes before the tension is taken, so that the stored tension includes the impulse's share.
  if (GetImpulseDamped()) ApplyImpulseDamping(*host, d, length, force);

  tension = force.Length();
  tensionValid = 1;
  endA->AddForce(-force, nullptr, 1.0f);
  // With an anchored bond the reaction has no body to act on and is dropped.
  if (CQWSimpleObject* b = BodyB()) b->AddForce(force, nullptr, 1.0f);
}

// The impulse that keeps only the share `elasticity` of the kinetic energy of the ends'
// relative motion along the bond, turned into a force over the step.
void CQWBond::ApplyImpulseDamping(const WorldHost& host, const Vec3& d, float length, Vec3& force) {
  CQWSimpleObject* const b = BodyB();
  Vec3 v;
  // The anchor does not move, so without a second body endA's own velocity is the relative one.
  if (b)
    endA->RelativeVelocity(&v, b);
  else
    endA->GetVelocity(&v);
  // Needs a length other than zero, which Interact has made sure of.
  const Vec3 u = d / length;
  const float w = Dot(u, v);  // positive when endA approaches the second end
  const float er = GetElasticity();

  // A body that is not free gets inverse mass 0 and so behaves as if infinitely heavy.
  const bool freeA = endA->IsFreeNow();
  const bool freeB = b && b->IsFreeNow();
  const float mA = endA->GetMass();
  const float mB = b ? b->GetMass() : 0.0f;
  // A body without mass takes no impulse, as it takes no force.
  const float iA = freeA && mA != 0.0f ? 1.0f / mA : 0.0f;
  const float iB = freeB && mB != 0.0f ? 1.0f / mB : 0.0f;
  const float a = iA + iB;
  // Neither end can take an impulse, and the divisions by a below need it to be nonzero.
  if (a == 0.0f) return;
  // Reduced mass of two free ends, for instance 1.2 for masses 2 and 3; otherwise the mass of the
  // free one.
  const float mu = freeA && freeB ? mA * mB / (mA + mB) : freeB ? mB : mA;

  float j;
  if (er == 1.0f) {
    // The general formula gives the same value at elasticity 1, where its root equals twice the
    // size of w.
    j = -2.0f * w / a;
  } else {
    // Solves a·j² + 2w·j + cc = 0, the energy condition on j. With both masses 1, w = 2 and
    // elasticity 0.25: a = 2, cc = 1.5, root = 2, j = -1.5. The speed along the bond becomes 2 +
    // 2·(-1.5) = -1, a quarter of the energy.
    const float cc = w * w * mu * (1.0f - er);
    // At elasticity 0 the two terms cancel, and rounding could leave a tiny negative number; the
    // absolute value keeps the root real.
    const float root = SqrtF(std::fabs(4.0f * w * w - 4.0f * a * cc));
    // Giving the root the sign of w picks the solution that reverses the motion, rather than the
    // one that merely slows it.
    const float rr = w < 0.0f ? -root : root;
    j = -(2.0f * w + rr) / (2.0f * a);
  }

  // This impulse is meant for endA, while force is the one on the second end; hence the
  // subtraction at the end.
  Vec3 impulse = u * j;
  if (host.IsPlaying()) {
    lastImpulse = impulse;
  } else {
    impulse = lastImpulse;  // forces shown while paused stay those of the last running step
  }
  // A rope accepts only a positive j, which draws endA towards the second end. An impulse of 1.5
  // over a step of 0.01 counts as a force of 150.
  const float dt = host.Settings().currentStepLength;
  // A step of zero length (a paused change shown at once) spreads no impulse.
  if ((GetPushes() || j > 0.0f) && dt > 0.0f) force -= impulse / dt;
}

// ---- geometry

Box3* CQWBond::GetBoundingBox(Box3* out, bool) {
  // A missing end falls back on the anchor, so the box of a bond without ends shrinks to that
  // point.
  Vec3 a = anchor, b = anchor;
  if (endA) endA->GetDrawPosition(&a);
  if (hasSecondEnd && endB) endB->GetDrawPosition(&b);
  *out = Box3::FromCorners(a, b, true);
  return out;
}

Vec3* CQWBond::GetPosition(Vec3* out) const {
  *out = anchor;
  return out;
}

// Moves nothing but the anchor; a bond between two bodies keeps its ends where the bodies are.
void CQWBond::SetPosition(const Vec3& p) { anchor = p; }

// Makes the present rest length the reference for breaking, so earlier yielding no longer counts.
void CQWBond::ForgetOldLengths() { oldLength = restLength; }

void CQWBond::UpdateRedrawExtents() {
  Box3 now;
  GetBoundingBox(&now, false);
  // The union covers where the bond was and where it is now, so a repaint of lastDrawBox erases
  // the old line too. drawBox has to be read before it is overwritten.
  lastDrawBox = drawBox;
  lastDrawBox.Union(now);
  drawBox = now;
}

// The negative side is returned negated: ends at -3 and 5 give 5 for the positive side and 3 for
// the negative one.
float CQWBond::SurfaceCoordinate(int axis, bool positiveSide) const {
  float a = Component(PointA(), axis);
  float b = Component(PointB(), axis);
  if (!positiveSide) {
    a = -a;
    b = -b;
  }
  return std::max(a, b);
}

float CQWBond::DistanceFromSurface(const Vec3& p, const ViewParameters&) const {
  Vec3 pa = PointA(), pb = PointB();
  Vec3 u = pb - pa;
  const float len = u.Length();
  if (len > 0.0f) {
    u = u / len;
    if (endA) pa += u * endA->GetRadius();
    if (hasSecondEnd && endB) pb -= u * endB->GetRadius();
  }
  // The distance to the farther tip of the visible segment, not to the line: a point halfway along
  // a segment of length 40 is 20 away.
  return std::max({(p - pa).Length(), (p - pb).Length(), 0.0f});
}

// ---- energy

float CQWBond::PotentialEnergy(int kind, CQWObject* other, float) {
  if (!endA) return 0.0f;
  CQWSimpleObject* const b = BodyB();
  // Covers the free ends alone; a fixed body adds nothing.
  if (kind == kKineticEnergy) {
    float sum = 0.0f;
    if (endA->IsFreeNow()) sum += endA->PotentialEnergy(kKineticEnergy, nullptr, 0.0f);
    if (b && b->IsFreeNow()) sum += b->PotentialEnergy(kKineticEnergy, nullptr, 0.0f);
    return sum;
  }
  float sum = 0.0f;
  const float k = GetStiffness();
  if (kind == kPotentialEnergy || kind == kContactEnergy) {
    const float c = GetRestLength() - GetLength();
    // A slack rope stores nothing. Stretched by 6 at stiffness 10, the bond holds 0.5 · 10 · 36 =
    // 180.
    if (c < 0.0f || GetPushes()) sum += 0.5f * k * c * c;
  }
  if ((kind == kPotentialEnergy || kind == kFieldEnergy) && other && other->IsKindOf(CConstantAccn::StaticClass())) {
    CQWSimpleObject* field = other->AsBody();
    // The hanging end, and the point it hangs from.
    CQWSimpleObject* hanging = endA;
    Vec3 from = PointB();
    // When both ends are free, the second body is taken as the hanging one.
    if (b && b->IsFreeNow()) {
      hanging = b;
      from = PointA();
    }
    const float m = hanging->GetMass();
    Vec3 pull;
    if (field && m != 0.0f) {
      // The field's force on a body is −m·g.
      field->FieldForceOn(&pull, hanging);
      const Vec3 g = pull / -m;
      const float gLength = g.Length();
      if (gLength != 0.0f) {
        // A bond without stiffness would divide by zero in the stretch below.
        const float spring = k != 0.0f ? k : 1.0f;
        // Adds half the stretch m·g/k to the rest length: mass 2, g 10 and stiffness 10 give 60 +
        // 1. The weight 20 times this 1 equals the 20 that the spring stores at its full stretch
        // of 2.
        const Vec3 where = from + g * ((GetRestLength() + 0.5f * m * gLength / spring) / gLength);
        // The field's position is the zero of the potential: put it where the body would hang.
        const Vec3 was = field->Position();
        // The field is moved for the one call below and put back straight after, so the caller's
        // object comes back unchanged.
        field->SetPosition(where);
        sum += hanging->PotentialEnergy(kFieldEnergy, field, 0.0f);
        field->SetPosition(was);
      }
    }
  }
  return sum;
}

// ---- painting

COLORREF CQWBond::StressColour(float len, bool lenGiven) const {
  const WorldHost* host = GetHost();
  if (!host || !host->Display().colourBondStress) return Rgb(0, 0, 0);
  const DisplaySettings& display = host->Display();
  const float l = lenGiven ? len : GetLength();
  // Measured from the old length, the colour also shows deformation that yielding has already
  // absorbed into the rest length.
  const float ref = display.colourBondDeformation ? oldLength : GetRestLength();
  // Scaled so that 1 ends the colour range: with scale 0.2 and reference 60, length 66 gives 0.5,
  // which is full blue.
  const float s = (l - ref) / (display.bondStressScale * ref);
  if (s >= 0.0f) {
    if (s <= 0.5f) return Rgb(0, 0, std::uint8_t(Ramp(s)));
    // Blue stays full while green rises from 0: s = 0.625 gives Ramp(0.125) = 127.
    if (s <= 1.0f) return Rgb(0, std::uint8_t(Ramp(s - 0.5f)), 255);
    return Rgb(0, 255, 255);
  }
  if (!GetPushes()) return Rgb(0, 0, 0);
  if (s >= -0.5f) return Rgb(std::uint8_t(Ramp(-s)), 0, 0);
  if (s >= -1.0f) return Rgb(255, std::uint8_t(Ramp(-s - 0.5f)), 0);
  return Rgb(255, 255, 0);
}

void CQWBond::Draw3D(DrawContext* dc, const CameraCall& call) {
  if (!endA) return;
  Vec3 pa = PointA(), pb = PointB();
  // Taken between the centres before the ends are moved in, because slack and stress refer to the
  // full length.
  const float length = (pb - pa).Length();
  // The segment runs between the end bodies' surfaces.
  if (length > 0.0f) {
    const Vec3 u = (pb - pa) / length;
    pa += u * endA->GetDisplayRadius(call.View());
    if (hasSecondEnd && endB) pb -= u * endB->GetDisplayRadius(call.View());
  }
  Pen pen{PenStyle::Solid, 1, 0};
  if (!IsInert()) pen = {IsSlack(length, true) ? PenStyle::Dot : PenStyle::Solid, 1, StressColour(length, true)};
  DrawCameraSegment(dc, call, pa, pb, pen);
}

void CQWBond::DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor) {
  if (!endA || !floor) return;
  Vec3 pa = PointA(), pb = PointB();
  const float level = Component(floor->position(), floor->axis);
  SetComponentAt(pa, floor->axis, level);
  SetComponentAt(pb, floor->axis, level);
  // Uses the bond's true length, since the flattened shadow is usually shorter and would look
  // slack.
  const bool slack = !IsInert() && IsSlack(GetLength(), true);
  DrawCameraSegment(dc, call, pa, pb, {slack ? PenStyle::Dot : PenStyle::Solid, 1, Rgb(200, 200, 200)});
}

void CQWBond::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int) {
  if (!endA) return;
  const float length = GetLength();
  const Vec2 a = ToPlaneView(PointA(), call);
  const Vec2 b = ToPlaneView(PointB(), call);
  const bool inert = IsInert();
  const bool slack = !inert && IsSlack(length, true);
  // The zigzag divides by length / rest length, so a rope of zero length is not drawn.
  if (slack && length == 0.0f) return;

  std::vector<Point> points;
  // The flag collects overflows from the conversions that follow, so it must be cleared before
  // them and tested after the last one.
  ClearCoordinateOverflow();
  if (slack) {
    // A slack rope is a zigzag whose amplitude grows as it shortens.
    static constexpr std::array<std::array<float, 2>, 11> kZigzag{{{0.0f, 0.0f},
                                                                   {0.1f, 0.4f},
                                                                   {0.2f, 0.6f},
                                                                   {0.3f, 0.4f},
                                                                   {0.4f, -0.4f},
                                                                   {0.5f, -0.6f},
                                                                   {0.6f, -0.4f},
                                                                   {0.7f, 0.4f},
                                                                   {0.8f, 0.6f},
                                                                   {0.9f, 0.4f},
                                                                   {1.0f, 0.0f}}};
    const Vec2 along{b.u - a.u, b.v - a.v};
    const float screen = along.Length();
    const float ratio = length / GetRestLength();
    // Vanishes as the ratio nears 1. At half the rest length and 100 units on screen it is 100 ·
    // 0.75 · 0.3 / 0.5 = 45, so the peaks, at offset 0.6, stand out by 27.
    const float amplitude = screen * (1.0f - ratio * ratio) * 0.3f / ratio;
    Vec2 normal{0.0f, 0.0f};
    // Seen end-on, the line has no direction on screen; the normal stays zero and the points
    // coincide.
    if (screen > 0.0f) normal = {-along.v / screen, along.u / screen};
    for (const auto& [fraction, offset] : kZigzag) {
      points.push_back(ToDevicePoint({a.u + fraction * along.u + amplitude * offset * normal.u,
                                      a.v + fraction * along.v + amplitude * offset * normal.v}));
    }
  } else {
    points = {ToDevicePoint(a), ToDevicePoint(b)};
  }
  // One point outside the device range would distort the whole line, so nothing is drawn.
  if (CoordinateOverflowed()) return;
  const Pen pen = inert ? Pen{PenStyle::Solid, 2, 0} : Pen{PenStyle::Solid, 1, StressColour(length, true)};
  const ScopedPen chosen(*dc, pen);
  dc->Polyline(points);
}

}  // namespace qw
