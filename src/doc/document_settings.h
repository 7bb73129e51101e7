#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/display_settings.h"
#include "core/step_settings.h"
#include "core/vec3.h"
#include "core/xform2.h"
#include "doc/extra_settings.h"
#include "doc/pace_meter.h"
#include "platform/colour.h"

namespace qw {

// Every setting and per-run value of a document, with its default. Rebuilding a built-in
// world puts them all back to these defaults at once. What the world's objects read while
// they step and paint lives in the two bases they see.
struct DocumentSettings : StepSettings, DisplaySettings, ExtraDocumentSettings {
  // ---- Identity and versions.
  std::string simulationName = "Simulation name";
  std::string copyrightInfo = "Made with Quarkwell.";
  std::string aboutText;
  std::string timeLabel;
  std::uint16_t formatVersion = 42;
  int isPlaceholder = 0;

  // ---- Clock and pacing.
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
  // The base the web control's relative time messages multiply; taken from the setting at the
  // first such message after the world was built. Never saved.
  float timeControlBase = 0.0f;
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

  // ---- Display options shared by all views (the rest are in DisplaySettings).
  int hearSounds = 1;
  int useBufferScreen = 1;
  int bufferScreenColour = 1;
  int accumulateDistributions = 0;
  float planeViewZoom = 0.0002f;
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
  // How many positions the buffer keeps at most; snooker balls keep a ring of this many.
  static constexpr int kPositionRingSize = 256;
  int bufferSize = 32;
  int bufferSpeed = 2;
  int ringHead = 0;
  int ringTail = 0;
  int adaptiveTime = 0;
  int adaptiveRatio = 10;
  int substepsLeft = 0;
  float substepLength = 0.0f;
};

}  // namespace qw
