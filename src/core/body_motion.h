#pragma once

#include <cmath>

#include "core/body_state.h"
#include "core/step_settings.h"
#include "core/vector_averager.h"

namespace qw {

// How a step feeds the averagers of displayed vectors; taken from the settings while they
// show forces or accelerations.
struct DisplayFeed {
  bool derive = false;
  float smoothing = 0.25f;
  // While a container runs its inner sub-steps, all of them make one sample.
  bool accumulate = false;
};

inline bool FeedOf(const StepSettings& settings, DisplayFeed* out) {
  if (!(settings.showForces || settings.showAcceleration)) return false;
  *out = {settings.deriveAccnFromPosition != 0, settings.vectorSmoothing, settings.containerSubstepping != 0};
  return true;
}

// One sample for the displayed force or acceleration: the change of the velocity derived from
// the positions, or the force with the impulses spread over the step.
inline void FeedDisplayedVector(const BodyState& s, BodyDisplay& d, AveragerRef averager, const DisplayFeed& feed,
                                float dt) {
  Vec3 sample;
  if (feed.derive) {
    if (dt == 0.0f) return;
    const Vec3 estimated = (s.position - d.previousPosition) / dt;
    d.velocityChange = estimated - d.estimatedVelocity;
    d.estimatedVelocity = estimated;
    d.previousPosition = s.position;
    sample = d.velocityChange;
  } else {
    sample = dt != 0.0f ? s.force + (s.impulse + s.recordedImpulse) / dt : s.force;
  }
  averager.AddFromSettings(sample, feed.smoothing, feed.accumulate);
}

// The velocity update of a body of that mass: a free one takes the step's force and impulse,
// a fixed or held one stops; then the step's accumulators start again. feed is null while no
// vectors are displayed; else averager is the body's, and d is read only to derive the vector.
inline void UpdateStateVelocity(BodyState& s, BodyDisplay& d, AveragerRef* averager, bool freeNow, float mass, float dt,
                                const DisplayFeed* feed) {
  if (freeNow) {
    // A body without mass keeps its velocity: no force can be turned into an acceleration.
    if (mass != 0.0f) s.velocity += (s.force * dt + s.impulse) / mass;
  } else {
    s.velocity.Clear();
  }
  s.lastForce = s.force;
  if (feed) FeedDisplayedVector(s, d, *averager, *feed, dt);
  s.impulse.Clear();
  s.force.Clear();
  s.recordedImpulse.Clear();
  s.handledThisStep = 0;
}

// The position update of a free body, with the velocity just updated (semi-implicit Euler),
// and its turn about its spin axis.
inline void UpdateStatePosition(BodyState& s, float dt) {
  constexpr float kTurn = 2.0f * 3.1415927f;
  s.position += s.velocity * dt;
  // fmod leaves an angle within a turn as it is, bit for bit; most bodies never turn far.
  const float turned = s.angle + s.angularVelocity * dt;
  s.angle = std::fabs(turned) < kTurn ? turned : std::fmod(turned, kTurn);
}

}  // namespace qw
