#pragma once

#include <optional>
#include <vector>

namespace qw {

// The recent history of a trace: the newest samples with their simulated times. The
// storage is taken at the first sample, so a trace that never records costs nothing.
struct TraceRing {
  static constexpr int kCapacity = 1024;

  // Stores a sample after the newest; the oldest goes once the ring is full. Returns its index.
  int Append(float value, double time);
  // The sample k places before the newest (0 the newest); 0 where there is none.
  float ValueAt(int k) const;
  double TimeAt(int k) const;
  // The newest sample, when it was taken at exactly this time.
  std::optional<float> NewestAt(double time) const;
  // How many samples back the newest sample not later than t lies, stopping at the oldest;
  // found receives that sample's time. -1 on an empty ring.
  int FindTime(double t, double* found) const;
  // Forgets every sample.
  void Clear();
  // The number of samples held.
  int Count() const;
  bool IsEmpty() const { return firstPass != 0; }

  std::vector<float> values;
  std::vector<double> times;
  int capacity = kCapacity;
  int head = kCapacity - 1;
  int wrapped = 0;
  int firstPass = 1;

 private:
  // The storage index k places before the newest, or -1.
  int IndexOf(int k) const;
};

}  // namespace qw
