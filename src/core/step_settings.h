#pragma once

#include <array>
#include <cstdint>

namespace qw {

// The document settings that a world's objects read while they step, and what a step
// records as it runs. The document's settings extend it, so each field keeps its name there.
struct StepSettings {
  // ---- Time.
  double simTime = 0.0;
  float timeStep = 0.01f;
  // The length of the step being taken: the document's step, or one of its sub-steps.
  float currentStepLength = 0.01f;
  // Files before version 39 stepped a compound's bonds again for every outside partner.
  std::uint16_t fileVersion = 42;

  // ---- Forces.
  int mutualGravitation = 1;
  int bondsRememberLength = 1;
  float impulseTimeFactor = 0.5f;
  // Visits every pair of every compound, as the reference for the pass that skips distant
  // pairs. A choice of the run, never stored.
  int allPairs = 0;

  // ---- What bodies record for display while they step.
  int showComponentForces = 0;
  int showForces = 1;
  int showAcceleration = 0;
  int deriveAccnFromPosition = 0;
  float vectorSmoothing = 0.25f;
  int recordSpringPE = 0;
  int recordGravitationalPE = 0;

  // ---- Per-step state.
  // The snapshot slot the adaptive step saves into; flipped after every save.
  int saveSlot = 0;
  // Set by a body that needs the step redone in sub-steps.
  int substepRequested = 0;
  // Set while a container runs its inner sub-steps, so displayed vectors accumulate.
  int containerSubstepping = 0;
  std::array<int, 4> stepCounters{};
  // The number of the interaction pass under way, 0 between passes. During a pass only the
  // pairs move bodies, so a compound's broad phase can follow the moves call by call.
  std::uint32_t interactionPass = 0;
  std::uint32_t lastInteractionPass = 0;
  // Mutual energies recorded by the pairs during a step, when the record options are on.
  double recordedSpringPE = 0.0;
  double recordedGravitationalPE = 0.0;
};

}  // namespace qw
