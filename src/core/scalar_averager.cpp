/*
 * Averages recent values through a ring and a running sum, without re-adding the window.
 */
#include "core/scalar_averager.h"

#include <algorithm>

namespace qw {

void ScalarAverager::SetWindow(int window) {
  *this = ScalarAverager{};
  window_ = std::clamp(window, 1, kRingSize);
}

float ScalarAverager::Add(float x) {
  if (window_ == 1) {
    average_ = x;
    return average_;
  }
  sum_ += x;
  if (count_ < window_) {
    ++count_;
  } else {
    // Once the ring is full, write_ stands on the oldest value.
    sum_ -= ring_[write_];
  }
  ring_[write_] = x;
  write_ = (write_ + 1) % window_;
  average_ = sum_ / float(count_);
  return average_;
}

}  // namespace qw
