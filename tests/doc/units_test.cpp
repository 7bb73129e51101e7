/*
 * Checks the exact text that the unit helpers give for times, paces, handle values and unit names.
 * The tests use tables or direct calls without a document or shared state, so they can run in any
 * order. Whole strings are compared, so a changed digit, space or suffix fails.
 */
#include <gtest/gtest.h>

#include "doc/units.h"

namespace qw {
namespace {

// The clock readout writes times as people do, in the largest unit they fill.
TEST(Units, ReadableTime) {
  // Rounding comes before the choice of unit: 59.999 would print as 60.00 s, so it must read 1 min
  // 0.00 s, and 3599.999 must read 1.0 h. A negative time takes the unit of its size and keeps its
  // sign.
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "0.00 s"},
      {40.08, "40.08 s"},
      {0.25, "0.25 s"},
      {59.5, "59.50 s"},
      {59.999, "1 min 0.00 s"},
      {92.05, "1 min 32.05 s"},
      {750, "12 min 30.00 s"},
      {3599.999, "1.0 h"},
      {3.2 * 3600, "3.2 h"},
      {3.2 * 86400, "3.2 days"},
      {250 * 86400, "250 days"},
      {3.1556932e7, "1.0 years"},
      {250 * 3.1556932e7, "250 years"},
      {1.5e6 * 3.1556932e7, "1.5 million years"},
      {4.5e9 * 3.1556932e7, "4.5 billion years"},
      {0.0045, "4.5 ms"},
      {2e-5, "20.0 \u00b5s"},
      {3e-9, "3.0 ns"},
      {-40.08, "-40.08 s"},
      {-0.002, "-2.0 ms"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadableTime(c.seconds), c.text) << c.seconds;
}

TEST(Units, TimeText) {
  // With an empty label the space after the unit remains. The flag zeroFixed matters at 0,
  // choosing 0.000000 or 0.000000e+00.
  struct {
    double simTime;
    int unit;
    const char* label;
    bool zeroFixed;
    const char* text;
  } cases[] = {
      {90, 7, "", true, "Time: 1.500000 minutes "},
      {90, 7, "after launch", true, "Time: 1.500000 minutes after launch"},
      {0, 8, "", true, "Time: 0.000000 seconds "},
      {0, 8, "", false, "Time: 0.000000e+00 seconds "},
      {3.1556932e7, 3, "", true, "Time: 1.000000 years "},
      {3.1556932e7, 5, "", true, "Time: 365.242279 days "},
      {600, 8, "", true, "Time: 600.000000 seconds "},
      {10000, 8, "", true, "Time: 10000.000000 seconds "},
      {20000, 8, "", true, "Time: 2.000000e+04 seconds "},
      {0.005, 8, "", true, "Time: 5.000000e-03 seconds "},
      {-1, 8, "", true, "Time: -1.000000e+00 seconds "},
      {0.5, 9, "", true, "Time: 499.999969 milli seconds "},  // single precision throughout
      {2, 99, "", true, "Time: 2.000000 seconds "},           // a foreign index reads as seconds
  };
  for (const auto& c : cases) EXPECT_EQ(TimeText(c.simTime, c.unit, c.label, c.zeroFixed), c.text);
}

// Two decimals would show 0.001 as 0.00, so small values switch to an exponent, while 0 itself
// stays fixed. The sign does not force the exponent: -42.5 stays fixed.
TEST(Units, PaceAndHandleValues) {
  EXPECT_EQ(PaceText(0), "Time scaling: 0.00");
  EXPECT_EQ(PaceText(9.87f), "Time scaling: 9.87");
  EXPECT_EQ(PaceText(0.001f), "Time scaling: 1.0e-03");
  EXPECT_EQ(PaceText(123456), "Time scaling: 1.2e+05");
  EXPECT_EQ(HandleValueText(-42.5f), "-42.50");
  EXPECT_EQ(HandleValueText(-0.001f), "-1.0e-03");
  EXPECT_EQ(HandleValueText(0), "0.00");
}

// One index gives separate spellings for name and pageName, and a negative distance index falls
// back to meters.
TEST(Units, Names) {
  EXPECT_STREQ(TimeUnitAt(13).name, "fento seconds");
  EXPECT_STREQ(TimeUnitAt(13).pageName, "fentoseconds");
  EXPECT_STREQ(DistanceUnitName(3), "astro units");
  EXPECT_STREQ(DistanceUnitPageName(3), "astro. units");
  EXPECT_STREQ(DistanceUnitName(-1), "meters");
}

}  // namespace
}  // namespace qw
