#pragma once

#include "data/display_painter.h"

namespace qw {

class CAttractorDisplay;

// A phase plot: the scaled value of the horizontal trace against that of the vertical one.
// Each refresh extends the path to the new point and moves a small ring marker there; a
// repaint draws the axes and the whole recorded path since the run's start.
class AttractorPainter final : public DisplayPainter {
 public:
  using DisplayPainter::DisplayPainter;

  void Paint(CQwellDoc& doc, DrawContext& dc, Size size) override;
  void Refresh(CQwellDoc& doc, DrawContext& dc, Size size) override;

 private:
  // The marker is drawn inverted, so drawing it again takes it away.
  void ToggleMarker(DrawContext& dc);

  bool hasPoint_ = false;
  Point point_{};
  bool markerShown_ = false;
};

}  // namespace qw
