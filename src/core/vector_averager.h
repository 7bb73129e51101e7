#pragma once

#include <cstdint>

#include "core/vec3.h"

namespace qw {

// Moving average of vector samples over a window of 1 to 16, feeding a chain of four
// slower two-sample stages whose last average is the long-term value (used for pressure).
// It works on state kept in two parts: the head, which every sample of a window of up to
// four reads and writes, and the tail, seldom touched. A compound keeps its members' heads in
// one array and their tails in another, so that a step reads the heads densely; a
// VectorAverager holds both parts of its own.
class AveragerRef {
 public:
  static constexpr int kRingSize = 16;
  static constexpr int kHeadSamples = 4;
  static constexpr int kStages = 4;
  struct Head {
    float smoothing = 0.25f;
    // 16 times the smoothing.
    std::int8_t window = 4;
    std::int8_t count = 0;
    std::int8_t write = 0;
    // False while it is as made: such an averager need not be kept.
    bool used = false;
    Vec3 average;
    Vec3 sum;
    Vec3 ring[kHeadSamples];
  };
  struct Stage {
    Vec3 average;
    Vec3 sum;
    Vec3 ring[2];
    std::int8_t count = 0;
    std::int8_t write = 0;
  };
  struct Tail {
    Vec3 ring[kRingSize - kHeadSamples];
    Stage stages[kStages];
  };

  AveragerRef(Head& head, Tail& tail) : head_(&head), tail_(&tail) {}

  // Window = integer part of 16·s, at least 1 and at most 16; restarts the main ring.
  void SetSmoothing(float s);
  // Zeroes the main ring and its average; the stages keep their values.
  void Reset();
  const Vec3& Average() const { return head_->average; }
  const Vec3& LongTermAverage() const { return LongTermOf(*tail_); }
  static const Vec3& LongTermOf(const Tail& tail) { return tail.stages[kStages - 1].average; }
  int Window() const { return head_->window; }
  bool Used() const { return head_->used; }
  // With accumulate set the sample joins the latest stored one instead of starting a new one.
  const Vec3& Add(const Vec3& sample, bool accumulate);
  // Adopts the document's smoothing setting when it changed, then adds the sample,
  // accumulating while the document runs inner sub-steps.
  const Vec3& AddFromSettings(const Vec3& sample, float documentSmoothing, bool accumulate);

 private:
  Vec3& Sample(int k) { return k < kHeadSamples ? head_->ring[k] : tail_->ring[k - kHeadSamples]; }
  void FeedStage(int index, const Vec3& value);

  Head* head_;
  Tail* tail_;
};

class VectorAverager {
 public:
  using Head = AveragerRef::Head;
  using Tail = AveragerRef::Tail;
  static constexpr int kRingSize = AveragerRef::kRingSize;

  VectorAverager() = default;
  VectorAverager(const Head& head, const Tail& tail) : head_(head), tail_(tail) {}

  AveragerRef Ref() { return {head_, tail_}; }
  const Head& HeadPart() const { return head_; }
  const Tail& TailPart() const { return tail_; }

  void SetSmoothing(float s) { Ref().SetSmoothing(s); }
  void Reset() { Ref().Reset(); }
  const Vec3& Average() const { return head_.average; }
  const Vec3& LongTermAverage() const { return AveragerRef::LongTermOf(tail_); }
  int Window() const { return head_.window; }
  bool Used() const { return head_.used; }
  const Vec3& Add(const Vec3& sample, bool accumulate) { return Ref().Add(sample, accumulate); }
  const Vec3& AddFromSettings(const Vec3& sample, float documentSmoothing, bool accumulate) {
    return Ref().AddFromSettings(sample, documentSmoothing, accumulate);
  }

 private:
  Head head_;
  Tail tail_;
};

}  // namespace qw
