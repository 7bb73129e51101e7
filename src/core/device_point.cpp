/*
 * Turns mapped float coordinates into whole device coordinates and records in one process-wide
 * flag whether any lay out of range. The conversions only set the flag, so it must be cleared
 * before a figure and read after its last point.
 */
#include "core/device_point.h"

#include <algorithm>
#include <cmath>

#include "platform/context.h"

namespace qw {

namespace {

void CheckRange(float v) {
  bool& flag = GlobalContext().coordinateOverflow;
  if (!flag && (std::isnan(v) || v < -kDeviceLimit || v > kDeviceLimit)) flag = true;
}

// Truncation towards zero that stays defined for values an int cannot hold.
std::int32_t Truncate(float v) {
  // std::clamp would pass a NaN through to the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  return std::int32_t(std::clamp(v, -2.0e9f, 2.0e9f));
}

}  // namespace

void ClearCoordinateOverflow() { GlobalContext().coordinateOverflow = false; }

bool CoordinateOverflowed() { return GlobalContext().coordinateOverflow; }

Point ToDevicePoint(Vec2 p) {
  CheckRange(p.u);
  CheckRange(p.v);
  const auto round = [](float v) { return Truncate(v < 0.0f ? v - 0.5f : v + 0.5f); };
  return {round(p.u), round(p.v)};
}

Rect ToDeviceRect(const Rect2& r) {
  CheckRange(r.lowU);
  CheckRange(r.highU);
  CheckRange(r.lowV);
  CheckRange(r.highV);
  return {Truncate(r.lowU), Truncate(r.lowV), Truncate(r.highU), Truncate(r.highV)};
}

Rect2 MapRect(const Xform2& m, const Rect2& r) {
  float us[4] = {r.lowU, r.highU, r.lowU, r.highU};
  float vs[4] = {r.lowV, r.lowV, r.highV, r.highV};
  for (int i = 0; i < 4; ++i) m.Apply(us[i], vs[i]);
  // A mapping that flips an axis swaps low and high, so each edge is searched for anew.
  return {*std::min_element(us, us + 4), *std::max_element(us, us + 4), *std::min_element(vs, vs + 4),
          *std::max_element(vs, vs + 4)};
}

}  // namespace qw
