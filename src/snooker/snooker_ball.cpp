/*
 * A snooker ball built on the impulse sphere, adding a colour by value, friction on a horizontal
 * cloth and a record of positions for drawing. It tells the compound that holds it when it starts
 * to move, with event 0, and when it comes to rest, with event 1. The two friction numbers are
 * static, so all balls share them.
 */
#include "snooker/snooker_ball.h"

#include "compound/compound_object.h"
#include "core/simple_plane.h"
#include "core/world_host.h"
#include "platform/archive.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWSnookerBall, CQWImpulseSphere, 1)

float CQWSnookerBall::ballRollingFriction = 0.15f;
float CQWSnookerBall::ballFrictionDecel = 0.2f;

namespace {

constexpr const char* kNames[] = {"White", "Red", "Yellow", "Green", "Brown", "Blue", "Pink", "Black"};
// A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 blue. The order must
// match kNames, as a ball's value indexes both.
constexpr COLORREF kColours[] = {0xFFFFFF, 0x0000FF, 0x00FFFF, 0x00FF00, 0x005AA0, 0xFF0000, 0xC080FF, 0x000000};

bool InRange(int value) { return value >= 0 && value < 8; }

}  // namespace

CQWSnookerBall::CQWSnookerBall(int ballValue, float ballMass, float ballRadius) : value(ballValue) {
  mass() = ballMass;
  radius() = ballRadius;
  colour = ColourOf(ballValue);
  elasticity = 0.7f;
  stiffness = 1000.0f;
  SetSurfaceForces(1);
}

const char* CQWSnookerBall::NameOf(int v) { return InRange(v) ? kNames[v] : ""; }
COLORREF CQWSnookerBall::ColourOf(int v) { return InRange(v) ? kColours[v] : 0xFFFFFF; }

void CQWSnookerBall::Serialize(Archive& ar) {
  CQWImpulseSphere::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteWord(std::uint16_t(value));
    ar.WriteFloat(ballRollingFriction);
    ar.WriteFloat(ballFrictionDecel);
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a snooker ball record of a newer version");
  value = ar.ReadWord();
  if (!InRange(value)) Archive::Fail("a snooker ball of no known colour");
  // Older records end here and leave the shared friction numbers as they are. In newer ones every
  // ball carries them, and the last one read counts.
  if (v >= 2) {
    ballRollingFriction = ar.ReadFloat();
    ballFrictionDecel = ar.ReadFloat();
  }
}

void CQWSnookerBall::TellParent(int event) {
  if (CQWCompoundObject* game = CQWCompoundObject::FromObject(parent)) game->OnGameEvent(this, event);
}

void CQWSnookerBall::Interact(CQWObject* other) {
  const bool wasAtRest = velocity() == Vec3{};
  const Vec3 impulseBefore = recordedImpulse();
  const Vec3 forceBefore = force();
  CQWImpulseSphere::Interact(other);
  // A soft push wakes a resting ball as an impact does: it is not stepped while it rests.
  if (wasAtRest && (velocity() != Vec3{} || recordedImpulse() != impulseBefore || force() != forceBefore))
    TellParent(0);
}

Vec3* CQWSnookerBall::SurfaceForce(Vec3* out, CQWSimpleObject* other, float) {
  out->Clear();
  const CQWSimplePlane* cloth = other->AsPlane();
  if (!cloth || cloth->axis != 1) return out;
  const Vec3 u = velocity() - other->Velocity();
  // A ball at rest against the cloth has no direction of motion, and s would be a zero divisor
  // below.
  if (u == Vec3{}) {
    TellParent(1);
    return out;
  }
  const float s = u.Length();
  const float mu = (GetFriction() + other->GetFriction()) / 2.0f;
  float a = s * mu + ballFrictionDecel;
  const float dt = StepLength(GetHost());
  if (s < a * dt) {
    // It would stop within this step: the force stops it exactly.
    TellParent(1);
    // With s = 0.01, a = 0.2 and dt = 0.1, the step would take off 0.02 and reverse the ball. With
    // a = 0.1 it takes off exactly 0.01.
    a = s / dt;
  }
  *out = u * (-GetMass() * a / s);
  return out;
}

void CQWSnookerBall::OnStepHook(int index) {
  if (index >= 0 && index < kRingSize) positionRing[std::size_t(index)] = position();
}

Vec3* CQWSnookerBall::GetDrawPosition(Vec3* out) const {
  const WorldHost* worldHost = GetHost();
  // Without a host the slot is -1, which falls through to the present position.
  const int slot = worldHost ? worldHost->ShownHistorySlot() : -1;
  if (slot >= 0 && slot < kRingSize) {
    *out = positionRing[std::size_t(slot)];
    return out;
  }
  return GetPosition(out);
}

bool CQWSnookerBall::RestoreState() {
  // A ball that was saved while moving is reported before the base restores it.
  if (marked && savedVelocity[LatestSaveSlot()] != Vec3{}) TellParent(0);
  return CQWImpulseSphere::RestoreState();
}

}  // namespace qw
