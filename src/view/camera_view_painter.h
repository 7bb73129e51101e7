#pragma once

#include "core/xform2.h"

namespace qw {

class CQwellDoc;
class CQwellView;
class DrawContext;

// Paints a document's world through the camera of a view (view index 3 + k), through the
// drawing interface. Like the plane views, the picture is composed in device pixels.
class CameraViewPainter {
 public:
  // The camera's projected plane to logical units: the view's centre at (W, H), scaled by the
  // view's and the camera's zoom.
  static Xform2 CameraMapping(const CQwellView& view, int width, int height);
  // The world in painter's order through the view's camera, into a context already set to
  // device pixels; conversion takes logical units to those pixels.
  static void DrawWorld(CQwellDoc& doc, CQwellView& view, DrawContext& dc, const Xform2& conversion, int width,
                        int height);
};

}  // namespace qw
