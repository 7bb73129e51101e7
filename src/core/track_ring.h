#pragma once

#include <cassert>
#include <memory>

#include "core/vec3.h"

namespace qw {

// A ring of track points holding at most capacity − 1 points, oldest overwritten first.
// Points may be kept relative to a reference object (anything with GetPosition(Vec3*)),
// so that a track follows the object it was recorded around.
template <class Reference>
class TrackRingOf {
 public:
  TrackRingOf(int capacity, Reference* reference) { Create(capacity, reference); }

  void Create(int capacity, Reference* reference) {
    assert(capacity >= 1);
    capacity_ = capacity;
    points_ = std::make_unique<Vec3[]>(std::size_t(capacity));
    reference_ = reference;
    Clear();
  }
  void Clear() { count_ = write_ = read_ = 0; }
  int Capacity() const { return capacity_; }
  int Count() const { return count_; }
  Reference* GetReference() const { return reference_; }
  void SetReference(Reference* reference) { reference_ = reference; }

  void Push(const Vec3& p) {
    if (count_ < capacity_ - 1) ++count_;
    points_[std::size_t(write_)] = p;
    if (++write_ == capacity_) write_ = 0;
  }
  // Starts reading at the oldest stored point.
  void RewindRead() {
    read_ = write_ - count_;
    if (read_ < 0) read_ += capacity_;
  }
  bool Next(Vec3& out) {
    if (read_ == write_) return false;
    out = points_[std::size_t(read_)];
    if (++read_ == capacity_) read_ = 0;
    return true;
  }
  // Stores p, relative to the reference's current position when asked and there is one.
  void AddPoint(const Vec3& p, bool relative) { Push(relative && reference_ ? p - ReferencePosition() : p); }
  bool NextPoint(Vec3& out, bool relative) {
    if (!Next(out)) return false;
    if (relative && reference_) out += ReferencePosition();
    return true;
  }

 private:
  Vec3 ReferencePosition() const {
    Vec3 v;
    reference_->GetPosition(&v);
    return v;
  }

  int capacity_ = 0;
  std::unique_ptr<Vec3[]> points_;
  int count_ = 0;
  int write_ = 0;
  int read_ = 0;
  Reference* reference_ = nullptr;
};

}  // namespace qw
