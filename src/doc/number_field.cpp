/*
 * Checks numbers against a NumberRange and words the refusal. ReadNumberField trims the text,
 * parses it, tests it with InRange, and on failure builds a message from RangeText; on success the
 * message is left untouched.
 */
#include "doc/number_field.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/number_text.h"

namespace qw {

std::string ShortNumberText(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

bool InRange(const NumberRange& r, double value) {
  // Beyond the largest float a float field holds no value at all.
  const auto stored = [&r](double v) {
    if (!r.single) return v;
    // Infinity marks a value too large for a float, and NaN ends here too since its comparison is
    // false; the finite test below then refuses both.
    return std::fabs(v) <= double(std::numeric_limits<float>::max()) ? double(float(v)) : HUGE_VAL;
  };
  const double v = stored(value);
  // The bounds are rounded like the value. With a maximum of 0.1, a float field reads back about
  // 0.1000000015, which the unrounded bound would refuse.
  const double min = stored(r.min);
  return std::isfinite(v) && (r.minExclusive ? v > min : v >= min) && v <= stored(r.max) &&
         (!r.integral || v == std::trunc(v));
}

std::string RangeText(const NumberRange& r) {
  const std::string kind = r.integral ? "a whole number" : "a number";
  if (r.minExclusive) return kind + " above " + ShortNumberText(r.min) + " and at most " + ShortNumberText(r.max);
  return kind + " from " + ShortNumberText(r.min) + " to " + ShortNumberText(r.max);
}

std::optional<double> ReadNumberField(std::string_view text, std::string_view field, const NumberRange& range,
                                      std::string* message) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const bool parsed = ParseNumberText(text, value);
  if (parsed && InRange(range, value)) return value;
  *message = std::string(field) + " needs " + RangeText(range) + "; \"" + std::string(text) + "\" was not taken.";
  return std::nullopt;
}

}  // namespace qw
