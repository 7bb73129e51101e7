/*
 * Computes the child's size first, then uses the space left over to decide how many cascade steps
 * fit before the offset wraps to zero.
 */
#include "app/child_layout.h"

#include <algorithm>

namespace qw {

QRect ChildRect(const QSize& area, int index, int step) {
  const auto side = [](int extent, int least) { return std::min(extent, std::max(extent * 2 / 3, least)); };
  const int width = std::max(side(area.width(), 320), 1);
  const int height = std::max(side(area.height(), 240), 1);
  const int room = std::min(area.width() - width, area.height() - height);
  // For a 900 × 600 area and step 20 the child is 600 × 400 and the room is 200, so there are 11
  // places and index 11 is back at offset 0.
  const int places = step > 0 ? std::max(room, 0) / step + 1 : 1;
  const int offset = (std::max(index, 0) % places) * std::max(step, 0);
  return {offset, offset, width, height};
}

}  // namespace qw
