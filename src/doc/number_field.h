// The numbers a typed field, a link record, a file or a property may hold, and the message
// that names the field and its range when a value is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qw {

// The numbers a page field accepts: finite, from min to max (above min when minExclusive),
// whole numbers only when integral. A field that keeps a float compares the float a value
// becomes, so that what it accepted it accepts again when it reads its own value back.
struct NumberRange {
  double min = -1e30;
  double max = 1e30;
  bool minExclusive = false;
  bool integral = false;
  bool single = false;
};

// Whether value is a finite number within the range.
bool InRange(const NumberRange& range, double value);
// A number as a message writes it: "%g".
std::string ShortNumberText(double v);
// What a field of the range needs, as a message says it: "a number from 0 to 1".
std::string RangeText(const NumberRange& range);

// The number typed into a field, or none with a message that names the field and its range:
// for text that is no number, not a finite number, or a number out of range.
std::optional<double> ReadNumberField(std::string_view text, std::string_view field, const NumberRange& range,
                                      std::string* message);

}  // namespace qw
