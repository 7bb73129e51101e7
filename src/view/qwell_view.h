#pragma once

#include "platform/colour.h"
#include "platform/draw_context.h"

namespace qw {

// A view of a document's world. So far only the display settings that objects read while
// they paint or size themselves; the current view is GlobalContext().currentView.
class CQwellView {
 public:
  // The axis a plane view looks along (0 side, 1 top, 2 front).
  int axis = 2;
  int showOrbits = 1;
  int showLabels = 0;
  int sqrtSizes = 0;
  float sizeScale = 1.0f;
  float sizeScale2 = 1.0f;
  COLORREF backgroundColour = 0xFFFFFF;
  Font textFont;

  // Text that stands out from the background: white on dark, black on light.
  COLORREF TextColour() const {
    const int sum = RedOf(backgroundColour) + GreenOf(backgroundColour) + BlueOf(backgroundColour);
    return sum < 383 ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
  }
};

}  // namespace qw
