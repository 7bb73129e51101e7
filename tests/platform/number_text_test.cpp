// The C library's stand-ins for <charconv>, which the browser's build uses, write and read the
// same texts as <charconv> does in the desktop's build.

#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace qw {
namespace {

std::vector<double> Values() {
  // Chosen for the edges of formatting: signed zero, the smallest subnormal, the largest finite
  // value, infinities, and ties such as 2.5 at precision 0 or 0.125 at precision 2.
  // 9007199254740993 is 2^53 + 1, which no double holds, so it is stored as ...992.
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.1,
                                100.0,
                                1e20,
                                1e21,
                                1e-5,
                                1e-7,
                                123456.0,
                                1234567.0,
                                0.30000000000000004,
                                5e-324,
                                1.7976931348623157e308,
                                2.5,
                                0.125,
                                9007199254740993.0,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(47);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-40, 40);
  // The fixed seed repeats the same inputs on each run. Magnitudes reach about 10 * 2^40, or
  // 1.1e13.
  for (int i = 0; i < 20000; ++i) values.push_back(std::ldexp(mantissa(random), exponent(random)));
  return values;
}

TEST(NumberText, TheCLibraryWritesAsCharconvDoes) {
  for (const double v : Values()) {
    EXPECT_EQ(c_library::ShortestNumberText(v), ShortestNumberText(v)) << std::hexfloat << v;
    // The shortest text depends on the type: 0.1f needs only 0.1 as a float, but many more digits
    // once widened to double.
    EXPECT_EQ(c_library::ShortestNumberText(float(v)), ShortestNumberText(float(v))) << std::hexfloat << float(v);
    for (const int precision : {0, 2, 6}) {
      for (const auto form : {std::chars_format::fixed, std::chars_format::scientific}) {
        EXPECT_EQ(c_library::NumberText(v, form, precision), NumberText(v, form, precision)) << v;
      }
    }
  }
}

TEST(NumberText, TheCLibraryReadsAsCharconvDoes) {
  // Several of these are accepted by strtod but not by from_chars, such as a leading space, a plus
  // sign or a hexadecimal prefix.
  for (const char* text : {"1.5", "-2", "1e3", "0x10", " 1", "+1", "1 ", "", "abc", "1.5.2", "inf", "-nan", ".5", "5.",
                           "1e", "1e400", "1e-400", "2.5e-310"}) {
    double ours = 0.0, theirs = 0.0;
    const bool read = c_library::ParseNumberText(text, ours);
    EXPECT_EQ(read, ParseNumberText(text, theirs)) << '"' << text << '"';
    // NaN compares unequal even to itself, so for it only the agreement on acceptance is checked.
    if (read && !std::isnan(ours)) { EXPECT_EQ(ours, theirs) << text; }
  }
}

}  // namespace
}  // namespace qw
