#pragma once

#include <vector>

#include "core/vec3.h"
#include "platform/device_types.h"

namespace qw {

// The device points of one figure of a globe, never more than 8192 and thinned to at most
// 2048 before each drawing call.
class PlanetPointBuffer {
 public:
  static constexpr std::size_t kCapacity = 8192;
  static constexpr std::size_t kDrawLimit = 2048;

  // Stores the point unless it repeats the last one; a full buffer keeps every second point.
  void Append(Point p);
  void Halve();
  // With r = count / 2048 + 1, keeps the points 0, r, 2r, ... of a buffer of 2048 points or more.
  void Thin();
  // Closes a filled outline along the rim of a globe of the given radius, from the offset
  // where it went behind (previous) to where it came back (current); offsets from centre.
  void LimbArc(Vec2 centre, Vec2 current, Vec2 previous, float radius);

  void Clear() { points_.clear(); }
  bool Empty() const { return points_.empty(); }
  std::size_t Count() const { return points_.size(); }
  const std::vector<Point>& Points() const { return points_; }

 private:
  std::vector<Point> points_;
};

}  // namespace qw
