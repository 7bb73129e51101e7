#pragma once

#include <cstdint>

namespace qw {

// The system's millisecond tick counter. It wraps after about 49.7 days, as callers expect.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::uint32_t TickCount() const = 0;
};

// A clock that moves only when told to, for tests.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::uint32_t start = 0) : now_(start) {}
  std::uint32_t TickCount() const override { return now_; }
  void Advance(std::uint32_t ms) { now_ += ms; }
  void Set(std::uint32_t ms) { now_ = ms; }

 private:
  std::uint32_t now_;
};

}  // namespace qw

namespace qw {

// The process's monotonic clock in milliseconds.
class SteadyClock final : public Clock {
 public:
  std::uint32_t TickCount() const override;
};

}  // namespace qw
