/*
 * Draws arrowed axes, labels kept inside the picture, and the numbers along an axis.
 * DrawTraceNumbers chooses the values for a trace's range and passes DrawAxisNumbers a function
 * that turns a value into a pixel; that one draws the ticks and decides which numbers fit. The
 * caller selects the pen and text style beforehand, as nothing here sets them.
 */
#include "data/display_parts.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/axis_scale.h"
#include "data/display_look.h"
#include "doc/param_trace.h"
#include "platform/draw_context.h"

namespace qw {

namespace {

bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so boxes that merely share an edge do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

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

Rect LabelBox(const DrawContext& dc, Size size, Point topLeft, std::string_view text) {
  constexpr int kMargin = 2;
  const Size extent = dc.GetTextExtent(text);
  // In a picture 100 wide, a text of 30 wanted at 90 moves to 68. The margin is applied last, so a
  // text too wide for the picture keeps its beginning and runs over the right edge.
  const int x = std::max(kMargin, std::min(topLeft.x, size.cx - extent.cx - kMargin));
  const int y = std::max(kMargin, std::min(topLeft.y, size.cy - extent.cy - kMargin));
  return {x, y, x + extent.cx, y + extent.cy};
}

void DrawLabelInside(DrawContext& dc, Size size, Point topLeft, std::string_view text) {
  const Rect box = LabelBox(dc, size, topLeft, text);
  dc.TextOut({box.left, box.top}, text);
}

void DrawAxisNumbers(DrawContext& dc, Size size, const AxisScale& scale, const std::function<int(double)>& place,
                     bool horizontal, int at, std::initializer_list<Rect> avoid) {
  // The arrow heads take the last pixels of each axis.
  constexpr int kTick = 3;
  constexpr int kHead = 10;
  int widest = 0;
  for (const double v : scale.values) widest = std::max(widest, dc.GetTextExtent(scale.Text(v)).cx);
  // The widest number decides for the whole axis, so that the numbers do not change sides from one
  // tick to the next.
  const bool leftOfAxis = at - kTick - 2 - widest >= 0;
  std::vector<Rect> written;
  for (const double v : scale.values) {
    const int p = place(v);
    const std::string text = scale.Text(v);
    const Size e = dc.GetTextExtent(text);
    Rect box;
    if (horizontal) {
      if (p < 0 || p > size.cx - kHead) continue;
      // Below the axis, or above it when it runs along the bottom; at an edge, moved inside.
      const int top = at + kTick + 1 + e.cy <= size.cy ? at + kTick + 1 : at - kTick - 1 - e.cy;
      // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow,
      // when a number is wider than the picture.
      const int left = std::clamp(p - e.cx / 2, 0, std::max(0, size.cx - e.cx));
      box = {left, top, left + e.cx, top + e.cy};
    } else {
      if (p < kHead || p > size.cy) continue;
      const int left = leftOfAxis ? at - kTick - 2 - e.cx : at + kTick + 2;
      box = {left, p - e.cy / 2, left + e.cx, p - e.cy / 2 + e.cy};
    }
    // The tick comes before the tests below, so a value whose number is left out still has its
    // tick.
    if (horizontal) {
      dc.Polyline(std::array{Point{p, at - kTick}, Point{p, at + kTick}});
    } else {
      dc.Polyline(std::array{Point{at - kTick, p}, Point{at + kTick, p}});
    }
    const bool inside = box.left >= 0 && box.top >= 0 && box.right <= size.cx && box.bottom <= size.cy;
    const auto covers = [&box](const Rect& r) { return Overlap(box, r); };
    if (!inside || std::any_of(avoid.begin(), avoid.end(), covers) ||
        std::any_of(written.begin(), written.end(), covers)) {
      continue;
    }
    dc.TextOut({box.left, box.top}, text);
    // Later numbers give way to those already written, so the order of the scale's values decides
    // which of two crowded numbers stays.
    written.push_back(box);
  }
}

void DrawTraceNumbers(DrawContext& dc, Size size, const CParamTrace& trace, bool horizontal, int at,
                      std::initializer_list<Rect> avoid) {
  if (trace.reciprocal || trace.max == trace.min) return;
  const double a = trace.Unscale(0.0f), b = trace.Unscale(1.0f);
  const int length = horizontal ? size.cx : size.cy;
  // A horizontal axis 210 pixels long asks for at most 6 numbers.
  const int most = std::clamp(length / (horizontal ? 35 : 30), 2, 8);
  const AxisScale scale = MakeAxisScale(std::min(a, b), std::max(a, b), most);
  const auto place = [&](double v) {
    const float s = trace.Scale(float(v));
    // Pixels count downwards, so the vertical axis is turned over: a scaled 0.25 in a height of
    // 200 lies at 150.
    return horizontal ? ToPixel(s * float(size.cx)) : ToPixel((1.0f - s) * float(size.cy));
  };
  DrawAxisNumbers(dc, size, scale, place, horizontal, at, avoid);
  // Numbers in a power of ten name it beside the axis's far end.
  if (scale.exponent == 0) return;
  const std::string power = scale.Unit("");
  const Size e = dc.GetTextExtent(power);
  if (horizontal) {
    // The numbers begin at + 4, so the power goes one text line lower, unless the bottom edge
    // holds it up.
    dc.TextOut({size.cx - e.cx - 2, std::min(at + 4 + e.cy, size.cy - e.cy)}, power);
  } else {
    dc.TextOut({std::min(at + 4, size.cx - e.cx), 10}, power);
  }
}

}  // namespace qw
