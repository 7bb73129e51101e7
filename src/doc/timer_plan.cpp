#include "doc/timer_plan.h"

#include <algorithm>
#include <cmath>

namespace qw {

namespace {

// Truncation to milliseconds that stays defined for any setting a file or a page may hold.
unsigned TruncateMs(float ms) {
  if (!(ms > 0.0f)) return 0;
  return unsigned(std::min(ms, 4.0e9f));
}

}  // namespace

TimerPlan PlanTimer(const TimerSettings& s) {
  TimerPlan plan{};
  // Evaluated wide and stored as float: the pure float chain gives 4.9999996 ms for 0.01 s steps
  // and would truncate a 5 ms tick to 4 ms.
  plan.pace = float(double(s.timeStep) * s.clicksPerDraw * 1000.0 / (double(s.speedFactor) * s.timeScaling));
  if (!(plan.pace >= 1.0f)) plan.pace = 1.0f;  // also catches a NaN from zero settings
  if (s.drawInClicks) {
    plan.intervalMs = TruncateMs(plan.pace);
    plan.stepsPerTick = s.clicksPerDraw;
  } else {
    plan.intervalMs = TruncateMs(s.drawInterval * 1000.0f);
    const unsigned pace = TruncateMs(plan.pace);
    plan.stepsPerTick = unsigned((unsigned long long)plan.intervalMs * s.clicksPerDraw / pace);
    if (plan.stepsPerTick == 0) plan.stepsPerTick = 1;
  }
  if (s.minIntervalOn) plan.intervalMs = std::max(plan.intervalMs, TruncateMs(s.minInterval * 1000.0f));
  return plan;
}

}  // namespace qw
