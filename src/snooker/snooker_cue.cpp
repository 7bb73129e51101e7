#include "snooker/snooker_cue.h"

#include <algorithm>
#include <cmath>

#include "core/sphere_pair.h"
#include "core/view_projection.h"
#include "core/world_host.h"
#include "platform/portable_math.h"
#include "snooker/snooker_ball.h"
#include "snooker/snooker_parent.h"

namespace qw {

namespace {

// The mouse flag of the left button.
constexpr unsigned kLeftButton = 1;
// Radians of aim per pixel across, metres of cue per pixel up or down.
constexpr float kAimPerPixel = 0.004f;
constexpr float kCuePerPixel = 0.002f;
constexpr float kCueMass = 0.5f;
constexpr float kCueRadius = 0.02f;
constexpr short kCueSound = 6;
// Short of the camera that looks over the white from 1.5 m behind it.
constexpr float kStickLength = 1.2f;
constexpr Pen kStickPen{PenStyle::Solid, 4, 0x2050A0};

}  // namespace

CSnookerCue::CSnookerCue() {
  mass() = kCueMass;
  radius() = kCueRadius;
  soundId = kCueSound;
  soundPriority = 1;
}

void CSnookerCue::Reset() {
  cueTarget = cuePreviousTarget = cueDistance = kRestDistance;
  cueSpeed = 0.0f;
  cueGain = kGain;
  mouseKnown_ = false;
  Place();
}

Vec3 CSnookerCue::AimDirection() const {
  return {float(math::Cos(double(aimAngle))), 0.0f, float(math::Sin(double(aimAngle)))};
}

void CSnookerCue::Place() {
  const Vec3 aim = AimDirection();
  if (cueBall) position() = cueBall->position() + aim * cueDistance;
  velocity() = aim * cueSpeed;
  // What the white's impacts left on the cue is not the cue's to keep.
  force().Clear();
  impulse().Clear();
  recordedImpulse().Clear();
}

void CSnookerCue::Move(float dt) {
  cueSpeed += (cueTarget - cuePreviousTarget) * cueGain;
  cuePreviousTarget = cueTarget;
  cueSpeed *= std::max(0.0f, 1.0f - 7.0f * dt);
  cueDistance += dt * cueSpeed;
  if (cueDistance < kMinDistance) cueDistance = kMinDistance;
  if (cueDistance >= kMaxDistance) {
    cueDistance = kMaxDistance;
    cueSpeed = 0.0f;
  }
  Place();
}

bool CSnookerCue::OnMouseMove(unsigned flags, int x, int y) {
  if (mouseKnown_) {
    if (flags & kLeftButton) {
      cueTarget = std::clamp(cueTarget + float(y - lastY_) * kCuePerPixel, kRestDistance, kMaxDistance);
    } else {
      aimAngle += float(x - lastX_) * kAimPerPixel;
    }
  }
  mouseKnown_ = true;
  lastX_ = x;
  lastY_ = y;
  return false;
}

float CSnookerCue::Power() const {
  return std::clamp((cueTarget - kRestDistance) / (kMaxDistance - kRestDistance), 0.0f, 1.0f);
}

void CSnookerCue::Release() {
  const float power = Power();
  // The white goes off opposite the side the cue stands on.
  if (power > 0.0f) {
    Strike(aimAngle - 1.5707963f, power * kMaxShotSpeed);
  } else {
    cueTarget = kRestDistance;
  }
}

void CSnookerCue::Strike(float direction, float speed) {
  aimAngle = direction + 1.5707963f;
  // The impact gives the white m_cue·(1 + e)/(m_cue + m_white) of the cue's speed, e being
  // the restitution of the pair as impacts combine it.
  const float restitution = CombinedRestitution(cueBall->GetElasticity(), GetElasticity());
  const float mW = cueBall->GetMass();
  const float u = speed * (mW + kCueMass) / ((1.0f + restitution) * kCueMass);
  // Half a step's travel into the white: the next pass meets it as an impact, not a rest.
  const WorldHost* host = GetHost();
  const float dt = host ? host->Settings().timeStep : StepSettings{}.timeStep;
  cueTarget = cuePreviousTarget = cueDistance = cueBall->GetRadius() + kCueRadius - 0.5f * u * dt;
  cueSpeed = -u;
  Place();
}

bool CSnookerCue::Aiming() const {
  const auto* game = dynamic_cast<const CSnookerParent*>(parent);
  return game && game->gameActive && game->AllBallsAtRest() && cueBall;
}

Vec3 CSnookerCue::Butt() const { return position() + AimDirection() * kStickLength; }

void CSnookerCue::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int) {
  if (Aiming()) DrawPlaneSegment(dc, call, position(), Butt(), kStickPen);
}

void CSnookerCue::Draw3D(DrawContext* dc, const CameraCall& call) {
  if (Aiming()) DrawCameraSegment(dc, call, position(), Butt(), kStickPen);
}

}  // namespace qw
