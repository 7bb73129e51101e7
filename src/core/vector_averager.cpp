#include "core/vector_averager.h"

namespace qw {

namespace {

std::int8_t WindowOf(float s) {
  const int n = s >= 1.0f ? VectorAverager::kRingSize : s > 0.0f ? int(16.0f * s) : 0;
  return std::int8_t(n < 1 ? 1 : n);
}

// sum / count. Over a count that is a power of two (every full window of 1, 2, 4, 8 or 16, and
// every stage) the product with the reciprocal is the same correctly rounded value, and a
// product costs a fraction of a quotient.
Vec3 MeanOf(const Vec3& sum, int count) {
  if ((count & (count - 1)) == 0) return sum * (1.0f / float(count));
  return sum / float(count);
}

}  // namespace

VectorAverager::VectorAverager() : window_(WindowOf(smoothing_)) {}

void VectorAverager::SetSmoothing(float s) {
  used_ = true;
  smoothing_ = s;
  window_ = WindowOf(s);
  count_ = 0;
  write_ = 0;
  sum_.Clear();
}

void VectorAverager::Reset() {
  average_.Clear();
  sum_.Clear();
  for (Vec3& v : ring_) v.Clear();
  count_ = 0;
  write_ = 0;
}

const Vec3& VectorAverager::Add(const Vec3& sample, bool accumulate) {
  used_ = true;
  if (window_ == 1) {
    if (accumulate) {
      average_ += sample;
    } else {
      FeedStage(0, sample);
      average_ = sample;
    }
    return average_;
  }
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
  average_ = MeanOf(sum_, count_);
  return average_;
}

const Vec3& VectorAverager::AddFromSettings(const Vec3& sample, float documentSmoothing, bool accumulate) {
  if (documentSmoothing != smoothing_) SetSmoothing(documentSmoothing);
  return Add(sample, accumulate);
}

void VectorAverager::FeedStage(int index, const Vec3& value) {
  Stage& s = stages_[index];
  s.sum += value;
  if (s.count < 2) {
    ++s.count;
  } else {
    s.sum -= s.ring[s.write];
  }
  s.ring[s.write] = value;
  if (++s.write == 2) {
    s.write = 0;
    if (index + 1 < kStages) FeedStage(index + 1, s.average);
  }
  s.average = MeanOf(s.sum, s.count);
}

}  // namespace qw
