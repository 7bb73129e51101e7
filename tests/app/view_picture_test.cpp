#include <gtest/gtest.h>

#include <QImage>

#include "app/qpainter_draw_context.h"
#include "compound/compound_object.h"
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

// "balls1" after 200 steps, painted in a view at 800 × 600.
QImage Balls1Picture(int viewIndex, const PictureStyle& style = {}) {
  ResetGlobalContext();
  CQwellDoc doc;
  BuildNewDocument(doc, 0);
  for (int i = 0; i < 200; ++i) EXPECT_TRUE(doc.MainStep());
  QImage image(800, 600, QImage::Format_RGB32);
  CQwellView view;
  view.InitFromDocument(doc);
  view.viewIndex = viewIndex;
  view.UpdateAxis();
  view.SetStyle(style);
  {
    QPainterDrawContext dc(image);
    PlaneViewPainter::Paint(doc, view, dc, 800, 600);
  }
  ResetGlobalContext();
  return image;
}

// "balls1" after 200 steps in the front view: the floor, the hatched fixed balls, the falling
// balls and their velocity arrows are where a person expects them.
TEST(PlaneViewPicture, Balls1FrontView) {
  const QImage image = Balls1Picture(0);

  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), blue = qRgb(0, 0, 255);
  EXPECT_EQ(CountPixels(image, QRect(500, 50, 250, 400), white), 250 * 400);  // empty sky on the right
  // The floor at y = 30 is a black line across the whole width, about 60 pixels above the bottom.
  int floorRow = -1;
  for (int y = 500; y < 600 && floorRow < 0; ++y) {
    if (CountPixels(image, QRect(400, y, 400, 1), black) == 400) floorRow = y;
  }
  EXPECT_GT(floorRow, 520);
  EXPECT_LT(floorRow, 560);
  // Fixed balls are hatched in black: dark and light pixels mixed below the floor.
  const int hatch = CountPixels(image, QRect(60, floorRow + 10, 60, 40), black);
  EXPECT_GT(hatch, 200);
  EXPECT_LT(hatch, 60 * 40 - 200);
  // Falling balls carry blue velocity arrows, all in the column above the fixed balls; the
  // ball the first contact sends towards the right wall (x = 310, about pixel 293) has an
  // arrow that reaches a little past it.
  EXPECT_GT(CountPixels(image, QRect(100, 0, 150, floorRow), blue), 50);
  EXPECT_EQ(CountPixels(image, QRect(330, 0, 470, floorRow - 5), blue), 0);
}

// The pixels of the floor line where it crosses a column right of the walls, from below: those
// darker than a quarter of the way from white (a smooth line's edges count).
int FloorLineWidth(const QImage& image, int x) {
  int width = 0;
  for (int y = image.height() - 1; y >= 0; --y) {
    const bool dark = qGray(image.pixel(x, y)) < 192;
    if (dark) ++width;
    if (!dark && width > 0) break;
  }
  return width;
}

// On a projector every line is at least 3 pixels wide (and smooth); without, the floor is the
// one-pixel line of the front view, on the same place.
TEST(PlaneViewPicture, ProjectorLinesAreAtLeastThreePixelsWide) {
  const PictureStyle projector{.projector = true, .dark = false, .antialias = true};
  EXPECT_EQ(FloorLineWidth(Balls1Picture(0), 700), 1);
  EXPECT_GE(FloorLineWidth(Balls1Picture(0, projector), 700), PictureStyle::kProjectorLine);
  // On black the lines are light.
  const PictureStyle black{.projector = true, .dark = true, .antialias = true};
  const QImage dark = Balls1Picture(0, black);
  EXPECT_EQ(dark.pixel(700, 10) & 0xFFFFFF, 0u);
  int light = 0;
  for (int y = 0; y < 600; ++y) light += qGray(dark.pixel(700, y)) > 64;
  EXPECT_GE(light, PictureStyle::kProjectorLine);
}

// "balls1" after 200 steps through its first camera: the fixed balls stand over the floor grid
// in perspective, the falling balls throw their shadow on the floor and carry their arrows.
TEST(CameraViewPicture, Balls1FirstCamera) {
  const QImage image = Balls1Picture(3);

  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), blue = qRgb(0, 0, 255);
  const QRgb shadow = qRgb(200, 200, 200);
  // Sky above the horizon on the left, where at most a wall's grid fades out.
  EXPECT_GE(CountPixels(image, QRect(0, 0, 150, 100), white), 150 * 100 - 20);
  // The floor's grid is a patch under the balls that fades before the picture's sides: no line
  // runs across the whole width, but grid lines lie round the fixed balls.
  int fullRows = 0;
  for (int y = 0; y < 600; ++y) fullRows += CountPixels(image, QRect(0, y, 800, 1), white) == 0;
  EXPECT_EQ(fullRows, 0);
  EXPECT_EQ(CountPixels(image, QRect(0, 300, 40, 300), black), 0);
  int grid = 0;
  for (int y = 300; y < 420; ++y) grid += 800 - CountPixels(image, QRect(0, y, 800, 1), white);
  EXPECT_GT(grid, 800);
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

// "Redraw only what moves": repainting just the rectangles the bodies name leaves the same
// picture as a full repaint, tick after tick.
TEST(PlaneViewPicture, RepaintingWhatMovedMatchesAFullRepaint) {
  ResetGlobalContext();
  CQwellDoc doc;
  BuildNewDocument(doc, 0);
  doc.redrawOnlyWhatMoves = 1;
  CQwellView view;
  view.InitFromDocument(doc);
  QImage incremental(640, 480, QImage::Format_RGB32), full(640, 480, QImage::Format_RGB32);
  {
    QPainterDrawContext dc(incremental);
    PlaneViewPainter::Paint(doc, view, dc, 640, 480);
  }
  doc.world->UpdateRedrawExtents();
  int repainted = 0;
  for (int tick = 0; tick < 30; ++tick) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(doc.MainStep());
    doc.world->UpdateRedrawExtents();
    QPainterDrawContext dc(incremental);
    const Rect r = PlaneViewPainter::PaintMoved(doc, view, dc, 640, 480, true);
    repainted += r.IsEmpty() ? 0 : 1;
  }
  {
    QPainterDrawContext dc(full);
    PlaneViewPainter::Paint(doc, view, dc, 640, 480);
  }
  ResetGlobalContext();
  EXPECT_EQ(repainted, 30);
  EXPECT_TRUE(incremental == full);
}

}  // namespace
}  // namespace qw
