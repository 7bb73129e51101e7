#include "core/vector_averager.h"

namespace qw {

const Vec3 VectorAverager::kNothing{};

VectorAverager::VectorAverager() { SetSmoothing(smoothing_); }

void VectorAverager::SetSmoothing(float s) {
  smoothing_ = s;
  int n = s >= 1.0f ? kRingSize : s > 0.0f ? int(16.0f * s) : 0;
  window_ = n < 1 ? 1 : n;
  if (!samples_) return;
  samples_->count = 0;
  samples_->write = 0;
  samples_->sum.Clear();
}

void VectorAverager::Reset() {
  if (!samples_) return;
  Samples& m = *samples_;
  m.average.Clear();
  m.sum.Clear();
  for (Vec3& v : m.ring) v.Clear();
  m.count = 0;
  m.write = 0;
}

const Vec3& VectorAverager::Add(const Vec3& sample, bool accumulate) {
  if (!samples_) samples_ = std::make_unique<Samples>();
  Samples& m = *samples_;
  if (window_ == 1) {
    if (accumulate) {
      m.average += sample;
    } else {
      FeedStage(0, sample);
      m.average = sample;
    }
    return m.average;
  }
  // Nothing stored yet to add to: start a sample instead of dividing by zero.
  if (accumulate && m.count == 0) accumulate = false;
  m.sum += sample;
  if (accumulate) {
    m.ring[m.write == 0 ? window_ - 1 : m.write - 1] += sample;
  } else {
    if (m.count < window_) {
      ++m.count;
    } else {
      m.sum -= m.ring[m.write];
    }
    m.ring[m.write] = sample;
    if (++m.write == window_) {
      m.write = 0;
      FeedStage(0, m.average);
    }
  }
  m.average = m.sum / float(m.count);
  return m.average;
}

const Vec3& VectorAverager::AddFromSettings(const Vec3& sample, float documentSmoothing, bool accumulate) {
  if (documentSmoothing != smoothing_) SetSmoothing(documentSmoothing);
  return Add(sample, accumulate);
}

void VectorAverager::FeedStage(int index, const Vec3& value) {
  Stage& s = samples_->stages[index];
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
