#pragma once

#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/device_types.h"
#include "platform/draw_context.h"

namespace qw {

// The labels of one picture in device pixels, written once everything else is painted, so that
// none covers another: each goes where a body's label goes (right of its box, below its corner),
// or, where that is taken, to the left, or a line or two higher or lower with a leader to its
// marker; a label with no free place is left out. Labels of heavier bodies are placed first.
class LabelBoard {
 public:
  struct Label {
    // The corner of the body's box the marker points at, and the box's other corner.
    Point corner;
    Point farCorner;
    std::string text;
    float priority = 0.0f;
    Font font;
    COLORREF textColour = 0;
    COLORREF markerColour = 0;
  };

  void Add(Label label) { labels_.push_back(std::move(label)); }
  // A part of the picture that something else writes in.
  void Reserve(const Rect& r) { reserved_.push_back(r); }
  bool Empty() const { return labels_.empty(); }
  // Places and writes every label inside the picture.
  void Draw(DrawContext& dc, Size picture);

 private:
  std::vector<Label> labels_;
  std::vector<Rect> reserved_;
};

}  // namespace qw
