#pragma once

#include <cstdint>
#include <memory>

#include "core/arrow_list.h"
#include "core/vec3.h"

namespace qw {

class BodyPool;

// What a body's step reads and writes: the pair pass and the motion run over arrays of these,
// one a member of a compound, in the order of its children. The grid and the pairs read the
// first 32 bytes; the motion reads the row whole.
struct alignas(32) BodyState {
  Vec3 position;
  float radius = 20.0f;
  Vec3 velocity;
  float mass = 1.0f;
  Vec3 force;
  float angle = 0.0f;
  Vec3 impulse;
  float angularVelocity = 0.0f;
  // Impulses reported by pair interactions, for the display.
  Vec3 recordedImpulse;
  int hardCollisions = 0;
  Vec3 lastForce;
  // Set when the body merged or hit something hard during this step.
  int handledThisStep = 0;
};
static_assert(sizeof(BodyState) == 96);

// What a body keeps for the pictures only: the velocities derived from its positions, and the
// component forces it recorded in this step (made with the first). The smoothed force it
// shows lies in an averager apart (its compound's row, or its own), which the motion feeds
// every step while forces are shown.
struct BodyDisplay {
  Vec3 estimatedVelocity;
  Vec3 velocityChange;
  Vec3 previousPosition;
  std::unique_ptr<ArrowList> forceArrows;
};

// A body's state and display as the body reaches them. A body in a compound finds them in
// the compound's arrays, a body in none (loading, proxies, the clipboard) in storage of its
// own; the state's place moves as members come and go, the slot stays.
struct alignas(64) BodySlot {
  BodyDisplay display;
  BodyState* state = nullptr;
  // The pool the state lives in; null for a body in no compound.
  BodyPool* pool = nullptr;
};

}  // namespace qw
