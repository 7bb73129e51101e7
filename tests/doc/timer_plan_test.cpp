/*
 * Checks how timer settings become a tick interval in milliseconds and a number of steps per tick,
 * and how a pace average forgets old readings. The plan is computed from the settings alone, so
 * its cases fit in a table. The meter carries state from call to call, so there the order of
 * additions matters.
 */
#include <gtest/gtest.h>

#include <limits>

#include "doc/pace_meter.h"
#include "doc/timer_plan.h"

namespace qw {
namespace {

TEST(TimerPlan, IntervalsAndStepsPerTick) {
  // Settings a row leaves out keep their defaults. By default, 50 ms at a pace of 5 ms is 10 draws
  // of 5 steps, so 50; at the 1 ms floor it is 50 * 5 = 250.
  struct {
    const char* what;
    TimerSettings s;
    unsigned interval, steps;
  } cases[] = {
      {"steps given as clicks", {.drawInClicks = true}, 5, 5},
      {"interval given in seconds", {}, 50, 50},
      {"pace raised to 1 ms", {.timeStep = 0.0001f, .drawInClicks = true}, 1, 5},
      {"fast pace, many steps", {.timeStep = 0.0001f}, 50, 250},
      {"zero steps become one", {.timeStep = 10.0f, .clicksPerDraw = 1}, 50, 1},
      {"minimum interval", {.drawInClicks = true, .minIntervalOn = true, .minInterval = 1.0f}, 1000, 5},
      {"minimum below the interval", {.minIntervalOn = true, .minInterval = 0.01f}, 50, 50},
      {"zero scaling stands nearly still", {.timeScaling = 0.0f}, 50, 1},
  };
  for (const auto& c : cases) {
    const TimerPlan p = PlanTimer(c.s);
    EXPECT_EQ(p.intervalMs, c.interval) << c.what;
    EXPECT_EQ(p.stepsPerTick, c.steps) << c.what;
  }
  EXPECT_FLOAT_EQ(PlanTimer({}).pace, 5.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN fails every ordered comparison, so the floor of 1 has to hold even then.
  EXPECT_EQ(PlanTimer({.timeStep = nan}).pace, 1.0f);
}

TEST(PaceMeter, AverageOfTheLastSixteen) {
  PaceMeter meter;
  // The first reading is its own average: empty slots do not count as zeros.
  EXPECT_EQ(meter.Add(4), 4);
  for (int i = 1; i < 16; ++i) meter.Add(4);
  // Sixteen eights push out all sixteen fours; an average over all 32 would be 6.
  for (int i = 0; i < 16; ++i) meter.Add(8);
  EXPECT_EQ(meter.Average(), 8);
}

}  // namespace
}  // namespace qw
