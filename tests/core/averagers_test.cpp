/*
 * Checks the moving averages of vectors and scalars with short sequences whose means are exact in
 * float, so EXPECT_EQ can compare them. Until a window fills, the mean covers just the samples
 * held so far. The vector averager can also add a sample into the newest one, and its long-term
 * average outlives a reset.
 */
#include <gtest/gtest.h>

#include "core/scalar_averager.h"
#include "core/vector_averager.h"

namespace qw {
namespace {

TEST(VectorAverager, WindowOfFour) {
  VectorAverager a;
  ASSERT_EQ(a.Window(), 4);
  // The fifth sample pushes out the first: (2 + 3 + 4 + 5) / 4 = 3.5.
  const float expected[] = {1, 1.5f, 2, 2.5f, 3.5f};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Add({float(i + 1), 0, 0}, false).x, expected[i]);
}

TEST(VectorAverager, SmoothingSetsTheWindow) {
  struct {
    float s;
    int window;
  } cases[] = {{0.25f, 4}, {0.0f, 1}, {0.01f, 1}, {0.5f, 8}, {1.0f, 16}, {3.0f, 16}, {-1.0f, 1}};
  for (const auto& c : cases) {
    VectorAverager a;
    a.SetSmoothing(c.s);
    EXPECT_EQ(a.Window(), c.window) << c.s;
  }
}

TEST(VectorAverager, AccumulatedSamplesLeaveTheWindowWhole) {
  VectorAverager a;
  a.SetSmoothing(2.0f / 16);  // window 2
  a.Add({1, 0, 0}, false);
  a.Add({2, 0, 0}, true);  // the first sample becomes 3
  EXPECT_EQ(a.Average().x, 3);
  a.Add({5, 0, 0}, false);
  EXPECT_EQ(a.Average().x, 4);  // (3 + 5) / 2
  a.Add({7, 0, 0}, false);      // the accumulated 3 leaves whole
  EXPECT_EQ(a.Average().x, 6);
}

TEST(VectorAverager, WindowOfOne) {
  VectorAverager a;
  a.SetSmoothing(0);
  EXPECT_EQ(a.Add({2, 0, 0}, false).x, 2);
  EXPECT_EQ(a.Add({3, 0, 0}, true).x, 5);
  EXPECT_EQ(a.Add({4, 0, 0}, false).x, 4);
}

TEST(VectorAverager, LongTermAverageFollowsBlocks) {
  VectorAverager a;
  a.SetSmoothing(1.0f / 16);  // window 1: every sample goes to the stages
  for (int i = 0; i < 64; ++i) a.Add({8, 0, 0}, false);
  EXPECT_EQ(a.LongTermAverage().x, 8);
  a.Reset();
  EXPECT_EQ(a.Average(), Vec3{});
  EXPECT_EQ(a.LongTermAverage().x, 8);  // the stages keep their values
}

TEST(VectorAverager, AddFromSettingsAdoptsANewSetting) {
  VectorAverager a;
  a.AddFromSettings({1, 0, 0}, 0.5f, false);
  EXPECT_EQ(a.Window(), 8);
  // Repeating the same setting must keep the earlier sample: (1 + 3) / 2 = 2.
  a.AddFromSettings({3, 0, 0}, 0.5f, false);
  EXPECT_EQ(a.Average().x, 2);
}

TEST(ScalarAverager, MovingAverage) {
  ScalarAverager s;
  s.SetWindow(3);
  const float in[] = {3, 6, 9, 12};
  const float out[] = {3, 4.5f, 6, 9};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Add(in[i]), out[i]);
  // After narrowing to one, no earlier sample may weigh on the result.
  s.SetWindow(1);
  EXPECT_EQ(s.Add(7), 7);
  EXPECT_EQ(s.Add(2), 2);
}

}  // namespace
}  // namespace qw
