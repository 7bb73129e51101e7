#pragma once

#include <string>
#include <string_view>

namespace qw {

struct TimeUnit {
  const char* name;      // as shown in the time text
  const char* pageName;  // as offered on the time page
  float secondsPerUnit;
};
constexpr int kTimeUnitCount = 14;
constexpr int kSecondsUnitIndex = 8;
// An index outside the table reads as seconds.
const TimeUnit& TimeUnitAt(int index);

constexpr int kDistanceUnitCount = 10;
constexpr int kMetersUnitIndex = 5;
// Name as stored; the page shows "astro. units" for "astro units". Outside the table: meters.
const char* DistanceUnitName(int index);
const char* DistanceUnitPageName(int index);
// The short form beside a typed length: "m", "km", "AU".
const char* DistanceUnitSymbol(int index);

// What kind of quantity a number is. Lengths are in the document's distance unit (no quantity
// is converted with it), times in seconds and masses in kilograms.
enum class UnitKind {
  kNone,
  kLength,
  kArea,
  kMass,
  kTime,
  kVelocity,
  kAcceleration,
  kForce,
  kStiffness,
  kPressure,
  kTorque,
  // Of the air's drag, coefficient × r² × v²: a mass per volume.
  kDragCoefficient,
  kVolume,
  kMomentum,
  kEnergy,
};
// The unit of a kind of quantity in a document's distance unit, e.g. "m/s" or "AU/s"; the
// named SI units where the length is in meters; empty for a pure number.
std::string UnitText(UnitKind kind, int distanceUnitIndex);

// "<t> <unit>": a simulated time in the chosen unit, as the time text writes it.
std::string TimeValueText(double simTime, int timeUnitIndex);
// "Time: <t> <unit> <label>" with t in the chosen unit; the exponent form above 10000 and
// below 0.01. A time of exactly 0 takes the fixed form only when zeroInFixedForm is set
// (the status bar does, the status pane's update handler does not).
std::string TimeText(double simTime, int timeUnitIndex, std::string_view label, bool zeroInFixedForm);
// A simulated time as people write it, in the largest unit it fills: "40.08 s" and "1 min 32.05 s"
// (hundredths, as a stopwatch shows them), "4.5 ms", "3.2 h", "3.2 days", "250 years",
// "1.5 million years". The clock readout shows it.
std::string ReadableTime(double seconds);
// "Time scaling: %.2f" for 0 and 0.01..10000, "%.1e" otherwise.
std::string PaceText(float pace);
// A value followed by a web page: "%.2f" for 0 and magnitudes 0.01..10000, "%.1e" otherwise.
std::string HandleValueText(float value);

// printf-style %f / %e / %.Nf / %.Ne that always use '.', whatever the locale.
std::string FormatFixed(double v, int precision = 6);
std::string FormatExponent(double v, int precision = 6);

}  // namespace qw
