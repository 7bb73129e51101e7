#pragma once

namespace qw {

class CQwellDoc;
class CQwellView;

// Zooming and panning a plane view of a client size through what its document saves: the zoom
// is the plane-view zoom (a camera's zoom for a camera that shows a plane view) and the pan is
// the view origin (a camera's look-at point). Pixels are those of PlaneViewPainter::PixelMapping.
namespace PlaneNavigation {

// Magnifies by factor about the pixel (x, y): the world point under it stays there. A view
// centred on an object (a relative view, a camera looking at one) keeps it in the middle and
// zooms about that. False, and nothing changed, when the zoom would leave its range.
bool Zoom(CQwellDoc& doc, const CQwellView& view, int width, int height, float x, float y, float factor);
// A view centred on an object cannot be moved away from it.
bool CanPan(const CQwellView& view);
// Moves the picture by (dx, dy) pixels: the world follows the pointer. False, and nothing
// changed, when the view cannot pan.
bool Pan(CQwellDoc& doc, const CQwellView& view, int width, int height, float dx, float dy);

}  // namespace PlaneNavigation

}  // namespace qw
