/*
 * Reads a monotonic millisecond count whose low 32 bits wrap about every 49.7 days.
 */
#include "app/qt_clock.h"

#include <QElapsedTimer>

namespace qw {

std::uint32_t QtClock::TickCount() const {
  QElapsedTimer now;
  now.start();
  return std::uint32_t(now.msecsSinceReference());
}

}  // namespace qw
