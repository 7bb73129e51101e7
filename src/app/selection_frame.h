#pragma once

#include <QPoint>
#include <QRectF>

class QPainter;

namespace qw {

// The frame a plane view draws around the selection while "Rotate and resize" is on: eight
// handles outside its corners and edges stretch it, a press inside moves it. Pixels throughout.
namespace SelectionFrame {

constexpr int kNone = -1;
// Handles 0 to 7: the corners from the top left clockwise, then the edges top, right, bottom, left.
constexpr int kInside = 8;
constexpr int kMinimumSize = 8;

// The frame around a rectangle of the selection: at least the minimum size, about its centre.
QRectF Around(const QRectF& selection);
// The handle at a point, kInside, or kNone.
int PartAt(const QRectF& frame, QPointF p);
// The frame after its part was dragged by delta; a side dragged past the other turns it over.
QRectF Dragged(const QRectF& frame, int part, QPointF delta);
// The cursor shape for a part.
Qt::CursorShape CursorFor(int part);
void Paint(QPainter& painter, const QRectF& frame);

}  // namespace SelectionFrame

}  // namespace qw
