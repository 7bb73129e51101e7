/*
 * Strokes each axis as a shaft and a separate three-point head with whatever pen the caller
 * selected; it does no clipping itself, so an x or y outside the picture still issues all four
 * polylines.
 */
#include "data/display_axes.h"

#include <array>

#include "platform/draw_context.h"

namespace qw {

void DrawDisplayAxes(DrawContext& dc, Size size, int x, int y) {
  constexpr int kHeadLength = 8;
  constexpr int kHeadHalfWidth = 5;
  const int top = kHeadLength;
  const int right = size.cx - kHeadLength;
  dc.Polyline(std::array{Point{x, size.cy}, Point{x, top}});
  dc.Polyline(std::array{Point{x - kHeadHalfWidth, top + kHeadLength}, Point{x, top},
                         Point{x + kHeadHalfWidth, top + kHeadLength}});
  dc.Polyline(std::array{Point{0, y}, Point{right, y}});
  dc.Polyline(std::array{Point{right - kHeadLength, y - kHeadHalfWidth}, Point{right, y},
                         Point{right - kHeadLength, y + kHeadHalfWidth}});
}

}  // namespace qw
