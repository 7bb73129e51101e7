#include "data/axis_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/number_text.h"

namespace qw {

namespace {

// The power of ten of a positive finite number: 3 for 2500. Counted, not taken from a logarithm,
// whose rounding differs between builds.
int Decade(double v) {
  int e = 0;
  while (v >= 10.0) v /= 10.0, ++e;
  while (v < 1.0) v *= 10.0, --e;
  return e;
}

double PowerOfTen(int e) {
  double p = 1.0;
  for (int i = 0; i < e; ++i) p *= 10.0;
  for (int i = 0; i > e; --i) p /= 10.0;
  return p;
}

std::string Superscript(int n) {
  static const char* const kDigits[] = {"\u2070", "\u00b9", "\u00b2", "\u00b3", "\u2074",
                                        "\u2075", "\u2076", "\u2077", "\u2078", "\u2079"};
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out = n < 0 ? "\u207b" : "";
  for (const char d : digits) out += kDigits[d - '0'];
  return out;
}

// Beyond these the numbers are written in a power of ten.
constexpr double kLargest = 1e4;
constexpr double kSmallest = 1e-2;

}  // namespace

double RoundUp(double v) {
  if (!(v > 0.0) || !std::isfinite(v)) return v;
  const double p = PowerOfTen(Decade(v));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * p >= v * (1.0 - 1e-12)) return m * p;
  }
  return 10.0 * p;
}

AxisScale MakeAxisScale(double lo, double hi, int most) {
  AxisScale scale;
  if (!(hi > lo) || !std::isfinite(hi - lo) || most < 1) return scale;
  scale.step = RoundUp((hi - lo) / most);
  if (!(scale.step > 0.0)) return scale;
  // Counted from the first round value, so that every number is a whole multiple of the step.
  // The ends are often floats (an energy display's top): a round end a float's rounding moved
  // off its value still gets its number.
  constexpr double kSlack = 1e-6;
  const double first = std::ceil(lo / scale.step - kSlack);
  for (int i = 0; i <= most + 1; ++i) {
    const double v = (first + i) * scale.step;
    if (v > hi + kSlack * scale.step) break;
    scale.values.push_back(std::fabs(v) < kSlack * scale.step ? 0.0 : v);
  }
  const double largest = std::max(std::fabs(lo), std::fabs(hi));
  if (largest >= kLargest || largest < kSmallest) {
    const int e = Decade(largest);
    scale.exponent = e >= 0 ? e / 3 * 3 : -((2 - e) / 3 * 3);
  }
  return scale;
}

std::string AxisScale::Text(double v) const {
  const double shown = v / PowerOfTen(exponent);
  const double unit = step / PowerOfTen(exponent);
  const int decimals = unit > 0.0 && unit < 1.0 ? -Decade(unit) : 0;
  std::string text = NumberText(shown, std::chars_format::fixed, std::clamp(decimals, 0, 12));
  if (text.find_first_not_of("-0.") == std::string::npos) text = "0";
  return text;
}

std::string AxisScale::Unit(const std::string& unit) const {
  if (exponent == 0) return unit;
  const std::string power = "\u00d710" + Superscript(exponent);
  return unit.empty() ? power : power + " " + unit;
}

std::string ValueText(double v) {
  if (!std::isfinite(v)) return "no value";
  if (v == 0.0) return "0";
  const double size = std::fabs(v);
  const int e = Decade(size);
  if (size >= kLargest * 10.0 || size < kSmallest / 10.0) {
    const std::string mantissa = NumberText(v / PowerOfTen(e), std::chars_format::fixed, 2);
    return mantissa + "\u00d710" + Superscript(e);
  }
  return NumberText(v, std::chars_format::fixed, std::clamp(2 - e, 0, 6));
}

std::string NameWithUnit(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " (" + unit + ")";
}

}  // namespace qw
