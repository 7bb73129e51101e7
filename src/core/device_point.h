#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/rect2.h"
#include "core/vec3.h"
#include "core/xform2.h"
#include "platform/context.h"
#include "platform/device_types.h"

namespace qw {

// Conversions to device points guarded by the process-wide coordinate-overflow flag:
// a drawing routine clears the flag, converts every point of a figure, and paints
// the figure only when the flag is still clear. Inline: painting converts every point of
// every body.
inline void ClearCoordinateOverflow() { GlobalContext().coordinateOverflow = false; }
inline bool CoordinateOverflowed() { return GlobalContext().coordinateOverflow; }

// The largest device coordinate a figure may have.
constexpr float kDeviceLimit = 4095.0f;

namespace device_point {

inline void CheckRange(bool& flag, float v) {
  if (!flag && (std::isnan(v) || v < -kDeviceLimit || v > kDeviceLimit)) flag = true;
}

// Truncation towards zero that stays defined for values an int cannot hold.
inline std::int32_t Truncate(float v) {
  if (std::isnan(v)) return 0;
  return std::int32_t(std::clamp(v, -2.0e9f, 2.0e9f));
}

}  // namespace device_point

// Sets the flag for a coordinate outside ±4095 or not a number (it stays set until
// cleared); rounds half away from zero.
inline Point ToDevicePoint(Vec2 p) {
  bool& flag = GlobalContext().coordinateOverflow;
  device_point::CheckRange(flag, p.u);
  device_point::CheckRange(flag, p.v);
  const auto round = [](float v) { return device_point::Truncate(v < 0.0f ? v - 0.5f : v + 0.5f); };
  return {round(p.u), round(p.v)};
}
// The same range test on all four values; edges truncated towards zero.
inline Rect ToDeviceRect(const Rect2& r) {
  bool& flag = GlobalContext().coordinateOverflow;
  for (float v : {r.lowU, r.highU, r.lowV, r.highV}) device_point::CheckRange(flag, v);
  using device_point::Truncate;
  return {Truncate(r.lowU), Truncate(r.lowV), Truncate(r.highU), Truncate(r.highV)};
}
// The bounding rectangle of the four mapped corners.
inline Rect2 MapRect(const Xform2& m, const Rect2& r) {
  float us[4] = {r.lowU, r.highU, r.lowU, r.highU};
  float vs[4] = {r.lowV, r.lowV, r.highV, r.highV};
  for (int i = 0; i < 4; ++i) m.Apply(us[i], vs[i]);
  return {*std::min_element(us, us + 4), *std::max_element(us, us + 4), *std::min_element(vs, vs + 4),
          *std::max_element(vs, vs + 4)};
}

}  // namespace qw
