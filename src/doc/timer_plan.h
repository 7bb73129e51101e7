#pragma once

namespace qw {

// The time settings that decide how often the clock ticks and how many steps each tick runs.
struct TimerSettings {
  float timeStep = 0.01f;
  unsigned clicksPerDraw = 5;
  float speedFactor = 1.0f;
  float timeScaling = 10.0f;
  bool drawInClicks = false;
  float drawInterval = 0.05f;
  bool minIntervalOn = false;
  float minInterval = 1.0f;
};

struct TimerPlan {
  // Real milliseconds that clicksPerDraw steps should take, at least 1.
  float pace;
  unsigned intervalMs;
  unsigned stepsPerTick;
};

TimerPlan PlanTimer(const TimerSettings& s);

}  // namespace qw
