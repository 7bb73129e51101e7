/*
 * Works out, hit-tests, drags and paints the selection's frame without keeping any state. The part
 * number PartAt answers is what Dragged and CursorFor take, and it is also the index into Handles,
 * so the order there must match all three. PartAt and Paint share Handles, which keeps the squares
 * drawn and the squares pressed the same.
 */
#include "app/selection_frame.h"

#include <QPainter>
#include <array>

namespace qw::SelectionFrame {

namespace {

constexpr double kHandle = 7.0;

std::array<QRectF, 8> Handles(const QRectF& f) {
  const QRectF r = f.normalized();
  const double cx = r.center().x() - kHandle / 2, cy = r.center().y() - kHandle / 2;
  const double left = r.left() - kHandle, top = r.top() - kHandle, right = r.right(), bottom = r.bottom();
  const QSizeF s(kHandle, kHandle);
  return {QRectF({left, top}, s), QRectF({right, top}, s), QRectF({right, bottom}, s), QRectF({left, bottom}, s),
          QRectF({cx, top}, s),   QRectF({right, cy}, s),  QRectF({cx, bottom}, s),    QRectF({left, cy}, s)};
}

}  // namespace

QRectF Around(const QRectF& selection) {
  QRectF r = selection.normalized();
  // Half the shortfall goes to each side: a width of 2 grows by 3 left and right to 8, and the
  // centre stays put.
  if (r.width() < kMinimumSize) r.adjust((r.width() - kMinimumSize) / 2, 0, (kMinimumSize - r.width()) / 2, 0);
  if (r.height() < kMinimumSize) r.adjust(0, (r.height() - kMinimumSize) / 2, 0, (kMinimumSize - r.height()) / 2);
  return r;
}

int PartAt(const QRectF& frame, QPointF p) {
  const std::array<QRectF, 8> handles = Handles(frame);
  for (int i = 0; i < 8; ++i) {
    // Handles are tried before the inside, so a point on the border where a handle touches the
    // frame takes the handle.
    if (handles[std::size_t(i)].contains(p)) return i;
  }
  return frame.normalized().contains(p) ? kInside : kNone;
}

// Each handle moves just the sides it touches, and kInside moves all four, which keeps the size.
// The result is not normalized: dragging the left side of a frame from 0 to 20 by 30 gives a width
// of -10.
QRectF Dragged(const QRectF& frame, int part, QPointF d) {
  double left = frame.left(), top = frame.top(), right = frame.right(), bottom = frame.bottom();
  const bool all = part == kInside;
  if (all || part == 0 || part == 3 || part == 7) left += d.x();
  if (all || part == 1 || part == 2 || part == 5) right += d.x();
  if (all || part == 0 || part == 1 || part == 4) top += d.y();
  if (all || part == 2 || part == 3 || part == 6) bottom += d.y();
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

Qt::CursorShape CursorFor(int part) {
  switch (part) {
    case 0:
    case 2: return Qt::SizeFDiagCursor;
    case 1:
    case 3: return Qt::SizeBDiagCursor;
    case 4:
    case 6: return Qt::SizeVerCursor;
    case 5:
    case 7: return Qt::SizeHorCursor;
    case kInside: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

void Paint(QPainter& painter, const QRectF& frame) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame.normalized());
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const QRectF& h : Handles(frame)) painter.drawRect(h);
  painter.restore();
}

}  // namespace qw::SelectionFrame
