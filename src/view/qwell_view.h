#pragma once

#include <vector>

#include "platform/colour.h"
#include "platform/draw_context.h"

namespace qw {

class CCamera;
class CQWObject;
class CQwellDoc;

// A view of a document's world: which plane or camera it shows and its display settings.
// Painting reads the current view through GlobalContext().currentView.
class CQwellView {
 public:
  // Takes the document's view defaults, as a new view does, and remembers the document.
  void InitFromDocument(const CQwellDoc& doc);
  // Derives the axis from the view index: front 2 (z), side 0 (x), top 1 (y); a camera's plane
  // axis when it shows a plane view, else 2.
  void UpdateAxis();
  // The camera of a view index of 3 or more (past the end of the list: the first camera); null
  // for the three plane views and for a document without cameras.
  CCamera* Camera() const;
  // Plane views are the three fixed ones and cameras set to show one.
  bool IsPlaneView() const;
  // The draw list (0 front, 1 side, 2 top) of a plane view along the view's axis.
  int PlaneListIndex() const;
  // The sign of a plane view's painter's order key: the front view counts along +z, the others
  // along the negative axis; a camera looking backwards turns it round.
  bool PlaneKeySign() const;
  // The view's camera looks backwards.
  bool LooksBackwards() const;
  // What a plane view centres on: the reference object of the three plane views, the target
  // of a camera; may be none.
  CQWObject* CentreTarget() const;
  // The plane-view zoom (or the camera's) times this view's own.
  float ZoomFactor() const;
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
  // The document shown; set by InitFromDocument.
  const CQwellDoc* document = nullptr;
};

}  // namespace qw
