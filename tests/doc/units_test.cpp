#include <gtest/gtest.h>

#include "doc/units.h"

namespace qw {
namespace {

TEST(Units, TimeText) {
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

TEST(Units, PaceAndHandleValues) {
  EXPECT_EQ(PaceText(0), "Time scaling: 0.00");
  EXPECT_EQ(PaceText(9.87f), "Time scaling: 9.87");
  EXPECT_EQ(PaceText(0.001f), "Time scaling: 1.0e-03");
  EXPECT_EQ(PaceText(123456), "Time scaling: 1.2e+05");
  EXPECT_EQ(HandleValueText(-42.5f), "-42.50");
  EXPECT_EQ(HandleValueText(-0.001f), "-1.0e-03");
  EXPECT_EQ(HandleValueText(0), "0.00");
}

TEST(Units, Names) {
  EXPECT_STREQ(TimeUnitAt(13).name, "fento seconds");
  EXPECT_STREQ(TimeUnitAt(13).pageName, "fentoseconds");
  EXPECT_STREQ(DistanceUnitName(3), "astro units");
  EXPECT_STREQ(DistanceUnitPageName(3), "astro. units");
  EXPECT_STREQ(DistanceUnitName(-1), "meters");
}

}  // namespace
}  // namespace qw
