#pragma once

#include <vector>

#include "platform/colour.h"
#include "platform/draw_context.h"

namespace qw {

class CQwellDoc;

// A view of a document's world: which plane or camera it shows and its display settings.
// Painting reads the current view through GlobalContext().currentView.
class CQwellView {
 public:
  // Takes the document's view defaults, as a new view does.
  void InitFromDocument(const CQwellDoc& doc);
  // Derives the axis from the view index: front 2 (z), side 0 (x), top 1 (y); cameras look along z.
  void UpdateAxis();
  bool IsPlaneView() const { return viewIndex < 3; }
  // White on dark backgrounds, black on light ones.
  COLORREF TextColour() const {
    const int sum = RedOf(backgroundColour) + GreenOf(backgroundColour) + BlueOf(backgroundColour);
    return sum < 383 ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
  }

  // Objects ask for device rectangles to be repainted; the incremental draw gathers them.
  void Invalidate(const Rect& device) { invalidRects.push_back(device); }

  int viewIndex = 0;
  int axis = 2;
  int editEnabled = 1;
  float arrowLimit = 1000.0f;
  float arrowLimitBase = 1000.0f;
  float arrowCompression = 0.25f;
  float vectorScale = 1.0f;
  int showOrbits = 1;
  int showLabels = 0;
  int sqrtSizes = 0;
  float sizeScale = 1.0f;
  float sizeScale2 = 1.0f;
  int fitHeight = 0;
  int referenceExtent = 0;
  float viewZoom = 1.0f;
  int planetSwitches[4] = {1, 1, 1, 1};
  COLORREF backgroundColour = 0xFFFFFF;
  int eraseMoving = 1;
  Font textFont;
  std::vector<Rect> invalidRects;
};

}  // namespace qw
