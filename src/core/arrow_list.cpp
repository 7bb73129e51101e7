/*
 * Stores arrows in an array allocated at the first append and reads them through a cursor that
 * Clear leaves alone, so RewindRead must precede each fresh reading.
 */
#include "core/arrow_list.h"

namespace qw {

bool ArrowList::Append(const Vec3& vector, const Vec3& origin) {
  if (count_ >= kCapacity) return false;
  if (!arrows_) arrows_ = std::make_unique<Arrow[]>(kCapacity);
  arrows_[count_++] = {vector, origin};
  return true;
}

bool ArrowList::Next(Vec3& outVector, Vec3* inOutOrigin) const {
  if (read_ >= count_) return false;
  const Arrow& a = arrows_[read_++];
  outVector = a.vector;
  if (inOutOrigin && a.origin != Vec3{}) *inOutOrigin = a.origin;
  return true;
}

}  // namespace qw
