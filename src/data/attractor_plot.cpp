/*
 * Draws one trace against another as a path with a ring at its newest point. Paint rebuilds the
 * whole picture from the recorded samples, while Refresh measures the current values and adds one
 * line to what is already there. The two share the last point and whether the ring is showing, so
 * each must leave both matching the pixels on the device.
 */
#include "data/attractor_plot.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/axis_scale.h"
#include "data/display_parts.h"
#include "doc/attractor_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

namespace {

constexpr int kMarkerRadius = 4;

// Takes fractions of the picture to pixels, with vertical 0 at the bottom: in a 200 by 100 picture
// (0.25, 0.75) lands at (50, 25).
Point PointOf(float horizontal, float vertical, Size size) {
  return {ToPixel(horizontal * float(size.cx)), ToPixel((1.0f - vertical) * float(size.cy))};
}

}  // namespace

// Works at point_, so the ring must be taken away before point_ moves. Xor with white inverts the
// pixels, and a second call at the same point restores them.
void AttractorPainter::ToggleMarker(DrawContext& dc) {
  const Point p = point_;
  ScopedPen pen(dc, {PenStyle::Solid, 1, 0xFFFFFF});
  ScopedBrush brush(dc, {BrushStyle::Null, 0});
  const RasterOp old = dc.SetRop2(RasterOp::Xor);
  // The extra 1 makes the box 9 pixels across, with p as its middle pixel.
  dc.Ellipse({p.x - kMarkerRadius, p.y - kMarkerRadius, p.x + kMarkerRadius + 1, p.y + kMarkerRadius + 1});
  dc.SetRop2(old);
  markerShown_ = !markerShown_;
}

void AttractorPainter::Paint(CQwellDoc& doc, DrawContext& dc, Size size) {
  dc.FillSolidRect({0, 0, size.cx, size.cy}, look.background);
  // The fill has wiped the old ring and path. Without these resets, the next Refresh would xor a
  // ring that is gone, leaving a stray one, and would join its line to an outdated point. They
  // also hold for the early returns below.
  hasPoint_ = false;
  markerShown_ = false;
  CAttractorDisplay* display = EntryAt(doc.attractorDisplays, index_);
  CParamTrace* h = display ? display->horizontalTrace : nullptr;
  CParamTrace* v = display ? display->verticalTrace : nullptr;
  // The axes cross where both traces are 0.
  const Point axes = PointOf(h ? h->ZeroLevel() : 0.0f, v ? v->ZeroLevel() : 0.0f, size);
  ScopedPen pen(dc, {PenStyle::Solid, 1, look.ink});
  DrawDisplayAxes(dc, size, axes.x, axes.y);
  if (!h || !v) return;
  {
    ScopedTextStyle text(dc, look.labelFont, look.ink);
    const std::string hName = NameWithUnit(h->name, h->UnitText(doc.distanceUnitIndex));
    const std::string vName = NameWithUnit(v->name, v->UnitText(doc.distanceUnitIndex));
    const Point hAt{axes.x + 32, axes.y + 2}, vAt{axes.x + 8, ToPixel(0.02f * float(size.cy))};
    // Both name boxes are measured before the numbers are drawn, so that the numbers can keep
    // clear of them; the names themselves follow.
    const Rect hBox = LabelBox(dc, size, hAt, hName), vBox = LabelBox(dc, size, vAt, vName);
    // The numbers run along the axes; the horizontal trace's below its axis, clear of the names.
    if (display->showHorizScale) DrawTraceNumbers(dc, size, *h, true, axes.y, {hBox, vBox});
    if (display->showVertScale) DrawTraceNumbers(dc, size, *v, false, axes.x, {hBox, vBox});
    DrawLabelInside(dc, size, hAt, hName);
    DrawLabelInside(dc, size, vAt, vName);
    // A trace that measures nothing has no path to draw.
    if (!h->HasValue() || !v->HasValue()) {
      const std::string none = "no value";
      const Size e = dc.GetTextExtent(none);
      dc.TextOut({(size.cx - e.cx) / 2, (size.cy - e.cy) / 2}, none);
      return;
    }
  }
  // The path since the run started, as far back as both histories reach: recorded samples
  // only, as painting measures nothing.
  const double start = doc.absoluteTime ? doc.startTime : 0.0;
  // The smaller index is the reach of the shorter history: with 120 and 80, both are read from 80.
  // A negative index from either means there is no path.
  const int back = std::min(h->samples.FindTime(start, nullptr), v->samples.FindTime(start, nullptr));
  if (back < 0) return;
  std::vector<Point> path;
  // Index 0 is the newest sample, so counting down puts the path in time order and its last point
  // is where the ring goes.
  for (int k = back; k >= 0; --k) {
    path.push_back(PointOf(h->Scale(h->samples.ValueAt(k)), v->Scale(v->samples.ValueAt(k)), size));
  }
  {
    ScopedPen line(dc, {PenStyle::Solid, 1, v->colour});
    dc.Polyline(path);
  }
  point_ = path.back();
  hasPoint_ = true;
  ToggleMarker(dc);
}

void AttractorPainter::Refresh(CQwellDoc& doc, DrawContext& dc, Size size) {
  CAttractorDisplay* display = EntryAt(doc.attractorDisplays, index_);
  if (!display || !display->horizontalTrace || !display->verticalTrace || doc.IsAtStart()) return;
  if (!display->horizontalTrace->HasValue() || !display->verticalTrace->HasValue()) return;
  const Point p = PointOf(display->horizontalTrace->ScaledValue(doc), display->verticalTrace->ScaledValue(doc), size);
  // The ring goes first, while point_ still holds its place and before the new line crosses its
  // pixels; otherwise the second xor would invert part of that line.
  if (markerShown_) ToggleMarker(dc);
  // Without an earlier point, this one only starts the path and gets the ring.
  if (hasPoint_) {
    ScopedPen line(dc, {PenStyle::Solid, 1, display->verticalTrace->colour});
    dc.Polyline(std::array{point_, p});
  }
  point_ = p;
  hasPoint_ = true;
  ToggleMarker(dc);
}

}  // namespace qw
