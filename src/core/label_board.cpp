/*
 * Places labels greedily, painting each as soon as it has a box. Draw goes from the highest
 * priority down and adds every chosen box to the taken list, which starts out as the reserved
 * areas, so later labels must avoid it. Both lists are empty afterwards: labels and reservations
 * have to be added again before the next Draw.
 */
#include "core/label_board.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "platform/scoped_selection.h"

namespace qw {

namespace {

// Strict comparisons let boxes share an edge, so labels on neighbouring lines can touch.
bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const Rect& r, Size picture) {
  return r.left >= 0 && r.top >= 0 && r.right <= picture.cx && r.bottom <= picture.cy;
}

}  // namespace

void LabelBoard::Draw(DrawContext& dc, Size picture) {
  std::vector<std::size_t> order(labels_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so labels of equal priority keep the order in which they were added.
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return labels_[a].priority > labels_[b].priority; });
  std::vector<Rect> taken = std::move(reserved_);
  reserved_.clear();
  for (const std::size_t i : order) {
    const Label& label = labels_[i];
    // The extent depends on the selected font, so this comes before measuring.
    const Font oldFont = dc.SelectFont(label.font);
    const Size extent = dc.GetTextExtent(label.text);
    const int x = label.corner.x, y = label.corner.y;
    const int left = std::min(label.farCorner.x, x);
    // Right of the box as a body's label stands, else left of it; each on its own line, then a
    // line lower, higher, and two lines lower and higher.
    const std::array<int, 5> lines = {0, 1, -1, 2, -2};
    const auto free = [&taken](const Rect& r) {
      return std::none_of(taken.begin(), taken.end(), [&r](const Rect& t) { return Overlap(r, t); });
    };
    const auto place = [&](int dy, int textLeft) {
      // With y = 100 and a text height of 12, dy 0 spans 101 to 113 and dy -1 spans 89 to 101.
      return Rect{textLeft, y + 1 + dy * extent.cy, textLeft + extent.cx, y + 1 + (dy + 1) * extent.cy};
    };
    bool placed = false;
    Rect at;
    int line = 0;
    for (int dy : lines) {
      for (const int textLeft : {x + 6, left - 6 - extent.cx}) {
        const Rect r = place(dy, textLeft);
        if (!Inside(r, picture) || !free(r)) continue;
        at = r, line = dy, placed = true;
        break;
      }
      if (placed) break;
    }
    // A body at the edge keeps its label in its own place, partly off the picture, as always.
    if (!placed && free(place(0, x + 6))) at = place(0, x + 6), placed = true;
    if (placed) {
      taken.push_back(at);
      // Boxes on the right start at x + 6, so only one on the left can start before x.
      const bool leftSide = at.left < x;
      const int tip = leftSide ? left - 1 : x + 1;
      const int side = leftSide ? -1 : 1;
      {
        const ScopedPen pen(dc, {PenStyle::Null, 1, 0});
        const ScopedBrush brush(dc, {BrushStyle::Solid, label.markerColour});
        const std::array<Point, 3> triangle{Point{tip, y + 1}, Point{tip + 5 * side, y + 4},
                                            Point{tip + 3 * side, y + 6}};
        dc.Polygon(triangle);
      }
      if (line != 0) {
        const ScopedPen pen(dc, {PenStyle::Solid, 1, label.markerColour});
        // The leader ends at the text edge facing the marker, at half height.
        const int towards = leftSide ? at.right : at.left;
        dc.Polyline(std::array{Point{tip + 4 * side, y + 5}, Point{towards, at.top + extent.cy / 2}});
      }
      const ScopedTextStyle text(dc, label.font, label.textColour);
      dc.TextOut({at.left, at.top}, label.text);
    }
    dc.SelectFont(oldFont);
  }
  labels_.clear();
}

}  // namespace qw
