#pragma once

#include <memory>

#include "core/vec3.h"

namespace qw {

// The force arrows a body recorded in the current step. An origin of (0, 0, 0)
// stands for the body's own centre.
class ArrowList {
 public:
  static constexpr int kCapacity = 16;

  void Clear() { count_ = 0; }
  int Count() const { return count_; }
  // False, and the arrow is dropped, when the list is full.
  bool Append(const Vec3& vector, const Vec3& origin);
  // Reading walks the list with a cursor of its own, which changes nothing of the list.
  void RewindRead() const { read_ = 0; }
  // The next arrow; its origin replaces *origin only when it has one of its own.
  bool Next(Vec3& outVector, Vec3* inOutOrigin) const;

 private:
  struct Arrow {
    Vec3 vector;
    Vec3 origin;
  };
  // Made with the first arrow: most bodies never record one, and a world may hold millions.
  std::unique_ptr<Arrow[]> arrows_;
  int count_ = 0;
  mutable int read_ = 0;
};

}  // namespace qw
