/*
 * Holds the unit tables and turns numbers into display text. The lookups replace an index outside
 * a table by a default unit, so callers need not check it. The text functions choose between fixed
 * and exponent form by magnitude and pass the number to FormatFixed or FormatExponent.
 * ReadableTime instead picks the unit itself from the size of the time.
 */
#include "doc/units.h"

#include <charconv>
#include <cmath>

#include "platform/number_text.h"

namespace qw {

namespace {

// Position is the unit index, and ReadableTime takes its year from index 3, so rows must not be
// reordered.
constexpr TimeUnit kTimeUnits[kTimeUnitCount] = {
    {"billion years", "billion years", 3.1556932e16f},
    {"million years", "million years", 3.1556932e13f},
    {"thousand years", "thousand years", 3.1556932e10f},
    {"years", "years", 31556932.0f},
    {"weeks", "weeks", 604800.0f},
    {"days", "days", 86400.0f},
    {"hours", "hours", 3600.0f},
    {"minutes", "minutes", 60.0f},
    {"seconds", "seconds", 1.0f},
    {"milli seconds", "milliseconds", 1e-3f},
    {"micro seconds", "microseconds", 1e-6f},
    {"nano seconds", "nanoseconds", 1e-9f},
    {"pico seconds", "picoseconds", 1e-12f},
    {"fento seconds", "fentoseconds", 1e-15f},
};

constexpr const char* kDistanceUnits[kDistanceUnitCount] = {
    "mega parsecs", "parsecs",     "light years", "astro units", "kilometers",
    "meters",       "centimeters", "millimeters", "micrometers", "nanometers",
};

// Runs parallel to kDistanceUnits: the same index must mean the same unit in both.
constexpr const char* kDistanceSymbols[kDistanceUnitCount] = {
    "Mpc", "pc", "ly", "AU", "km", "m", "cm", "mm", "\u00b5m", "nm",
};

std::string Format(double v, std::chars_format form, int precision) { return NumberText(v, form, precision); }

// Both ends count as in range. A NaN fails both comparisons and so takes the exponent path.
bool InRange(float magnitude) { return magnitude >= 0.01f && magnitude <= 10000.0f; }

}  // namespace

const TimeUnit& TimeUnitAt(int index) {
  return kTimeUnits[index >= 0 && index < kTimeUnitCount ? index : kSecondsUnitIndex];
}

const char* DistanceUnitName(int index) {
  return kDistanceUnits[index >= 0 && index < kDistanceUnitCount ? index : kMetersUnitIndex];
}

// Only index 3 is spelled differently here; every other index, valid or not, goes through
// DistanceUnitName.
const char* DistanceUnitPageName(int index) { return index == 3 ? "astro. units" : DistanceUnitName(index); }

const char* DistanceUnitSymbol(int index) {
  return kDistanceSymbols[index >= 0 && index < kDistanceUnitCount ? index : kMetersUnitIndex];
}

std::string UnitText(UnitKind kind, int distanceUnitIndex) {
  // An index outside the table reads as meters, as its name does.
  const bool meters = std::string_view(DistanceUnitSymbol(distanceUnitIndex)) == "m";
  std::string l = DistanceUnitSymbol(distanceUnitIndex);
  switch (kind) {
    case UnitKind::kNone: return "";
    case UnitKind::kLength: return l;
    case UnitKind::kArea: return l + "\u00b2";
    case UnitKind::kMass: return "kg";
    case UnitKind::kTime: return "s";
    case UnitKind::kVelocity: return l + "/s";
    case UnitKind::kAcceleration: return l + "/s\u00b2";
    // Named units such as N, Pa and J hold only for meters, so with any other length the base
    // units are written out: centimeters give kg·cm/s².
    case UnitKind::kForce: return meters ? "N" : "kg\u00b7" + l + "/s\u00b2";
    // The length cancels out of force per length, which is why no length symbol appears in the
    // second form.
    case UnitKind::kStiffness: return meters ? "N/m" : "kg/s\u00b2";
    case UnitKind::kPressure: return meters ? "Pa" : "kg/(" + l + "\u00b7s\u00b2)";
    case UnitKind::kTorque: return meters ? "N\u00b7m" : "kg\u00b7" + l + "\u00b2/s\u00b2";
    case UnitKind::kDragCoefficient: return "kg/" + l + "\u00b3";
    case UnitKind::kVolume: return l + "\u00b3";
    case UnitKind::kMomentum: return "kg\u00b7" + l + "/s";
    case UnitKind::kEnergy: return meters ? "J" : "kg\u00b7" + l + "\u00b2/s\u00b2";
  }
  return "";
}

std::string FormatFixed(double v, int precision) {
  // Infinity and NaN have no decimals to show, so they take the general form and the requested
  // precision is ignored.
  return std::isfinite(v) ? Format(v, std::chars_format::fixed, precision) : Format(v, std::chars_format::general, 0);
}

std::string FormatExponent(double v, int precision) {
  return std::isfinite(v) ? Format(v, std::chars_format::scientific, precision)
                          : Format(v, std::chars_format::general, 0);
}

namespace {

std::string TimeIn(const TimeUnit& unit, float t, bool fixed) {
  return (fixed ? FormatFixed(t) : FormatExponent(t)) + ' ' + unit.name;
}

}  // namespace

std::string TimeValueText(double simTime, int timeUnitIndex) {
  const TimeUnit& unit = TimeUnitAt(timeUnitIndex);
  // The time is narrowed to float before the division. 90 s in minutes gives 1.5 and fixed form,
  // while 5 s in hours gives about 0.0014 and exponent form.
  const float t = float(simTime) / unit.secondsPerUnit;
  return TimeIn(unit, t, t == 0.0f || (std::fabs(t) >= 0.01f && std::fabs(t) <= 10000.0f));
}

std::string TimeText(double simTime, int timeUnitIndex, std::string_view label, bool zeroInFixedForm) {
  const TimeUnit& unit = TimeUnitAt(timeUnitIndex);
  const float t = float(simTime) / unit.secondsPerUnit;
  // The caller chooses the form of zero. No absolute value is taken, so a negative time gets the
  // exponent form, unlike in TimeValueText.
  const bool fixed = (t == 0.0f) ? zeroInFixedForm : (t >= 0.01f && t <= 10000.0f);
  return "Time: " + TimeIn(unit, t, fixed) + ' ' + std::string(label);
}

std::string PaceText(float pace) {
  // Zero is tested apart because InRange rejects it, and it would otherwise be shown with an
  // exponent.
  return "Time scaling: " + (pace == 0.0f || InRange(pace) ? FormatFixed(pace, 2) : FormatExponent(pace, 1));
}

namespace {

// A value shown with a decimal while it has fewer than three digits before the point.
std::string FewDigits(double value) { return FormatFixed(value, value < 99.95 ? 1 : 0); }

}  // namespace

std::string ReadableTime(double seconds) {
  if (!std::isfinite(seconds)) return FormatFixed(seconds) + " s";
  const double t = std::fabs(seconds);
  // The sign is set aside and every threshold below compares the magnitude, so -90 s reads like 90
  // s with a minus in front.
  const std::string sign = seconds < 0.0 ? "-" : "";
  constexpr double kHour = 3600.0, kDay = 86400.0;
  // The year of the time units.
  const double year = TimeUnitAt(3).secondsPerUnit;
  // The tests run from the largest unit down and each relies on the earlier ones having failed.
  if (t >= 1e9 * year) return sign + FewDigits(t / (1e9 * year)) + " billion years";
  if (t >= 1e6 * year) return sign + FewDigits(t / (1e6 * year)) + " million years";
  if (t >= year) return sign + FewDigits(t / year) + " years";
  if (t >= kDay) return sign + FewDigits(t / kDay) + " days";
  // Below an hour, in minutes and the seconds of a stopwatch, so that a step shows.
  const long long hundredths = std::llround(t * 100.0);
  // Comparing the rounded hundredths keeps the seconds from showing as 60.00: 59.996 s rounds to
  // 6000 and reads "1 min 0.00 s", and 3599.996 s reads "1.0 h".
  if (hundredths >= 360000) return sign + FewDigits(t / kHour) + " h";
  if (hundredths >= 6000) {
    // For 90.5 s, 9050 hundredths give 1 min and a rest of 3050, shown as 30.50 s.
    return sign + std::to_string(hundredths / 6000) + " min " + FormatFixed(double(hundredths % 6000) / 100.0, 2) +
           " s";
  }
  // Zero is caught here, or it would fall through to nanoseconds.
  if (t >= 0.01 || t == 0.0) return sign + FormatFixed(t, 2) + " s";
  if (t >= 1e-3) return sign + FewDigits(t * 1e3) + " ms";
  if (t >= 1e-6) return sign + FewDigits(t * 1e6) + " \u00b5s";
  // There is no smaller unit, so anything below 0.05 ns reads as 0.0 ns.
  return sign + FewDigits(t * 1e9) + " ns";
}

std::string HandleValueText(float value) {
  // The magnitude decides, so -3 gives "-3.00" just as 3 gives "3.00", while 0.005 takes the
  // exponent form.
  return value == 0.0f || InRange(std::fabs(value)) ? FormatFixed(value, 2) : FormatExponent(value, 1);
}

}  // namespace qw
