// What a plane paints in a camera view: the shadows of the bodies on a floor, and its grid.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/camera_call.h"
#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "platform/draw_context.h"

namespace qw {

namespace {

constexpr float kCell = 512.0f;
constexpr int kHalfCells = 16;
constexpr float kOctagonScale = 51200.0f;
// Segment ends are kept this far in front of the eye, in units of the focus distance, so that
// what is projected stays finite; the margin keeps clipped ends off the eye plane itself.
constexpr float kNearFraction = 0.01f;
constexpr float kNearMargin = 1.1f;
// Projected segments are cut to a square a little inside the device range.
constexpr float kScreenLimit = 4000.0f;

// Cuts the part of the segment behind the near plane; false when nothing is left.
bool ClipToNear(Vec3& a, Vec3& b, float near) {
  if (a.z < near && b.z < near) return false;
  if (a.z < near) a = a + (b - a) * ((near - a.z) / (b.z - a.z));
  if (b.z < near) b = b + (a - b) * ((near - b.z) / (a.z - b.z));
  return true;
}

// Liang-Barsky against the square ±kScreenLimit; false when the segment misses it.
bool ClipToScreen(Vec2& a, Vec2& b) {
  float t0 = 0.0f, t1 = 1.0f;
  const float du = b.u - a.u, dv = b.v - a.v;
  const std::array<std::array<float, 2>, 4> edges{
      {{-du, a.u + kScreenLimit}, {du, kScreenLimit - a.u}, {-dv, a.v + kScreenLimit}, {dv, kScreenLimit - a.v}}};
  for (const auto& [p, q] : edges) {
    if (p == 0.0f) {
      if (q < 0.0f) return false;
      continue;
    }
    const float t = q / p;
    if (p < 0.0f) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const Vec2 start = a;
  a = {start.u + t0 * du, start.v + t0 * dv};
  b = {start.u + t1 * du, start.v + t1 * dv};
  return true;
}

void DrawSegment(DrawContext* dc, const CameraCall& call, const Vec3& p0, const Vec3& p1) {
  Vec3 a = ToCameraSpace(p0, call), b = ToCameraSpace(p1, call);
  if (!ClipToNear(a, b, kNearMargin * kNearFraction * call.focal)) return;
  Vec2 u = ProjectCameraSpace(a, call), v = ProjectCameraSpace(b, call);
  if (!ClipToScreen(u, v)) return;
  ClearCoordinateOverflow();
  const Point line[2] = {ToDevicePoint(u), ToDevicePoint(v)};
  if (!CoordinateOverflowed()) dc->Polyline(line);
}

}  // namespace

void CQWSimplePlane::Draw3D(DrawContext* dc, const CameraCall& call) {
  if (drawStyle && parent) return;  // the parent paints it
  if (axis == 1 && castsShadows) {
    // A floor outside any world has nothing to take shadows from.
    if (CQWObject* root = Root(); root != this) root->DrawShadow(dc, call, this);
  }
  if (drawGrid) DrawGrid3D(dc, call);
}

void CQWSimplePlane::DrawGrid3D(DrawContext* dc, const CameraCall& call) {
  const float level = Component(position(), axis);
  // Seen edge-on the plane is a line: no grid.
  if (Component(call.lookFrom, axis) - level == 0.0f) return;
  const PlanePair pair = PairComponents(axis);
  const float cu = std::floor(ComponentAt(call.lookFrom, pair.u) / kCell) * kCell;
  const float cv = std::floor(ComponentAt(call.lookFrom, pair.v) / kCell) * kCell;
  const auto at = [&](float du, float dv) {
    Vec3 p;
    SetComponentAt(p, axis, level);
    SetComponentAt(p, pair.u, cu + du);
    SetComponentAt(p, pair.v, cv + dv);
    return p;
  };
  static constexpr std::array<std::array<float, 2>, 8> kOctagon{
      {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}};
  for (std::size_t i = 0; i < kOctagon.size(); ++i) {
    const auto& [u0, v0] = kOctagon[i];
    const auto& [u1, v1] = kOctagon[(i + 1) % kOctagon.size()];
    DrawSegment(dc, call, at(u0 * kOctagonScale, v0 * kOctagonScale), at(u1 * kOctagonScale, v1 * kOctagonScale));
  }
  const float reach = kHalfCells * kCell;
  for (int i = -kHalfCells; i <= kHalfCells; ++i) {
    const float offset = float(i) * kCell;
    DrawSegment(dc, call, at(offset, -reach), at(offset, reach));
    DrawSegment(dc, call, at(-reach, offset), at(reach, offset));
  }
}

}  // namespace qw
