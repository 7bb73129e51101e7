#pragma once

namespace qw {

// Moving average of the last `window` (1 to 16) values.
class ScalarAverager {
 public:
  static constexpr int kRingSize = 16;

  // Clamped to 1..16; restarts the average.
  void SetWindow(int window);
  int Window() const { return window_; }
  float Average() const { return average_; }
  float Add(float x);

 private:
  float average_ = 0.0f;
  float sum_ = 0.0f;
  float ring_[kRingSize] = {};
  int window_ = kRingSize;
  int count_ = 0;
  int write_ = 0;
};

}  // namespace qw
