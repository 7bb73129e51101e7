// The numbers a typed field, a link record, a file or a property may hold, and the message
// that names the field and its range when a value is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qw {

// The numbers a page field accepts: finite, from min to max (above min when minExclusive),
// whole numbers only when integral.
struct NumberRange {
  double min = -1e30;
  double max = 1e30;
  bool minExclusive = false;
  bool integral = false;
};

// The number typed into a field, or none with a message that names the field and its range:
// for text that is no number, not a finite number, or a number out of range.
std::optional<double> ReadNumberField(std::string_view text, std::string_view field, const NumberRange& range,
                                      std::string* message);

}  // namespace qw
