/*
 * Checks QPainterDrawContext by drawing on small in-memory images and reading the pixels back.
 * Helpers make a blank or a patterned image and count or bound what was drawn; a test then sets up
 * pens, brushes, modes or clips on a context, draws, and compares pixels with computed values or
 * with an untouched copy. The context usually lives in an inner block, so that it is gone before
 * the image is read. The last two tests have no expected numbers: they draw the same shapes with a
 * bare QPainter, and the two images must be identical.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <string>
#include <vector>

#include "app/qpainter_draw_context.h"

namespace qw {
namespace {

// The top byte is alpha. QImage::pixel reports 0xFF there for an RGB32 image, so whole values can
// be compared without masking.
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage BlankImage(int w = 64, int h = 48) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kWhite);
  return image;
}

// A busy picture, so that an XOR that does not undo itself cannot go unnoticed.
QImage PatternImage(int w = 64, int h = 48) {
  // The factors make neighbouring pixels differ, and the masks wrap each channel at 256: pixel (3,
  // 2) is (111, 106, 145), and at x = 10 red is 370 & 0xFF = 114.
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 37) & 0xFF, (y * 53) & 0xFF, ((x + y) * 29) & 0xFF));
  return image;
}

// A null area, the default, means the whole image. QRect's bottom and right are the last row and
// column inside it, hence the <= in both loops. The area must lie within the image.
int CountPixels(const QImage& image, QRgb colour, QRect area = {}) {
  if (area.isNull()) area = image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
  return n;
}

// Pixels that are not white: text and figures drawn in dark colours on a blank image.
QRect InkBounds(const QImage& image) {
  // Starts null, and uniting a null rectangle with another gives the other, so the first inked
  // pixel sets the bounds. An image without ink returns the null rectangle.
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhite) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

TEST(QPainterDrawContext, ColoursAreStoredRedFirst) {
  QImage image = BlankImage();
  {
    QPainterDrawContext dc(image);
    dc.FillSolidRect({0, 0, 4, 4}, Rgb(10, 20, 30));
    dc.SelectPen({PenStyle::Solid, 1, Rgb(255, 0, 0)});
    dc.MoveTo({10, 10});
    dc.LineTo({20, 10});
  }
  // The three channels are unequal so that an exchange shows: with red and blue swapped this pixel
  // would read (30, 20, 10).
  EXPECT_EQ(image.pixel(0, 0), qRgb(10, 20, 30));
  EXPECT_EQ(image.pixel(15, 10), qRgb(255, 0, 0));
}

TEST(QPainterDrawContext, XorIsBitwiseAndDrawingTwiceRestores) {
  // Each function runs twice on the same context and must draw the same both times, so a figure
  // that needs another pen, brush or mode than the loop's sets it itself.
  const std::vector<std::pair<std::string, std::function<void(DrawContext&)>>> figures = {
      {"polyline",
       [](DrawContext& dc) {
         dc.Polyline(std::vector<Point>{{2, 2}, {60, 40}, {5, 44}});
       }},
      {"dashed line",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Dash, 1, 0xFFFFFF});
         dc.MoveTo({0, 20});
         dc.LineTo({63, 20});
       }},
      {"wide line",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Solid, 3, 0xFFFFFF});
         dc.MoveTo({3, 3});
         dc.LineTo({50, 30});
       }},
      {"ellipse outline",
       [](DrawContext& dc) {
         dc.SelectBrush({BrushStyle::Null, 0});
         dc.Ellipse({5, 5, 40, 30});
       }},
      {"filled polygon",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Null, 1, 0});
         dc.Polygon(std::vector<Point>{{1, 1}, {50, 10}, {20, 45}});
       }},
      {"hatched rectangle",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Null, 1, 0});
         dc.SelectBrush({BrushStyle::DiagonalCross, 0xFFFFFF});
         // The gaps between the hatch lines stay unflipped, so only the lines change pixels.
         dc.SetBkMode(BackgroundMode::Transparent);
         dc.Rectangle({0, 0, 64, 48});
       }},
  };
  for (const auto& [name, draw] : figures) {
    SCOPED_TRACE(name);
    const QImage original = PatternImage();
    QImage image = original.copy();
    QPainterDrawContext dc(image);
    // White as the pen flips all 24 colour bits, while the brush flips 0x123456. No figure shows
    // both a pen and a brush: a pixel hit by the two would flip by 0xFFFFFF ^ 0x123456 = 0xEDCBA9,
    // which the check below refuses.
    dc.SelectPen({PenStyle::Solid, 1, 0xFFFFFF});
    dc.SelectBrush({BrushStyle::Solid, Rgb(0x12, 0x34, 0x56)});
    dc.SetRop2(RasterOp::Xor);
    draw(dc);
    // The context stays alive while the pixels are read, because the second drawing needs its XOR
    // mode and the pens and brushes already selected.
    int changed = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == original.pixel(x, y)) continue;
        ++changed;
        // Each changed pixel is the original with the pen or brush bits flipped.
        const QRgb flipped = (image.pixel(x, y) ^ original.pixel(x, y)) & 0xFFFFFF;
        EXPECT_TRUE(flipped == 0xFFFFFF || flipped == 0x123456) << x << "," << y << " " << std::hex << flipped;
        EXPECT_EQ(qAlpha(image.pixel(x, y)), 255);
      }
    // A figure that drew nothing would pass the restoring check trivially.
    EXPECT_GT(changed, 0);
    draw(dc);
    EXPECT_EQ(image, original);
  }
}

TEST(QPainterDrawContext, XorPolylineFlipsEachCornerOnce) {
  QImage image = BlankImage();
  {
    QPainterDrawContext dc(image);
    dc.SelectPen({PenStyle::Solid, 1, 0xFFFFFF});
    dc.SetRop2(RasterOp::Xor);
    const std::vector<Point> square{{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}};
    dc.Polyline(square);
  }
  // A pixel flipped twice would come back white and leave a gap in the outline.
  for (const QPoint corner : {QPoint(10, 10), QPoint(30, 10), QPoint(30, 30), QPoint(10, 30)})
    EXPECT_EQ(image.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
  // Each side counts its first pixel but not its last, which belongs to the next side: 4 * 20 =
  // 80. With both ends counted for each side it would be 84.
  EXPECT_EQ(CountPixels(image, qRgb(0, 0, 0)), 80);
}

TEST(QPainterDrawContext, MaskKeepsBitsSetInBoth) {
  const QImage original = PatternImage();
  QImage image = original.copy();
  {
    QPainterDrawContext dc(image);
    dc.SetRop2(RasterOp::Mask);
    dc.SelectPen({PenStyle::Null, 1, 0});
    dc.SelectBrush({BrushStyle::Solid, Rgb(0x80, 0xF0, 0x0F)});
    dc.Rectangle({0, 0, 32, 48});
  }
  for (int y = 0; y < 48; y += 5) {
    // Both operands have alpha 0xFF, so the AND keeps it and whole values can be compared. At (7,
    // 0) the original (3, 0, 203) becomes (0, 0, 11). Column 40 lies outside the rectangle and
    // must not change.
    EXPECT_EQ(image.pixel(7, y), original.pixel(7, y) & qRgb(0x80, 0xF0, 0x0F)) << y;
    EXPECT_EQ(image.pixel(40, y), original.pixel(40, y)) << y;
  }
}

TEST(QPainterDrawContext, BoxesExcludeRightAndBottomEdges) {
  struct Case {
    const char* name;
    bool ellipse;
    Pen pen;
  };
  const QRgb outline = qRgb(255, 0, 0);
  const QRgb fill = qRgb(0, 0, 255);
  const Case cases[] = {{"rectangle", false, {PenStyle::Solid, 1, Rgb(255, 0, 0)}},
                        {"rectangle without outline", false, {PenStyle::Null, 1, Rgb(255, 0, 0)}},
                        {"ellipse", true, {PenStyle::Solid, 1, Rgb(255, 0, 0)}},
                        {"ellipse without outline", true, {PenStyle::Null, 1, Rgb(255, 0, 0)}}};
  // The background mode only concerns gaps of hatches and dashes, never the shape.
  for (const BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mode == BackgroundMode::Opaque ? ", opaque" : ", transparent"));
      QImage image = BlankImage();
      {
        QPainterDrawContext dc(image);
        dc.SetBkMode(mode);
        dc.SelectPen(c.pen);
        dc.SelectBrush({BrushStyle::Solid, Rgb(0, 0, 255)});
        // Given upside down: boxes are normalised.
        const auto figure = c.ellipse ? &DrawContext::Ellipse : &DrawContext::Rectangle;
        (dc.*figure)(Rect{40, 30, 10, 10});
      }
      EXPECT_EQ(InkBounds(image), QRect(10, 10, 30, 20));
      // The outermost pixels on each side carry the outline, or the fill when there is none.
      const QRgb edge = c.pen.style == PenStyle::Null ? fill : outline;
      // An ellipse does not reach the corners of its box, so it is probed at the middle of each
      // side; the rectangle is probed at its corners.
      const std::vector<QPoint> edges = c.ellipse ? std::vector<QPoint>{{25, 10}, {25, 29}, {10, 20}, {39, 20}}
                                                  : std::vector<QPoint>{{10, 10}, {39, 10}, {10, 29}, {39, 29}};
      for (const QPoint p : edges) EXPECT_EQ(image.pixel(p), edge) << p.x() << "," << p.y();
      EXPECT_EQ(image.pixel(25, 20), fill);
    }
  }
}

TEST(QPainterDrawContext, TinyEllipsesStillShow) {
  QImage image = BlankImage();
  {
    QPainterDrawContext dc(image);
    dc.SelectPen({PenStyle::Null, 1, 0});
    dc.SelectBrush({BrushStyle::Solid, 0});
    // With right and bottom excluded this box holds a single pixel, which must be filled although
    // there is no room for a curve. The outlined box below is 2 by 2, and all 4 of its pixels are
    // expected.
    dc.Ellipse({5, 5, 6, 6});
    dc.SelectPen({PenStyle::Solid, 1, 0});
    dc.Ellipse({10, 10, 12, 12});
  }
  EXPECT_EQ(CountPixels(image, qRgb(0, 0, 0)), 1 + 4);
}

// A style's least pen width reaches the figures the context would otherwise plot itself: small
// discs and short lines, as a gas or a ball's arrows draw them.
TEST(QPainterDrawContext, TheLeastPenWidthWidensSmallDiscsAndShortLines) {
  for (const int least : {1, 3}) {
    SCOPED_TRACE(least);
    QImage image = BlankImage();
    {
      QPainterDrawContext dc(image);
      dc.SetDrawStyle({.leastPenWidth = least});
      dc.SelectPen({PenStyle::Solid, 1, 0});
      dc.SelectBrush({BrushStyle::Null, 0});
      dc.Ellipse({4, 4, 24, 24});
      dc.MoveTo({40, 10});
      dc.LineTo({40, 30});
    }
    // Row 14 runs through the middle of the disc, and the scan stops at column 13, so it meets the
    // left side of the ring and not the right one near column 23. The null brush keeps the inside
    // white. The second scan crosses the vertical line at column 40.
    int ring = 0, line = 0;
    for (int x = 0; x < 14; ++x) ring += image.pixel(x, 14) != kWhite;
    for (int x = 34; x < 48; ++x) line += image.pixel(x, 20) != kWhite;
    EXPECT_GE(ring, least);
    EXPECT_GE(line, least);
    // With a least width of 1 the strokes must stay thin, so widening that nobody asked for fails
    // here.
    if (least == 1) { EXPECT_LE(ring + line, 4); }
  }
}

TEST(QPainterDrawContext, NullPenAndNullBrushDrawNothing) {
  // On the pattern a stray stroke shows whatever its colour, white included.
  const QImage original = PatternImage();
  QImage image = original.copy();
  {
    QPainterDrawContext dc(image);
    dc.SelectPen({PenStyle::Null, 1, 0});
    dc.SelectBrush({BrushStyle::Null, 0});
    dc.Rectangle({2, 2, 40, 40});
    dc.Ellipse({2, 2, 40, 40});
    dc.Polygon(std::vector<Point>{{1, 1}, {50, 10}, {20, 45}});
    dc.MoveTo({0, 0});
    dc.LineTo({60, 40});
  }
  EXPECT_EQ(image, original);
}

TEST(QPainterDrawContext, HatchGapsShowWhatIsBehindOrTheBackgroundColour) {
  const QRgb behind = qRgb(0, 200, 0);
  for (const BackgroundMode mode : {BackgroundMode::Transparent, BackgroundMode::Opaque}) {
    QImage image = BlankImage();
    image.fill(behind);
    {
      QPainterDrawContext dc(image);
      dc.SetBkMode(mode);
      // Set in both modes: when the background is transparent this colour must have no effect, and
      // the gaps are then counted in the green behind.
      dc.SetBkColour(Rgb(255, 255, 0));
      dc.SelectPen({PenStyle::Null, 1, 0});
      dc.SelectBrush({BrushStyle::DiagonalCross, 0});
      dc.Rectangle({0, 0, 32, 32});
    }
    const QRect hatched(0, 0, 32, 32);
    const int lines = CountPixels(image, qRgb(0, 0, 0), hatched);
    const int gaps = CountPixels(image, mode == BackgroundMode::Opaque ? qRgb(255, 255, 0) : behind, hatched);
    EXPECT_GT(lines, 32 * 32 / 8);
    EXPECT_GT(gaps, 32 * 32 / 2);
    // Lines and gaps together must fill the square's 1024 pixels exactly, so a blended or third
    // colour anywhere in it fails.
    EXPECT_EQ(lines + gaps, 32 * 32);
    EXPECT_EQ(CountPixels(image, behind, QRect(32, 0, 32, 48)), 32 * 48);
  }
}

TEST(QPainterDrawContext, StyledPensLeaveGaps) {
  for (const PenStyle style : {PenStyle::Dash, PenStyle::Dot}) {
    QImage image = BlankImage();
    {
      QPainterDrawContext dc(image);
      dc.SetBkMode(BackgroundMode::Transparent);
      dc.SelectPen({style, 1, 0});
      dc.MoveTo({0, 5});
      dc.LineTo({64, 5});
      // The pen is not selected again, so the new mode has to act on the pen already in use. The
      // second line has the same start column and length as the first, so its dashes fall alike
      // and its red pixels must number the same 64 - ink.
      dc.SetBkMode(BackgroundMode::Opaque);
      dc.SetBkColour(Rgb(255, 0, 0));
      dc.MoveTo({0, 9});
      dc.LineTo({64, 9});
    }
    const int ink = CountPixels(image, qRgb(0, 0, 0), QRect(0, 5, 64, 1));
    EXPECT_GT(ink, 20);
    EXPECT_EQ(CountPixels(image, kWhite, QRect(0, 5, 64, 1)), 64 - ink);
    EXPECT_EQ(CountPixels(image, qRgb(255, 0, 0), QRect(0, 9, 64, 1)), 64 - ink);
  }
}

// The plane views' mapping: y upwards, logical (0, 2H) at the top left.
TEST(QPainterDrawContext, YUpMappingPutsTwiceTheHeightAtTheTop) {
  const int w = 64;
  const int h = 48;
  QImage image = BlankImage(w, h);
  {
    QPainterDrawContext dc(image);
    dc.SetMapMode(MapMode::Anisotropic);
    // Integer division gives extents of 135 by 101 logical units for 64 by 48 pixels, a little
    // over two units to a pixel. The negative viewport height turns y upwards, and the origin (0,
    // 96) lands on device (0, 0).
    dc.SetWindowExt({w * 4724 / 2231, h * 4724 / 2231});
    dc.SetViewportExt({w, -h});
    dc.SetWindowOrg({0, 2 * h});
    // The top is the larger y here. Ten units are 10 * 64 / 135 = 4.7 pixels across and 10 * 48 /
    // 101 = 4.8 down, so the box ends at pixel 5: (4, 4) is red and (5, 5) stays white.
    dc.FillSolidRect({0, 2 * h, 10, 2 * h - 10}, Rgb(255, 0, 0));
    dc.SelectPen({PenStyle::Null, 1, 0});
    dc.SelectBrush({BrushStyle::Solid, Rgb(0, 0, 255)});
    // Logical y = 0 maps to 96 * 48 / 101 = 45.6 and y = 10 to 40.9, so row 45 is inside the box
    // and row 38 is above it.
    dc.Rectangle({0, 0, 10, 10});
  }
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(4, 4), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(5, 5), kWhite);
  // Logical (0, 0) lies near the bottom left; the box grows upwards from there.
  EXPECT_EQ(image.pixel(0, h - 3), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(0, h - 10), kWhite);
  EXPECT_EQ(image.pixel(10, h - 3), kWhite);
}

TEST(QPainterDrawContext, DeviceClipLimitsFigures) {
  QImage image = BlankImage();
  {
    QPainterDrawContext dc(image);
    dc.SelectBrush({BrushStyle::Solid, 0});
    dc.SetDeviceClip({0, 0, 32, 48});
    dc.Rectangle({0, 0, 64, 48});
    dc.TextOut({34, 10}, "clipped");
    // An empty clip shows nothing at all.
    dc.SetDeviceClip({40, 40, 40, 48});
    dc.FillSolidRect({0, 0, 64, 48}, 0);
  }
  // The rectangle's left, top and bottom edges fall in this area, so the outline from the default
  // pen has to come out black like the fill.
  EXPECT_EQ(CountPixels(image, qRgb(0, 0, 0), QRect(0, 0, 32, 48)), 32 * 48);
  EXPECT_EQ(CountPixels(image, kWhite, QRect(32, 0, 32, 48)), 32 * 48);
}

TEST(QPainterDrawContext, CopyAreaScrollsWithinTheClip) {
  const QImage before = PatternImage();
  QImage image = before;
  {
    QPainterDrawContext dc(image);
    // The 56 columns from 4 to 59 move to 0 to 55 in rows 10 to 29. Each pixel must come from the
    // picture as it was before the call: column 0 gets the old column 4, and column 4 the old
    // column 8, not a value already moved.
    dc.CopyArea({4, 10, 60, 30}, {0, 10});  // left by 4 pixels: source and target overlap
    dc.SetDeviceClip({0, 40, 64, 48});
    dc.CopyArea({0, 0, 64, 8}, {0, 40});  // only what lands in the clip changes
    // A new clip replaces the last one. If it were cut down by the old one, the copy to the top
    // rows would be lost.
    dc.SetDeviceClip({0, 0, 64, 48});
    // Of the source columns 60 to 79 only 60 to 63 exist, so just columns 0 to 3 of the target
    // change. This has to follow the copy above, which reads the same top rows before they are
    // altered.
    dc.CopyArea({60, 0, 80, 8}, {0, 0});  // the part beyond the picture copies nothing
  }
  for (int x = 0; x < 64; ++x) {
    EXPECT_EQ(image.pixel(x, 20), before.pixel(x < 56 ? x + 4 : x, 20)) << x;
    EXPECT_EQ(image.pixel(x, 9), before.pixel(x, 9)) << x;
    EXPECT_EQ(image.pixel(x, 41), before.pixel(x, 1)) << x;
    EXPECT_EQ(image.pixel(x, 2), before.pixel(x < 4 ? x + 60 : x, 2)) << x;
  }
  EXPECT_EQ(image.copy(0, 30, 64, 10), before.copy(0, 30, 64, 10));
}

TEST(QPainterDrawContext, TextAppearsInsideItsRectangle) {
  const Rect box{10, 10, 110, 40};
  const QRect deviceBox(10, 10, 100, 30);
  QImage image = BlankImage(128, 64);
  {
    QPainterDrawContext dc(image);
    dc.SetBkMode(BackgroundMode::Transparent);
    // Forty wide letters are meant to overrun the 100 pixel box, so that the text has to be cut
    // off at its right edge.
    dc.DrawText(std::string(40, 'M'), box, TextFormat::SingleLine);
  }
  const QRect ink = InkBounds(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_TRUE(deviceBox.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  // Clipped at the box, not stopped short of it.
  EXPECT_GE(ink.right(), deviceBox.right() - 3);
}

TEST(QPainterDrawContext, TextFormatPlacesText) {
  const Rect box{0, 0, 120, 60};
  // Box and image have the same size, so distances from the image's edges are also distances from
  // the box's.
  auto inkOf = [&](const char* text, unsigned format) {
    QImage image = BlankImage(120, 60);
    {
      QPainterDrawContext dc(image);
      dc.DrawText(text, box, format);
    }
    return InkBounds(image);
  };
  const QRect left = inkOf("Mass", TextFormat::SingleLine);
  const QRect centre = inkOf("Mass", TextFormat::SingleLine | TextFormat::Centre);
  const QRect right = inkOf("Mass", TextFormat::SingleLine | TextFormat::Right);
  EXPECT_LT(left.left(), 5);
  EXPECT_NEAR(centre.center().x(), 60, 4);
  EXPECT_GT(right.right(), 114);
  EXPECT_LT(left.top(), 10);
  EXPECT_NEAR(inkOf("Mass", TextFormat::SingleLine | TextFormat::VerticalCentre).center().y(), 30, 4);
  EXPECT_GT(inkOf("Mass", TextFormat::SingleLine | TextFormat::Bottom).bottom(), 50);
  // Vertical placement is for single lines only.
  EXPECT_LT(inkOf("Mass", TextFormat::VerticalCentre).top(), 10);

  const char* words = "kinetic energy of the bodies";
  const QRect oneLine = inkOf(words, TextFormat::SingleLine);
  const QRect wrapped = inkOf(words, TextFormat::WordBreak);
  // More than one and a half times the height of a single line can only come from a second line.
  EXPECT_GT(wrapped.height(), oneLine.height() * 3 / 2);
  EXPECT_LE(wrapped.right(), 119);
}

TEST(QPainterDrawContext, TextOutAnchorsTopLeftWithOpaqueBackground) {
  QImage image = BlankImage(128, 48);
  Size extent;
  {
    QPainterDrawContext dc(image);
    dc.SelectFont({"DejaVu Sans", 16, false});
    dc.SetBkColour(Rgb(255, 255, 0));
    dc.SetTextColour(Rgb(0, 0, 255));
    dc.SetRop2(RasterOp::Xor);  // text is not affected
    dc.TextOut({20, 10}, "Velocity");
    // Measured while the 16 unit font is still selected, since this is the size compared with the
    // drawn background after the larger font has been tried.
    extent = dc.GetTextExtent("Velocity");
    EXPECT_GT(dc.GetTextExtent("Velocity, mass").cx, extent.cx);
    dc.SelectFont({"DejaVu Sans", 32, false});
    EXPECT_GT(dc.GetTextExtent("Velocity").cy, extent.cy);
  }
  EXPECT_GE(extent.cy, 16);
  const QRect filled(20, 10, extent.cx, extent.cy);
  // The yellow background counts as ink, so the bounds are those of the whole text cell. It must
  // start at the given point and have exactly the size that GetTextExtent reports.
  EXPECT_EQ(InkBounds(image), filled);
  EXPECT_GT(CountPixels(image, qRgb(0, 0, 255), filled), 20);
  // Background and text colours must account for the whole cell, which rules out blended pixels at
  // the edges of the letters.
  EXPECT_EQ(CountPixels(image, qRgb(255, 255, 0), filled) + CountPixels(image, qRgb(0, 0, 255), filled),
            extent.cx * extent.cy);
}

TEST(QPainterDrawContext, EightBitTextThatIsNotUtf8ReadsAsLatin1) {
  QImage utf8 = BlankImage(96, 32);
  QImage latin1 = BlankImage(96, 32);
  {
    QPainterDrawContext dc(utf8);
    dc.TextOut({2, 2}, "Ap\xC3\xA9ro");
  }
  {
    QPainterDrawContext dc(latin1);
    // The byte E9 would open a three-byte UTF-8 sequence, but the r after it cannot continue one,
    // so the string is not valid UTF-8 and E9 is read as the Latin-1 letter that C3 A9 encodes
    // above. The r also ends the hex escape in the literal; a letter from a to f would be taken
    // into it.
    dc.TextOut({2, 2}, "Ap\xE9ro");
  }
  EXPECT_EQ(utf8, latin1);
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// What the painter itself draws for an ellipse in a box: the polygon of the curve through
// the pixel centres of the box's edge with an outline, the curve of the box without one, and
// the box itself when it is too small to round.
void PainterEllipse(QPainter& p, const QRect& box, bool penVisible) {
  if (box.width() <= 2 || box.height() <= 2) {
    // An outline drawn by drawRect covers one more pixel each way than the size given, hence the 1
    // taken off when there is a pen.
    p.drawRect(penVisible ? QRectF(box.x(), box.y(), box.width() - 1, box.height() - 1) : QRectF(box));
    return;
  }
  QPainterPath path;
  // A box 10 pixels wide gives a curve from 0.5 to 9.5 with a pen and from 0 to 10 without. The
  // curve is turned into a polygon at the origin and then moved by whole pixels, so its shape does
  // not depend on where the box lies.
  path.addEllipse(penVisible ? QRectF(0.5, 0.5, box.width() - 1, box.height() - 1)
                             : QRectF(0, 0, box.width(), box.height()));
  p.drawPolygon(path.toFillPolygon().translated(box.x(), box.y()));
}

QPen PainterPen(PenStyle style, QColor colour) {
  if (style == PenStyle::Null) return QPen(Qt::NoPen);
  QPen pen(colour);
  // A width of zero is Qt's cosmetic pen, one device pixel wide. With the flat cap the stroke is
  // not extended past its end point.
  pen.setWidthF(0.0);
  pen.setCapStyle(Qt::FlatCap);
  if (style == PenStyle::Dash) pen.setDashPattern({18, 6});
  if (style == PenStyle::Dot) pen.setDashPattern({3, 3});
  return pen;
}

// Discs of every size to 24 pixels each way, with each pen and brush the views give them,
// gaps opaque or not, on and across the edges of a clip: the pixels the painter gives them.
TEST(QPainterDrawContext, DiscsHaveThePaintersPixels) {
  const QRect clip(7, 5, 90, 70);
  const COLORREF pen = Rgb(10, 20, 30), fill = Rgb(200, 100, 50), back = Rgb(0, 250, 0);
  for (const PenStyle penStyle : {PenStyle::Null, PenStyle::Solid, PenStyle::Dash, PenStyle::Dot}) {
    for (const BrushStyle brushStyle : {BrushStyle::Null, BrushStyle::Solid}) {
      for (const BackgroundMode mode : {BackgroundMode::Transparent, BackgroundMode::Opaque}) {
        QImage discs = PatternImage(110, 90), painter = discs.copy();
        {
          QPainterDrawContext dc(discs);
          // QRect's right and bottom are the last pixels inside, 96 and 74, while the context's
          // clip excludes its right and bottom edges, so 1 is added to each.
          dc.SetDeviceClip({clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1});
          dc.SelectPen({penStyle, 1, pen});
          dc.SelectBrush({brushStyle, fill});
          dc.SetBkMode(mode);
          dc.SetBkColour(back);
          QPainter p(&painter);
          p.setRenderHint(QPainter::Antialiasing, false);
          p.setClipRect(clip);
          p.setPen(PainterPen(penStyle, QColor(10, 20, 30)));
          p.setBrush(brushStyle == BrushStyle::Solid ? QBrush(QColor(200, 100, 50)) : QBrush(Qt::NoBrush));
          p.setBackgroundMode(mode == BackgroundMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
          p.setBackground(QColor(0, 250, 0));
          for (int w = 1; w <= 24; ++w) {
            // The step depends on the width, which spreads the sizes without trying each pair:
            // width 5 takes all 24 heights, width 4 only 1, 6, 11, 16 and 21.
            for (int h = 1; h <= 24; h += (w % 5) + 1) {
              // Inside the clip, and across its left and top and its right and bottom edges.
              for (const QPoint at : {QPoint(20 + w, 15 + h), QPoint(clip.left() - w / 2, clip.top() - h / 3),
                                      QPoint(clip.right() - w / 3, clip.bottom() - h / 2)}) {
                const QRect box(at, QSize(w, h));
                // Both images get the same discs in the same order. That matters because the discs
                // overlap, and later ones cover earlier ones.
                dc.Ellipse({box.left(), box.top(), box.left() + w, box.top() + h});
                PainterEllipse(p, box, penStyle != PenStyle::Null);
              }
            }
          }
        }
        SCOPED_TRACE(testing::Message() << "pen " << int(penStyle) << " brush " << int(brushStyle) << " mode "
                                        << int(mode));
        int differing = 0;
        for (int y = 0; y < discs.height(); ++y)
          for (int x = 0; x < discs.width(); ++x) differing += discs.pixel(x, y) != painter.pixel(x, y);
        // Counted first and checked once, so a mismatch gives one message for each combination of
        // pen, brush and mode rather than one for each pixel.
        EXPECT_EQ(differing, 0);
      }
    }
  }
}

// Short solid hairlines in every direction, at places all over the picture: the pixels the
// painter gives them, the last one left out.
TEST(QPainterDrawContext, ShortHairlinesHaveThePaintersPixels) {
  QImage lines = BlankImage(300, 300), painter = lines.copy();
  {
    QPainterDrawContext dc(lines);
    dc.SelectPen({PenStyle::Solid, 1, Rgb(0, 0, 200)});
    QPainter p(&painter);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(PainterPen(PenStyle::Solid, QColor(0, 0, 200)));
    int n = 0;
    for (int dx = -64; dx <= 64; dx += 3) {
      for (int dy = -64; dy <= 64; dy += 5) {
        // The starts run from 70 to 229 in both directions and the offsets from -64 to 62, so
        // every line stays between 6 and 291, inside the image. The factors scatter successive
        // lines: the first starts at (70, 70), the second at (107, 123).
        const Point from{70 + (n * 37) % 160, 70 + (n * 53) % 160};
        ++n;
        const Point line[2] = {from, {from.x + dx, from.y + dy}};
        dc.Polyline(line);
        const QPoint ends[2] = {QPoint(line[0].x, line[0].y), QPoint(line[1].x, line[1].y)};
        p.drawPolyline(ends, 2);
      }
    }
  }
  EXPECT_EQ(lines, painter);
}

}  // namespace
}  // namespace qw
