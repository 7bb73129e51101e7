#include <gtest/gtest.h>

#include <QImage>

#include "app/qpainter_draw_context.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

int CountPixels(const QImage& image, const QRect& area, QRgb colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return n;
}

// "balls1" after 200 steps through its first camera: the fixed balls stand over the floor grid
// in perspective, the falling balls throw their shadow on the floor and carry their arrows.
TEST(CameraViewPicture, Balls1FirstCamera) {
  ResetGlobalContext();
  CQwellDoc doc;
  BuildNewDocument(doc, 0);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(doc.MainStep());

  QImage image(800, 600, QImage::Format_RGB32);
  CQwellView view;
  view.InitFromDocument(doc);
  view.viewIndex = 3;
  view.UpdateAxis();
  {
    QPainterDrawContext dc(image);
    PlaneViewPainter::Paint(doc, view, dc, 800, 600);
  }
  ResetGlobalContext();

  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), blue = qRgb(0, 0, 255);
  const QRgb shadow = qRgb(200, 200, 200);
  // Sky above the horizon on the left.
  EXPECT_EQ(CountPixels(image, QRect(0, 0, 150, 100), white), 150 * 100);
  // The floor grid: lines across the whole width below the horizon (near row 110), none above.
  int fullRows = 0, fullRowsAbove = 0;
  for (int y = 0; y < 600; ++y) {
    if (CountPixels(image, QRect(0, y, 800, 1), black) == 800) (y > 100 ? fullRows : fullRowsAbove)++;
  }
  EXPECT_GE(fullRows, 4);
  EXPECT_EQ(fullRowsAbove, 0);
  // The three fixed balls (x = 100, 200, 300) cover the grid: white discs, nearer in the middle
  // of the picture, left to right in x order.
  for (const int x : {285, 347, 410}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(CountPixels(image, QRect(x - 8, 335, 16, 16), white), 16 * 16);
  }
  EXPECT_GT(CountPixels(image, QRect(250, 330, 190, 30), black), 10);  // their outlines
  // The shadow of the falling column lies on the floor beside the fixed balls.
  EXPECT_GT(CountPixels(image, QRect(230, 300, 240, 45), shadow), 10);
  // Velocity arrows of the falling balls, all in their column between the walls.
  const QRect column(250, 0, 250, 600);
  EXPECT_GT(CountPixels(image, column, blue), 20);
  EXPECT_EQ(CountPixels(image, QRect(0, 0, 800, 600), blue) - CountPixels(image, column, blue), 0);
}

}  // namespace
}  // namespace qw
