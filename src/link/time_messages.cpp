/*
 * Applies one time message to a copy of the document's settings and stores the copy only if the
 * clock can run with it. Messages that scale by a factor work from timeControlBase, filled with
 * the current value when it is zero. Those that set the time scaling may then adjust the clicks to
 * bring the pace back into range.
 */
#include "link/time_messages.h"

#include <cmath>

#include "doc/document_settings.h"
#include "doc/timer_plan.h"

namespace qw {

namespace {

// The pace of c clicks in whole milliseconds, as the clock plans it.
long Pace(const DocumentSettings& s, unsigned clicks) {
  TimerSettings t;
  t.timeStep = s.timeStep;
  t.clicksPerDraw = clicks;
  t.speedFactor = s.speedFactor;
  t.timeScaling = s.timeScaling;
  return long(PlanTimer(t).pace);
}

// B × v truncated towards zero; 0 when it is no count (then refused).
unsigned Clicks(float product) {
  // The negated comparison also catches NaN, and the upper bound comes before the cast because
  // converting a float too large for unsigned is undefined. 2.7 gives 2 and 0.9 gives 0.
  if (!(product >= 1.0f) || product > float(kMaxClicksPerDraw)) return 0;
  return unsigned(product);
}

}  // namespace

bool IsTimeMessage(int type) { return (type >= 773 && type <= 777) || (type >= 784 && type <= 786); }

void AdjustClicks(DocumentSettings& s) {
  while (Pace(s, s.clicksPerDraw) > 50 && s.clicksPerDraw > 1) --s.clicksPerDraw;
  if (Pace(s, s.clicksPerDraw) >= 30) return;
  // A zero step or a negative scaling never gets there: the clicks then stay as they were.
  for (unsigned c = s.clicksPerDraw + 1; c <= kMaxClicksPerDraw; ++c) {
    if (Pace(s, c) >= 30) {
      s.clicksPerDraw = c;
      return;
    }
  }
}

bool ApplyTimeMessage(DocumentSettings& doc, const TimeMessage& m) {
  DocumentSettings s = doc;
  float& base = s.timeControlBase;
  const float n = float(m.n);
  const float v = m.value;
  switch (m.type) {
    case 773:
      s.drawInClicks = 1;
      // The ratio needs the old count, so the scaling changes before the count does: going from 4
      // clicks to 8 doubles it.
      if (m.rescale) s.timeScaling *= n / float(s.clicksPerDraw);
      s.clicksPerDraw = m.n >= 1 && m.n <= int(kMaxClicksPerDraw) ? unsigned(m.n) : 0;
      break;
    case 774:
      s.drawInClicks = 1;
      // Later factors multiply this kept base, not the last result: with a base of 10, a factor of
      // 2 gives 20 and then 3 gives 30, not 60.
      if (base == 0.0f) base = float(s.clicksPerDraw);
      if (m.rescale && s.clicksPerDraw != 0) s.timeScaling *= (base * v) / float(s.clicksPerDraw);
      s.clicksPerDraw = Clicks(base * v);
      break;
    case 775:
      s.drawInClicks = 0;
      if (m.rescale) s.timeScaling *= n / s.drawInterval;
      s.drawInterval = n;
      break;
    case 776:
      s.drawInClicks = 0;
      if (m.rescale) s.timeScaling *= v;
      if (base == 0.0f) base = s.drawInterval;
      s.drawInterval = base / v;
      break;
    case 777:
      if (base == 0.0f) base = s.timeScaling;
      s.drawInClicks = 1;
      s.timeScaling = v * base;
      if (m.rescale && s.timeScaling != 0.0f) AdjustClicks(s);
      break;
    case 784:
      s.timeScaling = m.floatData;
      s.drawInClicks = 1;
      if (m.rescale && s.timeScaling != 0.0f) AdjustClicks(s);
      break;
    case 785:
      if (m.rescale) s.timeScaling *= n / s.timeStep;
      s.timeStep = n;
      break;
    case 786:
      if (m.rescale) s.timeScaling *= v;
      if (base == 0.0f) base = s.timeStep;
      s.timeStep = v * base;
      break;
    default: return false;
  }
  // A refusal drops the whole copy, including a base captured just above.
  if (!std::isfinite(s.timeControlBase) || !ClockCanRun(s)) return false;
  doc = s;
  return true;
}

}  // namespace qw
