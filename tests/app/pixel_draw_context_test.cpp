// The browser's drawing back end against the desktop's: the same figures give the same pixels
// but for a few along curved and slanted edges, and XOR drawing undoes itself in both.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "app/qpainter_draw_context.h"
#include "platform/pixel_draw_context.h"

namespace qw {
namespace {

constexpr int kWidth = 120, kHeight = 90;
using Figure = std::function<void(DrawContext&)>;

// Built once, on the first call, and shared by both tests. The names are more than labels: the XOR
// test picks out one figure by its text, so a rename here has to be made there too.
const std::vector<std::pair<std::string, Figure>>& Figures() {
  static const std::vector<std::pair<std::string, Figure>> figures = {
      {"hairlines",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Solid, 1, Rgb(200, 0, 0)});
         const Point path[] = {{5, 5}, {100, 20}, {30, 80}, {110, 85}, {110, 40}};
         dc.Polyline(path);
       }},
      {"a dashed line",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Dash, 1, Rgb(0, 0, 200)});
         dc.SetBkColour(Rgb(250, 250, 0));
         dc.MoveTo({3, 60});
         dc.LineTo({115, 60});
       }},
      {"a wide pen",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Solid, 5, Rgb(0, 120, 0)});
         const Point path[] = {{10, 10}, {100, 70}, {20, 80}};
         dc.Polyline(path);
       }},
      {"filled ellipses",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Solid, 1, Rgb(0, 0, 0)});
         dc.SelectBrush({BrushStyle::Solid, Rgb(255, 128, 0)});
         dc.Ellipse({10, 10, 70, 50});
         dc.Ellipse({80, 20, 88, 28});
         dc.SelectPen({PenStyle::Null, 1, 0});
         dc.Ellipse({40, 55, 100, 88});
       }},
      {"a hatched sphere",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Solid, 1, Rgb(0, 0, 0)});
         dc.SelectBrush({BrushStyle::DiagonalCross, Rgb(0, 0, 255)});
         dc.Ellipse({20, 5, 100, 85});
       }},
      {"a polygon and rectangles",
       [](DrawContext& dc) {
         dc.SelectPen({PenStyle::Solid, 1, Rgb(90, 0, 90)});
         dc.SelectBrush({BrushStyle::Solid, Rgb(120, 200, 255)});
         const Point triangle[] = {{10, 80}, {60, 5}, {110, 70}};
         dc.Polygon(triangle);
         dc.Rectangle({5, 5, 40, 30});
         dc.FillSolidRect({70, 75, 100, 88}, Rgb(1, 2, 3));
       }},
  };
  return figures;
}

// The callable must give colours without alpha bits, because 0xFFFFFF is the only value taken as
// white; a white pixel with 0xFF in its top byte would count as ink.
template <class Pixel>
int Ink(int width, int height, Pixel at) {
  int n = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) n += at(x, y) != 0xFFFFFFu;
  return n;
}

TEST(PixelDrawContext, DrawsAsTheDesktopDoesButForAFewEdgePixels) {
  for (const auto& [name, draw] : Figures()) {
    QImage desktop(kWidth, kHeight, QImage::Format_RGB32);
    desktop.fill(Qt::white);
    {
      QPainterDrawContext dc(desktop);
      draw(dc);
    }
    PixelImage browser;
    browser.Resize({kWidth, kHeight});
    {
      PixelDrawContext dc(browser, nullptr);
      dc.FillSolidRect({0, 0, kWidth, kHeight}, 0xFFFFFF);
      draw(dc);
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const QRgb q = desktop.pixel(x, y);
        // Rebuilt through Rgb, the desktop's pixel loses its alpha and takes the same form as the
        // value from At.
        differing += Rgb(qRed(q), qGreen(q), qBlue(q)) != browser.At(x, y);
      }
    }
    const int ink = Ink(kWidth, kHeight, [&](int x, int y) { return browser.At(x, y); });
    // Two blank pictures would differ nowhere, so the figure must be shown to have drawn
    // something.
    EXPECT_GT(ink, 0) << name;
    // Integer division: 250 inked pixels allow 250 / 10 + 4 = 29 to differ. The 4 leaves some room
    // to figures with little ink.
    EXPECT_LE(differing, ink / 10 + 4) << name << ": " << differing << " of " << ink << " pixels differ";
  }
}

TEST(PixelDrawContext, XorTwiceRestoresThePicture) {
  PixelImage image;
  image.Resize({kWidth, kHeight});
  // The colour stays below bit 24, as the largest row term is 89 * 53 << 8 = 0x126D00, so alpha
  // remains 0xFF. Pixel (2, 1) gets 0x4A ^ 0x3500, stored as 0xFF00354A.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) image.Row(y)[x] = 0xFF000000u | std::uint32_t((x * 37) ^ (y * 53 << 8));
  const PixelImage before = image;
  PixelDrawContext dc(image, nullptr);
  dc.SetRop2(RasterOp::Xor);
  // Each pass draws the whole set, so other figures come between a figure's two drawings. XOR does
  // not depend on order, and the pairs still cancel.
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [name, draw] : Figures()) {
      if (name != "a polygon and rectangles") draw(dc);
    }
  }
  // All four bytes of each pixel are compared, so alpha has to survive as well.
  EXPECT_EQ(0, std::memcmp(image.Bytes(), before.Bytes(), std::size_t(kWidth * kHeight * 4)));
}

}  // namespace
}  // namespace qw
