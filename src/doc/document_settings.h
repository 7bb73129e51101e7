#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/vec3.h"
#include "core/xform2.h"
#include "doc/extra_settings.h"
#include "doc/pace_meter.h"
#include "platform/colour.h"

namespace qw {

// Every setting and per-run value of a document, with its default. Rebuilding a built-in
// world puts them all back to these defaults at once.
struct DocumentSettings : ExtraDocumentSettings {
  // ---- Identity and versions.
  std::string simulationName = "Simulation name";
  std::string copyrightInfo = "Made with Quarkwell.";
  std::string aboutText;
  std::string timeLabel;
  std::uint16_t formatVersion = 42;
  std::uint16_t fileVersion = 42;
  int isPlaceholder = 0;

  // ---- Clock and pacing.
  double simTime = 0.0;
  float timeStep = 0.01f;
  double startTime = 0.0;
  int absoluteTime = 0;
  float timeScaling = 10.0f;
  float speedFactor = 1.0f;
  int drawInClicks = 0;
  unsigned clicksPerDraw = 5;
  float drawInterval = 0.05f;
  int minIntervalOn = 0;
  float minInterval = 1.0f;
  int beginStepPerTick = 0;
  int playing = 1;
  PaceMeter paceMeter;
  int timeUnitIndex = 8;
  int distanceUnitIndex = 5;
  int refreshCountdown = 0;
  int refreshPeriod = 0;

  // ---- End of a run.
  int autoStop = 0;
  double autoStopTime = 10.0;
  int rewindOnAutoStop = 0;
  int runCompleted = 0;
  int forceEndOfRun = 0;
  int endOfRunNotice = 1;
  int pauseEvery = 0;
  double nextPauseTime = 1e20;
  double pauseInterval = 1e20;

  // ---- Display options shared by all views.
  int hearSounds = 1;
  int colourBondStress = 1;
  float bondStressScale = 0.05f;
  int bondsRememberLength = 1;
  int colourBondDeformation = 1;
  int deriveAccnFromPosition = 0;
  int showComponentForces = 0;
  int showForces = 1;
  int showPressure = 0;
  int showVelocity = 1;
  int showAcceleration = 0;
  int vectors3D = 1;
  int reverseVectorsDotted = 0;
  int useBufferScreen = 1;
  int bufferScreenColour = 1;
  int showObjectLabels = 0;
  int showParamsAsText = 0;
  int showCentresOfMass = 0;
  int redrawOnlyWhatMoves = 0;
  int recordSpringPE = 0;
  int recordGravitationalPE = 0;
  int mutualGravitation = 1;
  int accumulateDistributions = 0;
  float vectorSmoothing = 0.25f;
  float velocityScale = 1.0f;
  float forceScale = 1.0f;
  float accelerationScale = 1.0f;
  float pressureScale = 1.0f;
  float planeViewZoom = 0.0002f;
  std::array<COLORREF, 8> colours = {0xFFFFFF, 0x000000, 0x00FFFF, 0xFFFFFF,
                                     0x0000FF, 0x000000, 0xFF0000, Rgb(0, 100, 0)};
  int planetSwitch1 = 1;
  int planetSwitch2 = 1;
  int mouseControlToView = 0;
  std::array<Xform2, 3> planeTransforms{};
  Vec3 viewOrigin;
  int resortInterval = 2;
  int velocityHandles = 1;
  int viewEditEnabled = 1;
  int viewSqrtSizes = 0;
  float viewSizeScale = 1.0f;
  float viewSizeScale2 = 1.0f;
  float viewArrowLimitBase = 1000.0f;
  float viewArrowCompression = 0.25f;
  int viewShowOrbits = 1;
  int viewEraseMoving = 1;
  int savedViewIndex = 0;

  // ---- Players and texts.
  std::array<std::string, 8> playerNames = {"Player1", "Player2"};
  int askPlayersNames = 0;
  int playersAsked = 0;
  std::string statusText;
  std::array<std::string, 8> linkedTexts;

  // ---- Position buffer and adaptive time.
  int bufferPositions = 0;
  int bufferSize = 32;
  int bufferSpeed = 2;
  int ringHead = 0;
  int ringTail = 0;
  int adaptiveTime = 0;
  int adaptiveRatio = 10;
  int substepRequested = 0;
  int substepsLeft = 0;
  float substepLength = 0.0f;
  int saveSlot = 0;
  float impulseTimeFactor = 0.5f;

  // ---- Per-step state.
  // Set while a container runs its inner sub-steps, so displayed vectors accumulate.
  int containerSubstepping = 0;
  std::array<int, 4> stepCounters{};
  // Mutual energies recorded by the pairs during a step, when the record options are on.
  double recordedSpringPE = 0.0;
  double recordedGravitationalPE = 0.0;

};

}  // namespace qw
