#pragma once

#include <cstdint>

#include "core/vec3.h"

namespace qw {

// Moving average of vector samples over a window of 1 to 16, feeding a chain of four
// slower two-sample stages whose last average is the long-term value (used for pressure).
// It holds everything inline so that a compound can keep its members' averagers in one
// array, in the order the motion visits them.
class alignas(64) VectorAverager {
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
  // False while it is as made: such an averager need not be kept.
  bool Used() const { return used_; }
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
    std::int8_t count = 0;
    std::int8_t write = 0;
  };
  void FeedStage(int index, const Vec3& value);

  // What every sample reads and writes comes first, with the start of the ring: a window
  // of up to three samples stays in one cache line.
  float smoothing_ = 0.25f;
  std::int8_t window_ = 4;
  std::int8_t count_ = 0;
  std::int8_t write_ = 0;
  bool used_ = false;
  Vec3 average_;
  Vec3 sum_;
  Vec3 ring_[kRingSize];
  Stage stages_[kStages];
};

}  // namespace qw
