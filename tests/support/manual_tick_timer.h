#pragma once

#include "doc/simulation_clock.h"

namespace qw::test {

// A tick timer that never fires: the test calls the clock's OnTimer itself, so nothing moves
// between two of its checks however slow the machine is. It remembers the interval it runs at.
struct ManualTickTimer final : TickTimer {
  void Start(unsigned ms) override { interval = int(ms); }
  void Stop() override { interval = -1; }
  int interval = -1;
};

}  // namespace qw::test
