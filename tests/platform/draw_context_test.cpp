/*
 * Exercises a drawing context through its recording implementation: point mapping, selection,
 * scoped restoring, recorded figures and clipping. Each test builds its own RecordingDrawContext,
 * so no pen, mapping or figure carries over to the next. Within a test the order of calls matters,
 * because a figure holds the state that was selected when it was drawn, not the state at the time
 * Figures() is read. PrepareViewMapping gives the two tests that need it a y axis growing upwards.
 */
#include <gtest/gtest.h>

#include "platform/recording_draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {
namespace {

// The plane views' mapping: y grows upwards, logical (0, 2H) at the top left.
void PrepareViewMapping(DrawContext& dc, int w, int h) {
  dc.SetMapMode(MapMode::Anisotropic);
  // Multiplying before dividing keeps the ratio, since 4724 / 2231 alone would truncate to 2. A
  // width of 400 gives 846 and a height of 300 gives 635.
  dc.SetWindowExt({w * 4724 / 2231, h * 4724 / 2231});
  dc.SetViewportExt({w, -h});
  dc.SetWindowOrg({0, 2 * h});
}

TEST(DrawContext, TextMappingIsIdentityWithOrigins) {
  RecordingDrawContext dc({100, 100});
  EXPECT_TRUE(dc.IsTextMapping());
  EXPECT_EQ(dc.LPtoDP(Point{3, 4}), (Point{3, 4}));
  dc.SetWindowOrg({10, 0});
  dc.SetViewportOrg({0, 5});
  // Device is logical minus window origin plus viewport origin: x is 10 - 10 + 0 and y is 0 - 0 +
  // 5.
  EXPECT_EQ(dc.LPtoDP(Point{10, 0}), (Point{0, 5}));
  EXPECT_EQ(dc.DPtoLP(Point{0, 5}), (Point{10, 0}));
}

TEST(DrawContext, AnisotropicMappingFlipsY) {
  RecordingDrawContext dc({400, 300});
  PrepareViewMapping(dc, 400, 300);
  EXPECT_FALSE(dc.IsTextMapping());
  // The top left of the window is logical (0, 2H); y grows upwards.
  EXPECT_EQ(dc.LPtoDP(Point{0, 600}), (Point{0, 0}));
  const Point mid = dc.LPtoDP(Point{400, 300});
  // 400 * 400 / 846 is about 189.1.
  EXPECT_NEAR(mid.x, 189, 1);
  EXPECT_GT(mid.y, 0);
  EXPECT_EQ(dc.DPtoLP(Point{0, 0}), (Point{0, 600}));
  EXPECT_FALSE(dc.SetWindowExt({0, 5}));  // refused: would divide by zero
}

TEST(DrawContext, SelectionReturnsWhatWasSelected) {
  RecordingDrawContext dc;
  const Pen dashed{PenStyle::Dash, 1, Rgb(255, 0, 0)};
  const Pen old = dc.SelectPen(dashed);
  EXPECT_EQ(dc.GetPen(), dashed);
  EXPECT_EQ(dc.SelectPen(old), dashed);
  EXPECT_EQ(dc.SetRop2(RasterOp::Xor), RasterOp::Copy);
  EXPECT_EQ(dc.SetBkMode(BackgroundMode::Transparent), BackgroundMode::Opaque);
  EXPECT_EQ(dc.SetTextColour(0x123456), 0u);
}

TEST(DrawContext, ScopedSelectionsPutBackWhatWasThereOnEveryWayOut) {
  RecordingDrawContext dc;
  const Pen red{PenStyle::Solid, 2, Rgb(255, 0, 0)};
  const auto paint = [&](bool leaveEarly) {
    const ScopedPen pen(dc, red);
    const ScopedBrush brush(dc, {BrushStyle::Null, 0});
    const ScopedTextStyle text(dc, Font{"DejaVu Serif", 20, true}, Rgb(1, 2, 3));
    { const ScopedPen inner(dc, {PenStyle::Dot, 1, 0}); }
    EXPECT_EQ(dc.GetPen(), red);  // nested selections unwind one at a time
    if (leaveEarly) return;
    dc.Ellipse({0, 0, 10, 10});
  };
  for (bool leaveEarly : {false, true}) {
    paint(leaveEarly);
    EXPECT_EQ(dc.GetPen(), Pen{});
    EXPECT_EQ(dc.GetBrush(), Brush{});
    EXPECT_EQ(dc.GetFont(), Font{});
    EXPECT_EQ(dc.GetTextColour(), 0u);
    EXPECT_EQ(dc.GetBkMode(), BackgroundMode::Opaque);
  }
  // Both passes draw into the same context, but only the one that does not leave early reaches
  // Ellipse. Its figure still holds the red pen although that selection has been undone.
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].pen, red);
}

TEST(DrawContext, RecordsFiguresWithTheirState) {
  RecordingDrawContext dc;
  dc.SelectPen({PenStyle::Null, 1, 0});
  dc.SelectBrush({BrushStyle::DiagonalCross, 0});
  dc.Ellipse({0, 0, 10, 10});
  dc.SelectPen({PenStyle::Dot, 1, 0xFF});
  dc.SetRop2(RasterOp::Xor);
  dc.MoveTo({1, 1});
  dc.LineTo({5, 7});
  dc.SetBkMode(BackgroundMode::Transparent);
  dc.DrawText("a label", {0, 0, 50, 20}, TextFormat::Centre | TextFormat::WordBreak);

  const auto& f = dc.Figures();
  // State changes record nothing, and MoveTo with LineTo makes one polyline, so the ellipse, the
  // line and the text are three figures.
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].kind, FigureKind::Ellipse);
  EXPECT_EQ(f[0].pen.style, PenStyle::Null);
  EXPECT_EQ(f[0].brush.style, BrushStyle::DiagonalCross);
  EXPECT_EQ(f[0].box, (Rect{0, 0, 10, 10}));
  EXPECT_EQ(f[1].kind, FigureKind::Polyline);
  EXPECT_EQ(f[1].points, (std::vector<Point>{{1, 1}, {5, 7}}));
  EXPECT_EQ(f[1].rop, RasterOp::Xor);
  EXPECT_EQ(f[1].pen.colour, 0xFFu);
  EXPECT_EQ(f[2].text, "a label");
  EXPECT_EQ(f[2].bkMode, BackgroundMode::Transparent);
  EXPECT_EQ(f[2].format, TextFormat::Centre | TextFormat::WordBreak);
}

TEST(DrawContext, ClipBoxAndVisibility) {
  RecordingDrawContext dc({200, 100});
  dc.SetDeviceClip({50, 0, 100, 100});
  EXPECT_EQ(dc.GetClipBox(), (Rect{50, 0, 100, 100}));
  struct {
    Rect r;
    bool visible;
  } cases[] = {
      {{0, 0, 40, 40}, false},   {{40, 0, 60, 10}, true}, {{0, 0, 50, 10}, false},  // only touches
      {{60, 5, 60, 5}, true},                                                       // a point inside
      {{120, 5, 120, 5}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(dc.RectVisible(c.r), c.visible);

  PrepareViewMapping(dc, 200, 100);
  const Rect box = dc.GetClipBox();
  EXPECT_GT(box.top, box.bottom);  // y upwards: the top edge has the larger value
  // The corners come with the smaller y first, the reverse of the clip box, and must still count
  // as visible.
  EXPECT_TRUE(dc.RectVisible({box.left + 1, box.bottom + 1, box.left + 5, box.bottom + 5}));
}

}  // namespace
}  // namespace qw
