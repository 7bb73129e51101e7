#include "doc/simulation_clock.h"

#include "compound/compound_object.h"
#include "doc/qwell_doc.h"
#include "doc/timer_plan.h"
#include "platform/clock.h"

namespace qw {

void SimulationClock::BindTimer(CQwellDoc* doc) {
  timer_.Stop();
  if (!doc) return;
  if (doc != boundDocument_) {
    boundDocument_ = doc;
    if (doc->host) doc->host->RefreshFrame(doc, true);
  }
  TimerSettings settings;
  settings.timeStep = doc->timeStep;
  settings.clicksPerDraw = doc->clicksPerDraw;
  settings.speedFactor = doc->speedFactor;
  settings.timeScaling = doc->timeScaling;
  settings.drawInClicks = doc->drawInClicks != 0;
  settings.drawInterval = doc->drawInterval;
  settings.minIntervalOn = doc->minIntervalOn != 0;
  settings.minInterval = doc->minInterval;
  const TimerPlan plan = PlanTimer(settings);
  intervalMs_ = plan.intervalMs;
  stepsPerTick_ = plan.stepsPerTick;
  timer_.Start(intervalMs_);
}

void SimulationClock::UnbindTimer(CQwellDoc* doc) {
  if (doc != boundDocument_) return;
  timer_.Stop();
  boundDocument_ = nullptr;
}

namespace {

// Set while a tick runs: a message loop inside a step (a dialog) must not start another.
struct TickGuard {
  explicit TickGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TickGuard() { flag_ = false; }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;
  bool& flag_;
};

}  // namespace

void SimulationClock::OnTimer() {
  if (inTick_) return;
  CQwellDoc* doc = boundDocument_;
  const TickGuard guard(inTick_);

  if (!doc || doc->reloading || !doc->HasViews()) return;

  const std::uint32_t now = clock_.TickCount();
  const std::uint32_t elapsed = now - previousTick_;
  if (elapsed > 0) doc->paceMeter.Add(float(stepsPerTick_) * doc->timeStep * 1000.0f / float(elapsed));
  previousTick_ = now;

  if (!doc->IsPlaying()) return;
  RunSteps(doc, stepsPerTick_, doc->bufferPositions ? doc->bufferSpeed : 1);
}

void SimulationClock::Step(CQwellDoc* doc) {
  if (inTick_ || !doc || doc->reloading) return;
  const TickGuard guard(inTick_);
  RunSteps(doc, 1, 1);
}

void SimulationClock::RunSteps(CQwellDoc* doc, unsigned steps, int passes) {
  doc->currentStepLength = doc->timeStep;
  if (doc->beginStepPerTick && doc->world) doc->world->ClearForceArrows();

  const bool bound = boundDocument_ == doc;
  for (int pass = 0; pass < passes; ++pass) {
    for (unsigned i = 0; i < steps; ++i) {
      // A dialog opened inside a step may have let another document take the clock.
      if (!doc->MainStep() || (bound && boundDocument_ != doc)) return;
    }
    if (!doc->bufferPositions || doc->substepsLeft > 0 || !doc->AdvanceHistory()) break;
  }
  if (doc->bufferPositions) doc->AdvanceHistoryTail();
  doc->StopIfUnstable();

  doc->inTick = 1;
  doc->RefreshDataBars(false);
  doc->inTick = 0;
  if (doc->redrawOnlyWhatMoves) {
    if (doc->world) doc->world->UpdateRedrawExtents();
    doc->UpdateAllViews(Hint::Incremental);
  } else {
    doc->UpdateAllViews(doc->useBufferScreen ? Hint::Buffered : Hint::Direct);
  }
}

}  // namespace qw
