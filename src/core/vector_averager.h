#pragma once

#include "core/vec3.h"

namespace qw {

// Moving average of vector samples over a window of 1 to 16, feeding a chain of four
// slower two-sample stages whose last average is the long-term value (used for pressure).
class VectorAverager {
 public:
  static constexpr int kRingSize = 16;

  VectorAverager();

  // Window = integer part of 16·s, at least 1 and at most 16; restarts the main ring.
  void SetSmoothing(float s);
  // Zeroes the main ring and its average; the stages keep their values.
  void Reset();
  const Vec3& Average() const { return average_; }
  const Vec3& LongTermAverage() const { return stages_[kStages - 1].average; }
  int Window() const { return window_; }
  // With accumulate set the sample joins the latest stored one instead of starting a new one.
  // Inline, like AddFromSettings: every body adds a sample every step.
  const Vec3& Add(const Vec3& sample, bool accumulate) {
    if (window_ == 1) return AddToSingle(sample, accumulate);
    // Nothing stored yet to add to: start a sample instead of dividing by zero.
    if (accumulate && count_ == 0) accumulate = false;
    sum_ += sample;
    if (accumulate) {
      ring_[write_ == 0 ? window_ - 1 : write_ - 1] += sample;
    } else {
      if (count_ < window_) {
        ++count_;
      } else {
        sum_ -= ring_[write_];
      }
      ring_[write_] = sample;
      if (++write_ == window_) {
        write_ = 0;
        FeedStage(0, average_);
      }
    }
    average_ = sum_ / float(count_);
    return average_;
  }
  // Adopts the document's smoothing setting when it changed, then adds the sample,
  // accumulating while the document runs inner sub-steps.
  const Vec3& AddFromSettings(const Vec3& sample, float documentSmoothing, bool accumulate) {
    if (documentSmoothing != smoothing_) SetSmoothing(documentSmoothing);
    return Add(sample, accumulate);
  }

 private:
  static constexpr int kStages = 4;
  struct Stage {
    Vec3 average;
    Vec3 sum;
    Vec3 ring[2];
    int count = 0;
    int write = 0;
  };
  void FeedStage(int index, const Vec3& value);
  // Add with a window of one sample.
  const Vec3& AddToSingle(const Vec3& sample, bool accumulate);

  // What every sample reads and writes comes first, together, then the ring it goes into;
  // the stages take a sample only every few.
  float smoothing_ = 0.25f;
  int window_ = 4;
  int count_ = 0;
  int write_ = 0;
  Vec3 average_;
  Vec3 sum_;
  Vec3 ring_[kRingSize];
  Stage stages_[kStages];
};

}  // namespace qw
