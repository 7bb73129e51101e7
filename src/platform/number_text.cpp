/*
 * Writes floating-point numbers as text and reads them back, in two sets of functions with the
 * same signatures. The set in c_library works through snprintf and strtod; the other uses to_chars
 * and from_chars, or forwards to c_library where __cpp_lib_to_chars is not defined. The C path
 * needs a locale whose decimal point is '.', both for reading and for picking the digits out of
 * the scientific form.
 */
#include "platform/number_text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qw {

namespace c_library {

namespace {

std::string Printed(const char* format, int precision, double v) {
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, format, precision, v);
  return std::string(buffer, std::size_t(n > 0 ? n : 0));
}

// The fewest digits that read back, as the shorter of the fixed and the scientific form; a tie
// goes to the fixed form.
template <class T>
std::string Shortest(T v, int maxDigits) {
  const double d = double(v);
  if (d != d) return "nan";
  // d - d is 0 for a finite number and NaN for an infinity, so infinities leave here too; the sign
  // of -0 is kept.
  if (d == 0.0 || d - d != 0.0) return Printed("%.*g", 1, d);
  std::string scientific;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    scientific = Printed("%.*e", digits - 1, d);
    // Compared in T, not in double: 0.1f is done after one digit, since 0.1 rounds back to the
    // same float.
    if (T(std::strtod(scientific.c_str(), nullptr)) == v) break;
  }
  const std::size_t e = scientific.find('e');
  const bool negative = scientific[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (scientific[i] != '.') digits += scientific[i];
  }
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  const int count = int(digits.size());
  std::string fixed = negative ? "-" : "";
  // 0.00123 has the digits 123 and exponent -3, so two zeros follow the point; 123.4 has 1234 and
  // exponent 2, so three digits precede it.
  if (exponent < 0) {
    fixed += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    // A whole number: of the texts of that length the exact one is nearest.
    fixed = Printed("%.*f", 0, d);
  } else {
    fixed += digits.substr(0, std::size_t(exponent + 1)) + "." + digits.substr(std::size_t(exponent + 1));
  }
  // 100000 takes six characters and 1e+05 five, so the scientific form wins there.
  return fixed.size() <= scientific.size() ? fixed : scientific;
}

}  // namespace

std::string ShortestNumberText(double v) { return Shortest(v, 17); }
std::string ShortestNumberText(float v) { return Shortest(v, 9); }

std::string NumberText(double v, std::chars_format form, int precision) {
  if (v != v) return "nan";
  if (v - v != 0.0) return v < 0 ? "-inf" : "inf";
  return Printed(form == std::chars_format::scientific ? "%.*e" : "%.*f", precision, v);
}

bool ParseNumberText(std::string_view text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+') return false;
  const std::string copy(text);
  if (copy.find_first_of("xX") != std::string::npos) return false;  // no hexadecimal, as from_chars
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success.
  errno = 0;
  const double parsed = std::strtod(copy.c_str(), &end);
  // Too large or too small for a double (a subnormal still counts) is no number to from_chars.
  const bool outOfRange = errno == ERANGE && (parsed == 0.0 || std::isinf(parsed));
  // The end must be reached: 1.5a stops at the letter and fails, leaving value untouched.
  if (end != copy.c_str() + copy.size() || outOfRange) return false;
  value = parsed;
  return true;
}

}  // namespace c_library

#if defined(__cpp_lib_to_chars)

namespace {

template <class T>
std::string Shortest(T v) {
  // The longest shortest form of a double, such as -1.7976931348623157e+308, has 24 characters, so
  // it fits.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string ShortestNumberText(double v) { return Shortest(v); }
std::string ShortestNumberText(float v) { return Shortest(v); }

std::string NumberText(double v, std::chars_format form, int precision) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, form, precision);
  return std::string(buffer, result.ptr);
}

bool ParseNumberText(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // value may be written even when the result is false: 12a stores 12, then fails on the end.
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

#else

std::string ShortestNumberText(double v) { return c_library::ShortestNumberText(v); }
std::string ShortestNumberText(float v) { return c_library::ShortestNumberText(v); }
std::string NumberText(double v, std::chars_format form, int precision) {
  return c_library::NumberText(v, form, precision);
}
bool ParseNumberText(std::string_view text, double& value) { return c_library::ParseNumberText(text, value); }

#endif

}  // namespace qw
