#include "core/vector_averager.h"

namespace qw {

namespace {

std::int8_t WindowOf(float s) {
  const int n = s >= 1.0f ? AveragerRef::kRingSize : s > 0.0f ? int(16.0f * s) : 0;
  return std::int8_t(n < 1 ? 1 : n);
}

// sum / count. Over a count that is a power of two (every full window of 1, 2, 4, 8 or 16, and
// every stage) the product with the reciprocal is the same correctly rounded value, and a
// product costs a fraction of a quotient.
inline Vec3 MeanOf(const Vec3& sum, int count) {
  if ((count & (count - 1)) == 0) return sum * (1.0f / float(count));
  return sum / float(count);
}

}  // namespace

void AveragerRef::SetSmoothing(float s) {
  Head& h = *head_;
  h.used = true;
  h.smoothing = s;
  h.window = WindowOf(s);
  h.count = 0;
  h.write = 0;
  h.sum.Clear();
}

void AveragerRef::Reset() {
  Head& h = *head_;
  h.average.Clear();
  h.sum.Clear();
  for (Vec3& v : h.ring) v.Clear();
  for (Vec3& v : tail_->ring) v.Clear();
  h.count = 0;
  h.write = 0;
}

const Vec3& AveragerRef::Add(const Vec3& sample, bool accumulate) {
  Head& h = *head_;
  h.used = true;
  if (h.window == 1) {
    if (accumulate) {
      h.average += sample;
    } else {
      FeedStage(0, sample);
      h.average = sample;
    }
    return h.average;
  }
  // Nothing stored yet to add to: start a sample instead of dividing by zero.
  if (accumulate && h.count == 0) accumulate = false;
  h.sum += sample;
  if (accumulate) {
    Sample(h.write == 0 ? h.window - 1 : h.write - 1) += sample;
  } else {
    if (h.count < h.window) {
      ++h.count;
    } else {
      h.sum -= Sample(h.write);
    }
    Sample(h.write) = sample;
    if (++h.write == h.window) {
      h.write = 0;
      FeedStage(0, h.average);
    }
  }
  h.average = MeanOf(h.sum, h.count);
  return h.average;
}

const Vec3& AveragerRef::AddFromSettings(const Vec3& sample, float documentSmoothing, bool accumulate) {
  if (documentSmoothing != head_->smoothing) SetSmoothing(documentSmoothing);
  return Add(sample, accumulate);
}

void AveragerRef::FeedStage(int index, const Vec3& value) {
  Stage& s = tail_->stages[index];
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
