#pragma once

#include <vector>

#include "platform/device_types.h"

namespace qw {

class CQwellDoc;
class CQwellView;

namespace test {

// The discs a view paints (every sphere, planet and snooker ball), in device pixels, and
// the box that holds them all.
struct PictureDiscs {
  std::vector<Rect> discs;
  Rect bounds{};
  // The discs cover at least half the picture across or down, and none is cut by an edge.
  bool Framed(Size size) const;
};
PictureDiscs DiscsOf(CQwellDoc& doc, CQwellView& view, Size size);

}  // namespace test
}  // namespace qw
