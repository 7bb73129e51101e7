#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace qw {

// Numbers as text with '.' for the decimal point whatever the process's locale, as
// <charconv> writes and reads them. Where the standard library lacks its floating-point
// part (the browser's build), the C library stands in: such builds never change the locale.

// The fewest digits that read back to v, fixed or scientific, whichever is shorter.
std::string ShortestNumberText(double v);
std::string ShortestNumberText(float v);
// v with precision digits after the point (chars_format::fixed or scientific).
std::string NumberText(double v, std::chars_format form, int precision);
// The whole of text as a number, without leading blanks or '+'; false when it is not one.
bool ParseNumberText(std::string_view text, double& value);

// The C library's stand-ins, in every build so that they can be held to <charconv>'s results.
namespace c_library {
std::string ShortestNumberText(double v);
std::string ShortestNumberText(float v);
std::string NumberText(double v, std::chars_format form, int precision);
bool ParseNumberText(std::string_view text, double& value);
}  // namespace c_library

}  // namespace qw
