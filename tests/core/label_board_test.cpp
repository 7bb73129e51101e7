#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/label_board.h"
#include "platform/recording_draw_context.h"

namespace qw {
namespace {

// Labels of 7-pixel letters and 13-pixel lines on a 200 × 100 picture.
class LabelBoardTest : public ::testing::Test {
 protected:
  void Add(Point corner, const std::string& text, float priority) {
    board.Add({corner, {corner.x - 10, corner.y - 10}, text, priority, {}, 0, 0});
  }
  // Where each label was written, by its text; (-1, -1) when it was left out.
  Point At(const std::string& text) const {
    for (const RecordedFigure& f : dc.FiguresOf(FigureKind::Text)) {
      if (f.text == text) return f.points.front();
    }
    return {-1, -1};
  }
  LabelBoard board;
  RecordingDrawContext dc{{200, 100}};
};

TEST_F(LabelBoardTest, ALabelThatFitsStandsWhereABodysLabelStands) {
  Add({50, 40}, "Mars", 1.0f);
  board.Draw(dc, {200, 100});
  EXPECT_EQ(At("Mars"), (Point{56, 41}));
  EXPECT_TRUE(board.Empty());
}

// Bodies at one place: the heavier keeps the place, the others move aside or a line down.
TEST_F(LabelBoardTest, OverlappingLabelsMoveApartByWeight) {
  Add({100, 40}, "Venus", 1.0f);
  Add({100, 40}, "Earth", 2.0f);
  Add({100, 40}, "Moon", 0.5f);
  board.Draw(dc, {200, 100});
  EXPECT_EQ(At("Earth"), (Point{106, 41}));
  EXPECT_EQ(At("Venus"), (Point{90 - 6 - 35, 41}));  // left of the box
  EXPECT_EQ(At("Moon"), (Point{106, 41 + 13}));      // a line lower
  // A leader joins each moved label that left its line to its marker.
  EXPECT_FALSE(dc.FiguresOf(FigureKind::Polyline).empty());
}

TEST_F(LabelBoardTest, ALabelWithNoFreePlaceIsLeftOut) {
  for (int i = 0; i < 12; ++i) Add({50, 40}, "Body" + std::to_string(i), float(12 - i));
  board.Draw(dc, {200, 100});
  EXPECT_EQ(At("Body0"), (Point{56, 41}));
  EXPECT_EQ(At("Body11"), (Point{-1, -1}));
}

// At the right edge the label goes to the left of its body rather than off the picture.
TEST_F(LabelBoardTest, ALabelAtTheEdgeTurnsInwards) {
  Add({190, 40}, "Neptune", 1.0f);
  board.Draw(dc, {200, 100});
  EXPECT_LT(At("Neptune").x + 7 * 7, 200);
}

}  // namespace
}  // namespace qw
