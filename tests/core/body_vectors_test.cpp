#include <gtest/gtest.h>

#include <cmath>

#include "core/view_parameters.h"
#include "platform/recording_draw_context.h"
#include "support/core_world.h"

namespace qw {
namespace {

class BodyVectors : public test::CoreWorldTest {
 protected:
  BodyVectors() { view.axis = 2; }
  // Draws one arrow along +x in a plane view whose mapping is the identity.
  const std::vector<RecordedFigure>& Draw(float length, bool filled) {
    dc.Clear();
    test::CTestBody body;
    body.DrawVector(&dc, PlaneCall{Xform2{}, &view}, 1.0f, {length, 0, 0}, {0, 0, 0}, filled);
    return dc.Figures();
  }
  ViewParameters view;
  RecordingDrawContext dc;
};

TEST_F(BodyVectors, ShaftHeadAndCompression) {
  struct {
    float length;
    float drawnEnd;
    std::size_t figures;  // shaft, head, and the bar of a compressed arrow
  } cases[] = {
      {5, 5, 1},  // shorter than the head: no head
      {100, 100, 2},
      {3000, 1000.0f * (1.0f + 0.25f * std::log(3.0f)), 3},  // about 1274.7
  };
  for (const auto& c : cases) {
    const auto& f = Draw(c.length, true);
    ASSERT_EQ(f.size(), c.figures) << c.length;
    EXPECT_EQ(f[0].points[1].x, int(std::lround(c.drawnEnd))) << c.length;
    if (c.figures > 1) { EXPECT_EQ(f[1].kind, FigureKind::Polygon); }
    if (c.figures > 2) {
      EXPECT_EQ(f[2].points[0].x, 1000);  // the bar crosses where compression starts
      EXPECT_EQ(f[2].points[1].x, 1000);
      EXPECT_EQ(std::abs(f[2].points[0].y - f[2].points[1].y), 8);
    }
  }
  EXPECT_EQ(Draw(100, false)[1].kind, FigureKind::Polyline);  // component forces: open heads
}

TEST_F(BodyVectors, OverflowSuppressesTheArrow) {
  EXPECT_FALSE(Draw(5000.0f * 5000.0f, true).empty());  // compressed back into range
  dc.Clear();
  test::CTestBody body;
  const Xform2 far{1, 0, 1, 0, 10000, 0};  // starts outside the device range
  body.DrawVector(&dc, PlaneCall{far, &view}, 1.0f, {100, 0, 0}, {0, 0, 0}, true);
  EXPECT_TRUE(dc.Figures().empty());
}

}  // namespace
}  // namespace qw
