// What a plane paints in a camera view: the shadows of the bodies on a floor, and its grid.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/box3.h"
#include "core/camera_call.h"
#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "platform/draw_context.h"

namespace qw {

namespace {

constexpr float kCell = 512.0f;
constexpr int kHalfCells = 16;
// About this many cells span the radius of a grid's patch.
constexpr float kPatchCells = 8.0f;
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
  // The patch lies under what the camera sees of the world: round the middle of its bodies,
  // half again as far as they reach in the plane, in cells of 512 units halved or doubled
  // until about eight span its radius.
  Box3 bodies;
  const CQWObject* root = Root();
  if (root == this || const_cast<CQWObject*>(root)->GetBoundingBox(&bodies, false)->IsImproper()) {
    bodies = Box3::CubeAround(call.lookFrom, kCell * kHalfCells / 2.0f);
  }
  const float mu = (ComponentAt(bodies.min, pair.u) + ComponentAt(bodies.max, pair.u)) / 2.0f;
  const float mv = (ComponentAt(bodies.min, pair.v) + ComponentAt(bodies.max, pair.v)) / 2.0f;
  const float reach = 1.5f * std::max(ComponentAt(bodies.max, pair.u) - mu, ComponentAt(bodies.max, pair.v) - mv);
  if (!(reach > 0.0f) || !std::isfinite(reach)) return;
  float cell = kCell;
  while (reach / cell > 2.0f * kPatchCells && std::isfinite(cell * 2.0f)) cell *= 2.0f;
  while (reach / cell < kPatchCells / 2.0f && cell > 0.0f) cell /= 2.0f;
  if (!(cell > 0.0f)) return;
  const float cu = std::floor(mu / cell) * cell, cv = std::floor(mv / cell) * cell;
  const int cells = int(std::ceil(reach / cell));
  const auto at = [&](float du, float dv) {
    Vec3 p;
    SetComponentAt(p, axis, level);
    SetComponentAt(p, pair.u, cu + du);
    SetComponentAt(p, pair.v, cv + dv);
    return p;
  };
  // Each line in short pieces, the farther from the middle the nearer the background.
  const COLORREF ink = dc->GetPen().colour, paper = call.View().backgroundColour;
  const Pen old = dc->GetPen();
  const float piece = cell / 2.0f;
  const int pieces = 2 * cells * 2;
  for (int i = -cells; i <= cells; ++i) {
    const float offset = float(i) * cell;
    for (int k = 0; k < pieces; ++k) {
      const float from = -float(cells) * cell + float(k) * piece;
      const float middle = from + piece / 2.0f;
      for (const bool across : {false, true}) {
        const float du = across ? middle : offset, dv = across ? offset : middle;
        const float fade = (du * du + dv * dv) / (reach * reach);
        if (fade >= 1.0f) continue;
        dc->SelectPen({old.style, old.width, Blend(ink, paper, fade)});
        if (across) {
          DrawSegment(dc, call, at(from, offset), at(from + piece, offset));
        } else {
          DrawSegment(dc, call, at(offset, from), at(offset, from + piece));
        }
      }
    }
  }
  dc->SelectPen(old);
}

}  // namespace qw
