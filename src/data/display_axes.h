#pragma once

#include "platform/device_types.h"

namespace qw {

class DrawContext;

// The axes of a histogram or a phase plot in a picture of the given size, with the selected
// pen: a vertical axis at x from y = 8 to the bottom and a horizontal axis at y from the left
// to 8 pixels short of the right edge, each ending in an arrow head.
void DrawDisplayAxes(DrawContext& dc, Size size, int x, int y);

}  // namespace qw
