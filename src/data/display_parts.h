#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "platform/device_types.h"

namespace qw {

class CParamTrace;
class DrawContext;
struct AxisScale;

// Pieces of drawing the displays share.

// The axes of a histogram or a phase plot in a picture of the given size, with the selected
// pen: a vertical axis at x from y = 8 to the bottom and a horizontal axis at y from the left
// to 8 pixels short of the right edge, each ending in an arrow head.
void DrawDisplayAxes(DrawContext& dc, Size size, int x, int y);

// Writes a label with the selected text style at a place that follows the axes, moved just
// enough to stay wholly inside the picture: an axis may lie outside it.
void DrawLabelInside(DrawContext& dc, Size size, Point topLeft, std::string_view text);
// The box such a label takes.
Rect LabelBox(const DrawContext& dc, Size size, Point topLeft, std::string_view text);

// The numbers of an axis with the selected pen and text style: a horizontal axis at height
// `at`, each number written below its tick at x = place(value); a vertical axis at x = `at`,
// each beside its tick at y = place(value), left of the axis where there is room. Numbers that
// would leave the picture or cover one of the boxes to avoid are left out.
void DrawAxisNumbers(DrawContext& dc, Size size, const AxisScale& scale, const std::function<int(double)>& place,
                     bool horizontal, int at, std::initializer_list<Rect> avoid);
// The numbers of a trace's display range on such an axis: a horizontal one runs from its
// minimum at the left edge to its maximum at the right, a vertical one from the bottom to the
// top. A reciprocal trace, whose values do not lie evenly, has none.
void DrawTraceNumbers(DrawContext& dc, Size size, const CParamTrace& trace, bool horizontal, int at,
                      std::initializer_list<Rect> avoid);

}  // namespace qw
