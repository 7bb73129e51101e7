/*
 * Draws axes and labels for the display painters, using the pen and text style the caller has
 * selected. Axes are drawn exactly where asked, while labels are pushed back into the picture.
 */
#include "data/display_parts.h"

#include <algorithm>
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

void DrawLabelInside(DrawContext& dc, Size size, Point topLeft, std::string_view text) {
  constexpr int kMargin = 2;
  const Size extent = dc.GetTextExtent(text);
  // The lower bound is applied last, so text wider than the picture starts at 2 and runs out on
  // the right. In a width of 100, a text 30 wide asked for at 90 lands at 68.
  const int x = std::max(kMargin, std::min(topLeft.x, size.cx - extent.cx - kMargin));
  const int y = std::max(kMargin, std::min(topLeft.y, size.cy - extent.cy - kMargin));
  dc.TextOut({x, y}, text);
}

}  // namespace qw
