#pragma once

#include "platform/clock.h"

namespace qw {

// The monotonic clock in milliseconds, cut to 32 bits so that it wraps as callers expect.
class QtClock final : public Clock {
 public:
  std::uint32_t TickCount() const override;
};

}  // namespace qw
