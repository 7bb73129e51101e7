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

// "<t> <unit>": a simulated time in the chosen unit, as the time text writes it.
std::string TimeValueText(double simTime, int timeUnitIndex);
// "Time: <t> <unit> <label>" with t in the chosen unit; the exponent form above 10000 and
// below 0.01. A time of exactly 0 takes the fixed form only when zeroInFixedForm is set
// (the status bar does, the status pane's update handler does not).
std::string TimeText(double simTime, int timeUnitIndex, std::string_view label, bool zeroInFixedForm);
// "Time scaling: %.2f" for 0 and 0.01..10000, "%.1e" otherwise.
std::string PaceText(float pace);
// A value followed by a web page: "%.2f" for 0 and magnitudes 0.01..10000, "%.1e" otherwise.
std::string HandleValueText(float value);

// printf-style %f / %e / %.Nf / %.Ne that always use '.', whatever the locale.
std::string FormatFixed(double v, int precision = 6);
std::string FormatExponent(double v, int precision = 6);

}  // namespace qw
