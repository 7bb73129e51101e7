#pragma once

#include "core/plane_call.h"
#include "core/xform2.h"
#include "platform/device_types.h"

namespace qw {

class CQwellDoc;
class CQwellView;
class DrawContext;

// Paints a document's world in one of the three plane views, through the drawing interface.
// The picture is composed in device pixels (the view's logical mapping folded into the
// transform), as the off-screen buffer does: background, the draw list in painter's order,
// then the vector overlays.
class PlaneViewPainter {
 public:
  // The logical mapping of a view of the given client size: y upwards, origin at the bottom
  // left. False when the size is empty and nothing can be mapped.
  static bool PrepareMapping(DrawContext& dc, int width, int height);
  // World plane coordinates to logical units for a view of the given client size.
  static Xform2 PlaneMapping(const CQwellDoc& doc, const CQwellView& view, int width, int height);
  // The logical units a unit of the base transform's plane spans in a view of the given client
  // size: the zoom (the camera's for a camera's plane view) by the view's own and its extent.
  static float PlaneScale(const CQwellDoc& doc, const CQwellView& view, int width, int height);
  // Logical units to device pixels of a context prepared with PrepareMapping, as a transform.
  static Xform2 DeviceConversion(const DrawContext& dc);
  // World plane coordinates to the pixels of a view of the given client size, as Paint draws
  // them; the mouse maps its pixels back through the inverse.
  static Xform2 PixelMapping(const CQwellDoc& doc, const CQwellView& view, int width, int height);
  // Logical units to the pixels of a view of the given client size.
  static Xform2 LogicalToPixels(int width, int height);

  // A full repaint of the view into dc (device size width × height), within the context's
  // clip. Without erase the old picture stays under the new one, so moving bodies leave trails.
  static void Paint(CQwellDoc& doc, CQwellView& view, DrawContext& dc, int width, int height, bool erase = true);
  // The mapping of a printed page: tenths of a millimetre, y upwards, the logical point
  // (0, 2 · height) of a view of that client height at the page's top left. False for a
  // resolution that is not positive.
  static bool PreparePrintMapping(DrawContext& dc, int height, int dotsPerInch);
  // The view of client size width × height as printed on a page of dotsPerInch: the same
  // drawing as Paint through the printing mapping, on the page as it is (no background).
  static void PaintForPrint(CQwellDoc& doc, CQwellView& view, DrawContext& dc, int width, int height, int dotsPerInch);
  // After the world's redraw extents were updated: the objects name the device rectangles
  // they occupied and now occupy, and only those are painted again. Returns the bounding
  // rectangle of what was repainted, empty when nothing moved.
  static Rect PaintMoved(CQwellDoc& doc, CQwellView& view, DrawContext& dc, int width, int height, bool erase);
  // Draws one vector overlay (0 velocity, 1 force, 2 acceleration, 3 pressure) with a solid pen
  // of the document's colour for it; another index is taken as the colour itself.
  static void DrawWithVectorPen(CQwellDoc& doc, DrawContext& dc, const PlaneCall& call, int colourIndex, float scale,
                                bool asText, bool labels);

 private:
  // The world and its overlays (or the placeholder notice) through conversion, which takes the
  // view's logical units to the device pixels dc is set to.
  static void DrawContents(CQwellDoc& doc, CQwellView& view, DrawContext& dc, const Xform2& conversion, int width,
                           int height);
};

}  // namespace qw
