#include "core/vector_averager.h"

namespace qw {

VectorAverager::VectorAverager() { SetSmoothing(smoothing_); }

void VectorAverager::SetSmoothing(float s) {
  smoothing_ = s;
  int n = s >= 1.0f ? kRingSize : s > 0.0f ? int(16.0f * s) : 0;
  window_ = n < 1 ? 1 : n;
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

const Vec3& VectorAverager::AddToSingle(const Vec3& sample, bool accumulate) {
  if (accumulate) {
    average_ += sample;
  } else {
    FeedStage(0, sample);
    average_ = sample;
  }
  return average_;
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
  s.average = s.sum / float(s.count);
}

}  // namespace qw
