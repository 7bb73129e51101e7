// A printed view is the screen's drawing through the page's mapping: tenths of a millimetre,
// y upwards, with the view's logical point (0, 2·H) at the page's top left corner.

#include <gtest/gtest.h>

#include "platform/recording_draw_context.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

constexpr int kWidth = 400, kHeight = 300;

class PrintMappingTest : public test::WorldTest {
 protected:
  // The one disc drawn, on the page at dotsPerInch (0: on the screen).
  Rect Disc(int dotsPerInch) {
    RecordingDrawContext dc{{5000, 7000}};
    if (dotsPerInch == 0) {
      PlaneViewPainter::Paint(*doc, view, dc, kWidth, kHeight);
    } else {
      PlaneViewPainter::PaintForPrint(*doc, view, dc, kWidth, kHeight, dotsPerInch);
      // Paper is not painted over with the view's background.
      EXPECT_TRUE(dc.FiguresOf(FigureKind::FillRect).empty());
    }
    const auto discs = dc.FiguresOf(FigureKind::Ellipse);
    EXPECT_EQ(discs.size(), 1u);
    return discs.empty() ? Rect{} : discs[0].box;
  }
  CQwellView view;
};

// With "Relative view" the reference object sits at the view's logical (W, H): W and H
// tenths of a millimetre from the page's left and top edges. Sizes keep their proportion to
// the screen's: device pixels per logical unit are dpi / 254 on paper, 2231 / 4724 on screen.
TEST_F(PrintMappingTest, TheViewIsDrawnInTenthsOfAMillimetreFromTheTopLeftCorner) {
  doc->referenceObject = test::AddSphere(*world, {.at = {5, 7, 0}, .radius = 0.02f});
  view.InitFromDocument(*doc);
  const Rect screen = Disc(0);
  for (const int dpi : {254, 300, 600}) {
    SCOPED_TRACE(dpi);
    const Rect page = Disc(dpi);
    const double perTenth = dpi / 254.0;
    EXPECT_NEAR((page.left + page.right) / 2.0, kWidth * perTenth, 1.0);
    EXPECT_NEAR((page.top + page.bottom) / 2.0, kHeight * perTenth, 1.0);
    EXPECT_NEAR(page.right - page.left, (screen.right - screen.left) * perTenth * 4724.0 / 2231.0, 2.0);
  }
  RecordingDrawContext dc{{10, 10}};
  EXPECT_FALSE(PlaneViewPainter::PreparePrintMapping(dc, kHeight, 0));
}

}  // namespace
}  // namespace qw
