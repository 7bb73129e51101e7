/*
 * Keeps a trace's samples in two parallel circular arrays, one of values and one of times. Append
 * moves head forward and overwrites what lies there, and the readers count places back from head
 * through IndexOf. The flags firstPass and wrapped tell an empty, a partly filled and a full ring
 * apart.
 */
#include "doc/trace_ring.h"

#include <algorithm>

namespace qw {

int TraceRing::Append(float value, double time) {
  if (values.empty()) {
    values.assign(std::size_t(capacity), 0.0f);
    times.assign(std::size_t(capacity), 0.0);
  }
  // The first pass through the end only brings head to 0; the second marks the ring full.
  if (++head >= capacity) {
    head = 0;
    if (!firstPass) wrapped = 1;
  }
  firstPass = 0;
  values[std::size_t(head)] = value;
  times[std::size_t(head)] = time;
  return head;
}

int TraceRing::IndexOf(int k) const {
  if (firstPass || k < 0) return -1;
  // With capacity 1024 and head at 5 in a full ring, k = 10 gives i = -5, which maps to index
  // 1019.
  const int i = head - k;
  if (i >= 0) return i;
  // A full ring holds capacity samples: k = capacity would alias the newest.
  if (wrapped && i > -capacity) return i + capacity;
  return -1;
}

float TraceRing::ValueAt(int k) const {
  const int i = IndexOf(k);
  return i < 0 ? 0.0f : values[std::size_t(i)];
}

double TraceRing::TimeAt(int k) const {
  const int i = IndexOf(k);
  return i < 0 ? 0.0 : times[std::size_t(i)];
}

std::optional<float> TraceRing::NewestAt(double time) const {
  // The match is exact, with no tolerance, so the caller must pass the very time given to Append.
  if (IsEmpty() || times[std::size_t(head)] != time) return std::nullopt;
  return values[std::size_t(head)];
}

int TraceRing::Count() const {
  if (firstPass) return 0;
  return wrapped ? capacity : head + 1;
}

int TraceRing::FindTime(double t, double* found) const {
  const int count = Count();
  if (count == 0) {
    if (found) *found = 0.0;
    return -1;
  }
  // The walk expects times that do not grow towards older samples. For times 1, 2, 3 and t = 2.5
  // it passes 3, stops at 2 and returns 1.
  int k = 0;
  while (k + 1 < count && TimeAt(k) > t) ++k;
  if (found) *found = TimeAt(k);
  return k;
}

void TraceRing::Clear() {
  // Head goes to the last slot so that the next Append lands on index 0; the storage is kept.
  head = capacity - 1;
  wrapped = 0;
  firstPass = 1;
  std::fill(values.begin(), values.end(), 0.0f);
  std::fill(times.begin(), times.end(), 0.0);
}

}  // namespace qw
