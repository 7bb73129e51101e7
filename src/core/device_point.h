#pragma once

#include "core/rect2.h"
#include "core/vec3.h"
#include "core/xform2.h"
#include "platform/device_types.h"

namespace qw {

// Conversions to device points guarded by the process-wide coordinate-overflow flag:
// a drawing routine clears the flag, converts every point of a figure, and paints
// the figure only when the flag is still clear.
void ClearCoordinateOverflow();
bool CoordinateOverflowed();

// The largest device coordinate a figure may have.
constexpr float kDeviceLimit = 4095.0f;

// Sets the flag for a coordinate outside ±4095 or not a number (it stays set until
// cleared); rounds half away from zero.
Point ToDevicePoint(Vec2 p);
// The same range test on all four values; edges truncated towards zero.
Rect ToDeviceRect(const Rect2& r);
// The bounding rectangle of the four mapped corners.
Rect2 MapRect(const Xform2& m, const Rect2& r);

}  // namespace qw
