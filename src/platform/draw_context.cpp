/*
 * Holds the logical-to-device mapping and the drawing selections that back ends read. Both mapping
 * directions share the same origins and extents, and the clip queries use them to go between
 * logical coordinates and the clip, which is kept in device pixels. The map mode has to be set
 * before the extents, since text mode ignores them and resets them to 1.
 */
#include "platform/draw_context.h"

#include <cmath>
#include <utility>

namespace qw {

namespace {

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int32_t Round(double v) { return std::int32_t(std::lround(v)); }

}  // namespace

void DrawContext::SetMapMode(MapMode mode) {
  mapMode_ = mode;
  if (mode == MapMode::Text) {
    windowExt_ = {1, 1};
    viewportExt_ = {1, 1};
  }
}

bool DrawContext::SetWindowExt(Size ext) {
  if (ext.cx == 0 || ext.cy == 0) return false;
  // In text mode the extent is dropped, yet the call still returns true.
  if (mapMode_ == MapMode::Anisotropic) windowExt_ = ext;
  return true;
}

bool DrawContext::SetViewportExt(Size ext) {
  if (ext.cx == 0 || ext.cy == 0) return false;
  if (mapMode_ == MapMode::Anisotropic) viewportExt_ = ext;
  return true;
}

Point DrawContext::LPtoDP(Point p) const {
  if (mapMode_ == MapMode::Text) return {p.x - windowOrg_.x + viewportOrg_.x, p.y - windowOrg_.y + viewportOrg_.y};
  // The product is taken in double so it cannot overflow 32 bits. With window extent 100, viewport
  // extent -50 and zero origins, 30 maps to -15.
  return {Round(double(p.x - windowOrg_.x) * viewportExt_.cx / windowExt_.cx) + viewportOrg_.x,
          Round(double(p.y - windowOrg_.y) * viewportExt_.cy / windowExt_.cy) + viewportOrg_.y};
}

Point DrawContext::DPtoLP(Point p) const {
  if (mapMode_ == MapMode::Text) return {p.x - viewportOrg_.x + windowOrg_.x, p.y - viewportOrg_.y + windowOrg_.y};
  return {Round(double(p.x - viewportOrg_.x) * windowExt_.cx / viewportExt_.cx) + windowOrg_.x,
          Round(double(p.y - viewportOrg_.y) * windowExt_.cy / viewportExt_.cy) + windowOrg_.y};
}

Rect DrawContext::LPtoDP(const Rect& r) const {
  // Corners are mapped as given, so extents of opposite sign leave top and bottom swapped.
  const Point a = LPtoDP(Point{r.left, r.top});
  const Point b = LPtoDP(Point{r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}

Rect DrawContext::DPtoLP(const Rect& r) const {
  const Point a = DPtoLP(Point{r.left, r.top});
  const Point b = DPtoLP(Point{r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}

Pen DrawContext::SelectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush DrawContext::SelectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Font DrawContext::SelectFont(const Font& font) { return std::exchange(font_, font); }
RasterOp DrawContext::SetRop2(RasterOp op) { return std::exchange(rop_, op); }
COLORREF DrawContext::SetTextColour(COLORREF colour) { return std::exchange(textColour_, colour); }
COLORREF DrawContext::SetBkColour(COLORREF colour) { return std::exchange(bkColour_, colour); }
BackgroundMode DrawContext::SetBkMode(BackgroundMode mode) { return std::exchange(bkMode_, mode); }

void DrawContext::LineTo(Point p) {
  const Point line[2] = {current_, p};
  Polyline(line);
  current_ = p;
}

Rect DrawContext::GetClipBox() const { return DPtoLP(deviceClip_); }

bool DrawContext::RectVisible(const Rect& logical) const {
  Rect device = LPtoDP(logical).Normalized();
  // A degenerate rectangle still marks a pixel: text anchors are such points.
  if (device.right == device.left) device.right += 1;
  if (device.bottom == device.top) device.bottom += 1;
  // Right and bottom edges are exclusive: a point at x = 100 becomes 100 to 101 and misses a clip
  // of 0 to 100.
  return !device.Intersected(deviceClip_).IsEmpty();
}

}  // namespace qw
