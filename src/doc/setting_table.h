// The numbers each setting of a document may hold, whoever sets it: a property page, a file, a
// web page's record or a remote command. One table, so that a range fixed here is fixed for all.
#pragma once

#include <string>

#include "doc/number_field.h"

namespace qw {

struct DocumentSettings;

enum class Setting : int {
  // The clock.
  kTimeStep,
  kTimeScaling,
  kSpeedFactor,
  kClicksPerDraw,
  kDrawInterval,
  // The run.
  kStartTime,
  kAutoStopTime,
  // Drawing.
  kPlaneViewZoom,
  kVectorSmoothing,
  kVelocityScale,
  kForceScale,
  kAccelerationScale,
  kPressureScale,
  kBondStressScale,
  // The position buffer and adaptive time.
  kAdaptiveRatio,
  kBufferSize,
  kBufferSpeed,
  // The unit tables.
  kDistanceUnit,
  kTimeUnit,
};

// The setting's name as the document's JSON spells it.
const char* SettingName(Setting setting);
const NumberRange& SettingRange(Setting setting);
double SettingValue(const DocumentSettings& settings, Setting setting);
// The value is a finite number in the setting's range, as the setting would keep it.
bool SettingAccepts(Setting setting, double value);
// Stores the value when the setting accepts it and the clock can still run with the result;
// otherwise changes nothing and answers false, with what is wrong in *why.
bool ChangeSetting(DocumentSettings& settings, Setting setting, double value, std::string* why = nullptr);

// The most clicks a tick may run; the clicks adjustment of the web control's time messages
// gives up there too.
constexpr unsigned kMaxClicksPerDraw = 10000;
// The most real time the clock may be asked to give one tick: beyond it a lesson could not tell
// the clock from one that stands still.
constexpr double kLongestTickMs = 3.6e6;
// The clock can run with the document's time settings: the time step, time scaling, speed
// factor, clicks and drawing interval each in range, and the steps of one tick asking for at
// most kLongestTickMs of real time. Otherwise false, with what is wrong in *why.
bool ClockCanRun(const DocumentSettings& settings, std::string* why = nullptr);

// The ranges of the numbers a page or a file gives the document's cameras, displays and traces.
namespace FieldRange {
// Any coordinate, bound or offset.
inline constexpr NumberRange kAnyNumber{-1e30, 1e30, false, false, true};
// Any number a float holds: the bounds of the energy displays, which in the sky reach 1e33 J.
inline constexpr NumberRange kAnyFloat{-3.4028234663852886e38, 3.4028234663852886e38, false, false, true};
// A zoom, a time range, the top of a distribution.
inline constexpr NumberRange kPositive{0.0, 1e30, true, false, true};
// A rate or a fraction.
inline constexpr NumberRange kFraction{0.0, 1.0, false, false, true};
}  // namespace FieldRange

}  // namespace qw
