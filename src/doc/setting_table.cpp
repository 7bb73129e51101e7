/*
 * Keeps the range and the storage place of each numeric setting in one table, and sends reads,
 * tests and writes through it. A Setting's number is the index of its row, and the member pointer
 * in the row lets the same code handle float, double, int and unsigned members as double. A change
 * is tried on a copy of the settings, which replaces the original only after both the range and
 * the clock's pace have passed.
 */
#include "doc/setting_table.h"

#include <cassert>
#include <variant>

#include "doc/document_settings.h"
#include "doc/units.h"

namespace qw {

namespace {

// Steps and scalings of every world the catalogue builds lie far inside: from the crash
// worlds' 0.18 to the solar system's 2e6, from 1 ms to 1800 s.
constexpr NumberRange kClockFactor{1e-30, 1e30, false, false, true};
constexpr NumberRange kTime{-1e30, 1e30};
// Shared by adaptiveRatio, bufferSize and bufferSpeed, so moving a bound moves it for all three.
constexpr NumberRange kBufferNumber{2.0, 1000.0, false, true};

using Field = std::variant<float DocumentSettings::*, double DocumentSettings::*, int DocumentSettings::*,
                           unsigned DocumentSettings::*>;

// The setting member repeats the row's position so that EntryOf can check the order; name serves
// both as the JSON spelling and in refusal texts.
struct Entry {
  Setting setting;
  const char* name;
  NumberRange range;
  Field field;
};

const Entry kTable[] = {
    {Setting::kTimeStep, "timeStep", kClockFactor, &DocumentSettings::timeStep},
    {Setting::kTimeScaling, "timeScaling", kClockFactor, &DocumentSettings::timeScaling},
    {Setting::kSpeedFactor, "speedFactor", kClockFactor, &DocumentSettings::speedFactor},
    // A tick runs each of its clicks as a whole step; the file keeps 16 bits of the count.
    {Setting::kClicksPerDraw,
     "clicksPerDraw",
     {1.0, double(kMaxClicksPerDraw), false, true},
     &DocumentSettings::clicksPerDraw},
    {Setting::kDrawInterval,
     "drawInterval",
     {0.0, kLongestTickMs / 1000.0, true, false, true},
     &DocumentSettings::drawInterval},
    {Setting::kStartTime, "startTime", kTime, &DocumentSettings::startTime},
    {Setting::kAutoStopTime, "autoStopTime", kTime, &DocumentSettings::autoStopTime},
    {Setting::kPlaneViewZoom, "planeViewZoom", FieldRange::kPositive, &DocumentSettings::planeViewZoom},
    {Setting::kVectorSmoothing, "vectorSmoothing", FieldRange::kFraction, &DocumentSettings::vectorSmoothing},
    {Setting::kVelocityScale, "velocityScale", FieldRange::kAnyNumber, &DocumentSettings::velocityScale},
    {Setting::kForceScale, "forceScale", FieldRange::kAnyNumber, &DocumentSettings::forceScale},
    {Setting::kAccelerationScale, "accelerationScale", FieldRange::kAnyNumber, &DocumentSettings::accelerationScale},
    {Setting::kPressureScale, "pressureScale", FieldRange::kAnyNumber, &DocumentSettings::pressureScale},
    {Setting::kBondStressScale, "bondStressScale", FieldRange::kAnyNumber, &DocumentSettings::bondStressScale},
    {Setting::kAdaptiveRatio, "adaptiveRatio", kBufferNumber, &DocumentSettings::adaptiveRatio},
    {Setting::kBufferSize, "bufferSize", kBufferNumber, &DocumentSettings::bufferSize},
    {Setting::kBufferSpeed, "bufferSpeed", kBufferNumber, &DocumentSettings::bufferSpeed},
    {Setting::kDistanceUnit,
     "distanceUnitIndex",
     {0.0, double(kDistanceUnitCount - 1), false, true},
     &DocumentSettings::distanceUnitIndex},
    {Setting::kTimeUnit,
     "timeUnitIndex",
     {0.0, double(kTimeUnitCount - 1), false, true},
     &DocumentSettings::timeUnitIndex},
};

const Entry& EntryOf(Setting setting) {
  const Entry& e = kTable[int(setting)];
  // Catches a row out of step with the enum, such as a new Setting without its row in the same
  // place. With NDEBUG defined the check is gone and the wrong row would be used silently.
  assert(e.setting == setting);
  return e;
}

std::string Needs(Setting setting) {
  const Entry& e = EntryOf(setting);
  return std::string(e.name) + " needs " + RangeText(e.range) + ".";
}

}  // namespace

const char* SettingName(Setting setting) { return EntryOf(setting).name; }

const NumberRange& SettingRange(Setting setting) { return EntryOf(setting).range; }

// A float member shows its rounding once widened: 0.1 stored as float reads as about 0.1000000015.
double SettingValue(const DocumentSettings& settings, Setting setting) {
  return std::visit([&settings](auto field) { return double(settings.*field); }, EntryOf(setting).field);
}

bool SettingAccepts(Setting setting, double value) { return InRange(EntryOf(setting).range, value); }

bool ChangeSetting(DocumentSettings& settings, Setting setting, double value, std::string* why) {
  // The range test must precede the cast below, because converting a double that an int or
  // unsigned cannot hold is undefined.
  if (!SettingAccepts(setting, value)) {
    if (why) *why = Needs(setting);
    return false;
  }
  DocumentSettings changed = settings;
  std::visit(
      [&changed, value](auto field) { changed.*field = static_cast<std::decay_t<decltype(changed.*field)>>(value); },
      EntryOf(setting).field);
  // Runs for every setting, not just the clock's, so a document whose clock settings already fail
  // refuses other changes too.
  if (!ClockCanRun(changed, why)) return false;
  settings = changed;
  return true;
}

bool ClockCanRun(const DocumentSettings& s, std::string* why) {
  // Testing the ranges first keeps both divisors of the pace above zero. The drawing interval is
  // tested here but does not enter the pace.
  for (Setting clock : {Setting::kTimeStep, Setting::kTimeScaling, Setting::kSpeedFactor, Setting::kClicksPerDraw,
                        Setting::kDrawInterval}) {
    if (!SettingAccepts(clock, SettingValue(s, clock))) {
      if (why) *why = Needs(clock);
      return false;
    }
  }
  // The real time the steps of a tick want, as the clock plans it.
  const double pace = double(s.timeStep) * s.clicksPerDraw * 1000.0 / (double(s.speedFactor) * s.timeScaling);
  // A step of 1800 s with 10 clicks and both factors 1 wants 1.8e7 ms and is refused; a time
  // scaling of 2e6 brings it to 9 ms. The product of the factors is taken in double because two of
  // 1e-30 would underflow to zero in float.
  if (pace <= kLongestTickMs) return true;
  if (why) *why = "The clock cannot run with that: the steps of one tick would take more than an hour.";
  return false;
}

}  // namespace qw
