#include "doc/simulation_clock.h"

#include "doc/document_tick.h"
#include "doc/qwell_doc.h"
#include "doc/timer_plan.h"
#include "platform/clock.h"

namespace qw {

void SimulationClock::BindTimer(CQwellDoc* doc) {
  // Stopping comes before the null test, so binding null halts the ticks but keeps the bound
  // document.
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

void SimulationClock::OnTimer() {
  CQwellDoc* doc = boundDocument_;
  if (!doc || doc->reloading || !doc->HasViews()) return;

  const std::uint32_t now = clock_.TickCount();
  const std::uint32_t elapsed = now - previousTick_;
  if (elapsed > 0) doc->paceMeter.Add(float(stepsPerTick_) * doc->timeStep * 1000.0f / float(elapsed));
  previousTick_ = now;

  if (!doc->IsPlaying()) return;
  // The names are asked before any step, and the tick ends there: no step is under way while
  // the dialog waits, and the next tick steps whichever document the clock is bound to then.
  if (doc->PlayersNamesDue()) return doc->AskPlayersNames();
  RunTick(*doc, {.steps = stepsPerTick_, .refreshBars = true});
}

void SimulationClock::Step(CQwellDoc* doc) {
  if (!doc || doc->reloading) return;
  RunTick(*doc, {.steps = 1, .refreshBars = true, .onePass = true});
}

}  // namespace qw
