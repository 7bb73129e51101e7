#pragma once

#include "core/xform2.h"

namespace qw {

class CCamera;
class CQWObject;
class CQwellDoc;
class CQwellView;
class DrawContext;
struct ViewParameters;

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
  // A full repaint through a camera: the world in painter's order, farthest first. The
  // camera fills its draw list at its first draw and re-sorts it every resortInterval draws.
  static void DrawSorted(CCamera& camera, CQwellDoc& doc, const ViewParameters& view, DrawContext* dc,
                         const Xform2& mapping);
  // The per-tick draw: when the camera has not moved since the last call, the object (or the
  // whole world) names the rectangles to repaint in the view and true is returned; otherwise
  // the camera remembers where it is and false is returned: the caller repaints the whole view.
  static bool DrawIncremental(CCamera& camera, CQwellDoc& doc, ViewParameters& view, DrawContext* dc,
                              const Xform2& mapping, bool redraw, CQWObject* single);
};

}  // namespace qw
