/*
 * Paints a view into a recording context and gathers the boxes of the ellipses it drew, so that
 * framing can be checked without comparing pixels.
 */
#include "support/picture_discs.h"

#include <algorithm>

#include "platform/recording_draw_context.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw::test {

bool PictureDiscs::Framed(Size size) const {
  // One direction is enough: in a 400 by 300 picture, discs spanning 210 by 20 pass, while 190 by
  // 140 fail.
  if (discs.empty() || (bounds.Width() < size.cx / 2 && bounds.Height() < size.cy / 2)) return false;
  return std::all_of(discs.begin(), discs.end(), [size](const Rect& r) {
    return r.left >= 0 && r.top >= 0 && r.right <= size.cx && r.bottom <= size.cy;
  });
}

PictureDiscs DiscsOf(CQwellDoc& doc, CQwellView& view, Size size) {
  RecordingDrawContext dc(size);
  PlaneViewPainter::Paint(doc, view, dc, size.cx, size.cy);
  PictureDiscs p;
  for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Ellipse)) {
    const Rect r = f.box.Normalized();
    p.discs.push_back(r);
    // The first disc starts the box, so the initial zero rectangle never joins a union.
    p.bounds = p.discs.size() == 1 ? r : p.bounds.United(r);
  }
  return p;
}

}  // namespace qw::test
