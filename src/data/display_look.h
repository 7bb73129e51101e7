#pragma once

#include "core/view_parameters.h"
#include "platform/colour.h"
#include "platform/device_types.h"
#include "platform/draw_context.h"

namespace qw {

// The colours a data display paints with, and the font of its labels. A bar's own window is
// light grey with white bars; a web page that shows the display chooses its own colours.
struct DisplayLook {
  COLORREF background = Rgb(192, 192, 192);
  COLORREF fill = 0xFFFFFF;
  COLORREF ink = 0x000000;
  Font labelFont{"DejaVu Sans", 11, false};
  // What the drawing context does beyond the figures: a projector's wide lines and large text.
  DrawStyle drawing;
};

// The look of a bar's own window in the program's picture style: light grey with white bars, or
// on a projector white (or black) with strong blue (or yellow) bars, and the style's drawing.
DisplayLook BarLook(const PictureStyle& style);

// A drawing coordinate from a computed one: truncated towards zero, kept far inside the
// range of int, and 0 for a value that is not a number. Coordinates are computed in float,
// as all geometry is.
int ToPixel(float v);

}  // namespace qw
