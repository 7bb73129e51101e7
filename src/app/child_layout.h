#pragma once

#include <QRect>
#include <QSize>

namespace qw {

// Where an MDI child goes in an area of the given size: always inside it, two thirds of it
// (at least 320 × 240 where the area allows), the index-th of a cascade that steps down and to
// the right by `step` pixels and starts again at the top left before a child would leave it.
QRect ChildRect(const QSize& area, int index, int step);

}  // namespace qw
