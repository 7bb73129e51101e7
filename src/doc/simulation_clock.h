#pragma once

#include <cstdint>

namespace qw {

class Clock;
class CQwellDoc;

// The periodic timer the program gives the clock: a QTimer in the program, a fake in tests.
class TickTimer {
 public:
  virtual void Start(unsigned intervalMs) = 0;
  virtual void Stop() = 0;

 protected:
  ~TickTimer() = default;
};

// The program's one simulation clock. It is bound to one document at a time (the one whose
// view last took the focus) and, on each tick, runs that document's planned number of steps
// and has its views redrawn.
class SimulationClock {
 public:
  SimulationClock(TickTimer& timer, const Clock& clock) : timer_(timer), clock_(clock) {}

  // Binds the timer to doc and plans interval and steps per tick from its time settings.
  void BindTimer(CQwellDoc* doc);
  // Forgets doc when it is the bound document.
  void UnbindTimer(CQwellDoc* doc);
  // One tick of the timer.
  void OnTimer();
  // One main step of doc as a tick of a single step runs it, playing or paused: the step and
  // its sub-steps, one pass of the position buffer, the bars and the views.
  void Step(CQwellDoc* doc);

  CQwellDoc* BoundDocument() const { return boundDocument_; }
  // The millisecond clock the pace is measured with.
  const Clock& TimeSource() const { return clock_; }
  unsigned StepsPerTick() const { return stepsPerTick_; }
  unsigned IntervalMs() const { return intervalMs_; }

 private:
  TickTimer& timer_;
  const Clock& clock_;
  CQwellDoc* boundDocument_ = nullptr;
  unsigned stepsPerTick_ = 1;
  unsigned intervalMs_ = 0;
  std::uint32_t previousTick_ = 0;
};

}  // namespace qw
