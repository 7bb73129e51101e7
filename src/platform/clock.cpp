/*
 * Gives the milliseconds of the standard steady clock, cut to 32 bits so they wrap.
 */
#include "platform/clock.h"

#include <chrono>

namespace qw {

std::uint32_t SteadyClock::TickCount() const {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace qw
