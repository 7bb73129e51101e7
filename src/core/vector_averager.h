#pragma once

#include <memory>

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
  const Vec3& Average() const { return samples_ ? samples_->average : kNothing; }
  const Vec3& LongTermAverage() const { return samples_ ? samples_->stages[kStages - 1].average : kNothing; }
  int Window() const { return window_; }
  // With accumulate set the sample joins the latest stored one instead of starting a new one.
  const Vec3& Add(const Vec3& sample, bool accumulate);
  // Adopts the document's smoothing setting when it changed, then adds the sample,
  // accumulating while the document runs inner sub-steps.
  const Vec3& AddFromSettings(const Vec3& sample, float documentSmoothing, bool accumulate);

 private:
  static constexpr int kStages = 4;
  struct Stage {
    Vec3 average;
    Vec3 sum;
    Vec3 ring[2];
    int count = 0;
    int write = 0;
  };
  // Made with the first sample: most bodies never average a vector, and a world may hold
  // millions. Until then every average is zero, as it would be.
  struct Samples {
    Vec3 average;
    Vec3 sum;
    Vec3 ring[kRingSize];
    int count = 0;
    int write = 0;
    Stage stages[kStages];
  };
  static const Vec3 kNothing;
  void FeedStage(int index, const Vec3& value);

  std::unique_ptr<Samples> samples_;
  int window_ = 4;
  float smoothing_ = 0.25f;
};

}  // namespace qw
