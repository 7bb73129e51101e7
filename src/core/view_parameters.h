#pragma once

#include <cmath>
#include <vector>

#include "core/xform2.h"
#include "platform/colour.h"
#include "platform/device_types.h"
#include "platform/draw_context.h"

namespace qw {

class LabelBoard;

// How the program draws its pictures, a setting of the program and not of a document: smooth
// lines, and for a classroom projector lines at least 3 pixels wide and text at least 18 pixels
// high, on white or on black, with colours that stand out against it.
struct PictureStyle {
  static constexpr int kProjectorLine = 3;
  static constexpr int kProjectorText = 18;
  bool projector = false;
  // The projector's background is black, not white.
  bool dark = false;
  bool antialias = false;

  // The background a picture of its own background takes.
  COLORREF Background(COLORREF own) const { return projector ? (dark ? 0x000000u : 0xFFFFFFu) : own; }
  // What the drawing context does for a picture on that background.
  DrawStyle Drawing(COLORREF background) const {
    if (!projector) return {.antialias = antialias};
    return {kProjectorLine, kProjectorText, true, true, background};
  }
  friend bool operator==(const PictureStyle&, const PictureStyle&) = default;
};

// What a view tells the objects it paints: the axis of its plane, the sizes and arrow limits
// it shows them with, its labels and colours. Painting, picking and redraw regions read it;
// physics never does.
struct ViewParameters {
  // 0 side view (x), 1 top view (y), 2 front view (z).
  int axis = 2;
  // Vector arrows longer than the limit grow only logarithmically. The limit is the base in
  // the units of a plane (so times the scale of a plane mapping), in a camera view the base.
  float arrowLimitBase = 1000.0f;
  float arrowCompression = 0.25f;
  float vectorScale = 1.0f;
  int showOrbits = 1;
  int showLabels = 0;
  // Display radii of bodies with a display-size mode: square-rooted, then scaled.
  int sqrtSizes = 0;
  float sizeScale = 1.0f;
  float sizeScale2 = 1.0f;
  // How planets paint: 0 as globes (else as spheres), 1 their axis, 2 their night side,
  // 3 the grid lines of a large globe.
  int planetSwitches[4] = {1, 1, 1, 1};
  COLORREF backgroundColour = 0xFFFFFF;
  Font textFont;
  // Set through the view (CQwellView::SetStyle), which also changes the background.
  PictureStyle style;
  // Device rectangles objects asked to have repainted; the incremental draw gathers them.
  std::vector<Rect> invalidRects;
  // Bodies the last picture drew larger than they are, to be read (the painter says so).
  mutable int notToScale = 0;
  // While a picture is painted: where its labels go, to be placed apart at its end.
  LabelBoard* labels = nullptr;
  // The picture is the layer of tracks that "Leave tracks" keeps: the bodies alone, without
  // their arrows, labels or notes, which are drawn afresh over it.
  int trailsOnly = 0;

  // White on dark backgrounds, black on light ones.
  COLORREF TextColour() const {
    const int sum = RedOf(backgroundColour) + GreenOf(backgroundColour) + BlueOf(backgroundColour);
    return sum < 383 ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
  }
  void Invalidate(const Rect& device) { invalidRects.push_back(device); }
  // The arrow limit of arrows drawn through a plane mapping, in the mapping's units.
  float ArrowLimit(const Xform2& mapping) const { return std::fabs(mapping.a) * arrowLimitBase; }

  // The parameters of a view with every default, for painting outside any view.
  static const ViewParameters& Defaults();
};

}  // namespace qw
