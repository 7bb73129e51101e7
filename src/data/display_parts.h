#pragma once

#include <string_view>

#include "platform/device_types.h"

namespace qw {

class DrawContext;

// Pieces of drawing the displays share.

// The axes of a histogram or a phase plot in a picture of the given size, with the selected
// pen: a vertical axis at x from y = 8 to the bottom and a horizontal axis at y from the left
// to 8 pixels short of the right edge, each ending in an arrow head.
void DrawDisplayAxes(DrawContext& dc, Size size, int x, int y);

// Writes a label with the selected text style at a place that follows the axes, moved just
// enough to stay wholly inside the picture: an axis may lie outside it.
void DrawLabelInside(DrawContext& dc, Size size, Point topLeft, std::string_view text);

}  // namespace qw
