/*
 * Passes each timeout of a precise QTimer to the simulation clock, ignoring it while none is set.
 */
#include "app/qt_tick_timer.h"

namespace qw {

QtTickTimer::QtTickTimer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (clock_) clock_->OnTimer();
  });
}

void QtTickTimer::Start(unsigned intervalMs) { timer_.start(int(intervalMs)); }

}  // namespace qw
