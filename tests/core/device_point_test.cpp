/*
 * Checks how float coordinates become integer device points and rectangles, and that an
 * out-of-range value raises an overflow flag that outlives the call, which is why SetUp resets the
 * global context before each test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/device_point.h"
#include "platform/context.h"

namespace qw {
namespace {

class DevicePoints : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobalContext(); }
};

TEST_F(DevicePoints, RoundsHalfAwayFromZeroAndGuardsTheRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The range is tested before rounding: 4095.4 rounds to 4095 and is flagged all the same.
  struct {
    Vec2 in;
    Point out;
    bool overflow;
  } cases[] = {
      {{2.5f, -2.5f}, {3, -3}, false},
      {{2.4f, -2.4f}, {2, -2}, false},
      {{4095, -4095}, {4095, -4095}, false},
      {{4095.4f, 0}, {4095, 0}, true},
      {{0, -4095.5f}, {0, -4096}, true},
      {{1e30f, 0}, {}, true},
      {{nan, 1}, {}, true},
  };
  for (const auto& c : cases) {
    ClearCoordinateOverflow();
    const Point p = ToDevicePoint(c.in);
    EXPECT_EQ(CoordinateOverflowed(), c.overflow) << c.in.u << "," << c.in.v;
    // For 1e30 and NaN, which is unequal to itself, only the flag is checked.
    if (c.in.u < 1e29f && c.in.u == c.in.u) { EXPECT_EQ(p, c.out); }
  }
}

TEST_F(DevicePoints, FlagStaysSetUntilCleared) {
  ToDevicePoint({5000, 0});
  ToDevicePoint({1, 1});
  EXPECT_TRUE(CoordinateOverflowed());
  ClearCoordinateOverflow();
  EXPECT_FALSE(CoordinateOverflowed());
}

TEST_F(DevicePoints, DeviceRectTruncatesTowardsZero) {
  // The input gives both u ends, then both v ends; the result lists both lows first.
  EXPECT_EQ(ToDeviceRect({-1.7f, 2.9f, -0.5f, 10.99f}), (Rect{-1, 0, 2, 10}));
  EXPECT_FALSE(CoordinateOverflowed());
  ToDeviceRect({0, 1, 0, 5000});
  EXPECT_TRUE(CoordinateOverflowed());
}

TEST_F(DevicePoints, MapRectBoundsTheMappedCorners) {
  const Xform2 turnAndShift{0, -1, 0, 1, 10, 20};  // (u, v) -> (-v + 10, u + 20)
  // Here v runs from 3 to 5, so −v + 10 runs from 7 down to 5 and the ends must be swapped.
  EXPECT_EQ(MapRect(turnAndShift, {1, 2, 3, 5}), (Rect2{5, 7, 21, 22}));
}

}  // namespace
}  // namespace qw
