#include "core/impulse_sphere.h"

#include <algorithm>
#include <cmath>

#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/sphere_pair.h"
#include "core/world_host.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWImpulseSphere, CQWSimpleSphere, 1)

namespace {

bool InRigidGroup(const CQWObject& obj) { return obj.parent && obj.parent->IsRigid(); }

}  // namespace

CQWImpulseSphere::CQWImpulseSphere() { hardCollisions() = 1; }

void CQWImpulseSphere::Serialize(Archive& ar) {
  CQWSimpleSphere::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // nothing of its own yet
  }
}

Vec3* CQWImpulseSphere::ContactForce(Vec3* out, CQWObject* other, bool recordPE) {
  const CQWSimpleObject* body = other->AsBody();
  if (hardCollisions() && body && body->hardCollisions()) {
    out->Clear();  // their contact is the impulse
    return out;
  }
  return CQWSimpleSphere::ContactForce(out, other, recordPE);
}

Vec3* CQWImpulseSphere::PairImpulse(Vec3* out, CQWObject* otherObject) {
  out->Clear();
  CQWSimpleObject* other = otherObject->AsBody();
  if (!other || !hardCollisions() || !other->hardCollisions()) return out;
  const WorldHost* host = GetHost();
  if (!host) return out;
  // Most pairs of a pass are apart: that test comes first, before the host is asked who
  // is held. Both tests only read, so their order changes nothing.
  Vec3 s;
  Separation(&s, other);
  const float d = s.Length();
  const float reach = GetRadius() + other->GetRadius();
  if (!(reach > d) || d == 0.0f) return out;

  const StepSettings& settings = host->Settings();
  const bool freeA = IsFreeNow();
  const bool freeB = other->IsFreeNow();
  if (!freeA && !freeB) return out;

  Vec3 w;
  RelativeVelocity(&w, other);
  const float w2 = w.LengthSquared();
  CQWSimplePlane* plane = other->AsPlane();
  const float stepLength = settings.currentStepLength;
  // A member of a rigid group moved back alone would bend its group out of shape for good.
  const bool mayCorrect = kMoveBackToContact && GetCollisionCorrection() && other->GetCollisionCorrection() &&
                          !InRigidGroup(*this) && !InRigidGroup(*other);

  // The moment of contact: the earlier time t (normally <= 0) at which |s + t·w| = R.
  //
  // Bodies are moved back to that moment only when it falls within the step being taken
  // and the pair is closing. A pair that was already overlapping before this step (a
  // resting or slowly sinking contact) would otherwise be carried back along its velocities
  // for as long as the overlap took to build, which for a small relative speed is many
  // steps and many radii: stacked balls were thrown through walls that way. A separating
  // pair has no moment of contact behind it at all; its earlier root is the far side of a
  // passage through each other, and moving there swaps the two bodies.
  bool tooDeep = false;
  Vec3 normal = s;
  if (w2 != 0.0f) {
    bool closing = false;
    const float t = ContactTime(s, w, w2, reach, &closing);
    if (!plane) {
      if (kRejectTooDeepImpacts && -t >= 1.001f * stepLength) {
        tooDeep = true;
      } else {
        normal = s + w * t;
        if (mayCorrect && closing && -t < 1.001f * stepLength) {
          position() += velocity() * t;
          other->position() += other->velocity() * t;
        }
      }
    } else if (mayCorrect && closing && -t < stepLength) {
      position() += velocity() * t;
    }
  }
  const float h = w.Length();

  float overlap = reach - d;
  AdjustOverlap(other, &overlap);
  other->AdjustOverlap(this, &overlap);

  // Slow or resting contacts: the overlap would not be travelled in a step, so an impulse
  // would only rattle; the soft spring holds them.
  if (settings.impulseTimeFactor * overlap > std::fabs(h) * settings.timeStep || tooDeep) {
    Vec3 f;
    CQWSimpleObject::ContactForce(&f, other, settings.recordSpringPE != 0);
    AddForce(f, other, 1.0f);
    other->AddForce(-f, this, 1.0f);
    return out;
  }
  if (overlap == 0.0f) return out;

  // Only impacts need the unit normal: resting contacts above are spared its square root.
  Vec3 n = normal;
  n.SetLength(1.0f);
  const float g = Dot(n, w);  // the closing speed along the normal, negative when approaching

  // A contact normal far from the present separation belongs to a pair that is already
  // separating; at a wall, a ball must move into it at 30° or more.
  if ((s / d + n).Length() < 1.0f) return out;
  if (plane) {
    if (h == 0.0f) return out;
    if (!((w / h + n).Length() < 1.0f)) return out;
  }

  const float mA = GetMass();
  const float mB = other->GetMass();
  // A free body without mass would take an infinite velocity change: no impact then.
  if ((freeA && mA == 0.0f) || (freeB && mB == 0.0f)) return out;

  RequestSubsteps();
  other->RequestSubsteps();
  handledThisStep() = 1;
  other->handledThisStep() = 1;

  const float inverseA = freeA ? 1.0f / mA : 0.0f;
  const float inverseB = freeB ? 1.0f / mB : 0.0f;
  const float v = ImpactImpulse(g, mA, mB, inverseA, inverseB, GetElasticity(), other->GetElasticity(), freeA && freeB);
  PlayCollisionSound(other, 0, -v);

  Vec3 j = n * std::fabs(v);
  if (plane && plane->wallFriction && freeA) {
    // The tangential speed after the bounce is at most the factor times the incoming
    // tangent-to-normal ratio times the outgoing normal speed. A ball sliding exactly
    // along the wall has no ratio and keeps its tangential speed.
    const int axis = plane->axis;
    const float normalIn = std::fabs(Component(velocity(), axis));
    if (normalIn != 0.0f) {
      const float ratio = DropAxisComponent(velocity(), axis).Length() / normalIn;
      const Vec3 after = velocity() + j / mA;
      const Vec3 tangent = DropAxisComponent(after, axis);
      float loss = KeepAxisComponent(after, axis).Length() * plane->wallFrictionFactor * ratio - tangent.Length();
      if (loss < 0.0f) j += tangent * (loss * mA / tangent.Length());
    }
  }

  if (freeA) velocity() += j / mA;
  if (freeB) other->velocity() -= j / mB;
  *out = j;
  return out;
}

}  // namespace qw
