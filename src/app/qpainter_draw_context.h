#pragma once

#include <QFont>
#include <QPainter>
#include <QPolygonF>
#include <optional>
#include <utility>
#include <vector>

#include "platform/draw_context.h"

class QImage;
class QPainterPath;
class QPaintDevice;
class QTransform;

namespace qw {

// Draws into an image the caller owns (RGB32 or ARGB32), which must outlive the context, or
// onto a page (below).
// The painter stays open for the context's life, so a view can keep one persistent image
// and draw into it between repaints; the image must not be copied while the context lives
// (a copy would share the pixels being painted).
//
// Pixels follow the usual rules of a desktop drawing surface (unless a style asks for smooth
// edges, wider lines and larger text): no antialiasing, so XOR
// drawing is exact and a second XOR restores the picture; boxes exclude their right and
// bottom edges; hairlines omit one end pixel so polylines join without overdraw; styled
// pens and hatched brushes fill their gaps with the background colour in opaque mode.
// Text ignores the raster operation. Under XOR or mask, a figure with both an outline
// and a fill combines the two where they overlap, so draw those with Copy.
class QPainterDrawContext final : public DrawContext {
 public:
  explicit QPainterDrawContext(QImage& image);
  // Draws on a page (a printer, a PDF, a print preview) in lines and curves: the context's
  // size x size units go onto the page through toPage, and nothing is drawn outside them. A
  // one-pixel line there is hairline units wide, so that it shows on paper. Raster operations
  // draw as copies, and CopyArea copies nothing: a page keeps no pixels to combine with.
  QPainterDrawContext(QPaintDevice& page, Size size, const QTransform& toPage, double hairline);
  ~QPainterDrawContext() override;
  QPainterDrawContext(const QPainterDrawContext&) = delete;
  QPainterDrawContext& operator=(const QPainterDrawContext&) = delete;

  // The style's pens and fonts, smoothing and colours from the next figure on.
  void SetDrawStyle(const DrawStyle& style) override;
  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Ellipse(const Rect& box) override;
  void Rectangle(const Rect& box) override;
  void FillSolidRect(const Rect& box, COLORREF colour) override;
  void TextOut(Point topLeft, std::string_view text) override;
  void DrawText(std::string_view text, const Rect& box, unsigned format) override;
  Size GetTextExtent(std::string_view text) const override;
  void CopyArea(const Rect& box, Point to) override;

 private:
  // Bring the painter in line with the selected objects; false when nothing can show.
  bool PrepareFigure();
  bool PrepareText();
  bool ApplyClip();
  void ApplyPen();
  void ApplyBrush();
  void ApplyBackground();
  void ApplyCompositionMode(QPainter::CompositionMode mode);
  void ApplySmoothing(bool smooth);
  // A line's or a text's colour as the style wants it.
  COLORREF Ink(COLORREF colour) const;
  const QFont& CurrentQFont() const;
  // A filled figure on a page, with its hatch drawn as lines.
  void DrawOnPage(const QPainterPath& figure);
  // The device box of a logical box: normalised, right and bottom exclusive.
  QRect DeviceBox(const Rect& logical) const;
  const std::vector<QPoint>& DevicePoints(std::span<const Point> points);
  // The closed outline of the ellipse inscribed in a box of this size at the origin.
  static const QPolygonF& EllipseOutline(int width, int height, bool penVisible);
  // The figure Ellipse draws in a box of this size at the origin, with the painter as it is set.
  static void DrawEllipseFigure(QPainter& painter, const QRect& box, bool penVisible);
  // An ellipse of the screen copied in the selected colours from a mask of its shape, which
  // the painter draws once for each size and style; false when it needs the painter (a
  // raster operation, a wide pen, a hatch, a page). Boxes of one or two pixels each way are
  // filled at once.
  bool PaintDisc(const QRect& box);
  // A short solid hairline of the screen from a to b (device points) plotted from the pixels
  // the painter gives a line of that run and rise, which do not depend on where it starts;
  // false when it needs the painter (a style, a raster operation, a page, a clip it crosses).
  bool PaintLine(Point a, Point b);
  // Whether figures may be written straight into the image's pixels: a screen image, copied,
  // in the plain style.
  bool PlainPixels() const;

  QImage* image_;          // null on a page
  uchar* bits_ = nullptr;  // the image's pixels, which discs are copied into
  qsizetype bytesPerLine_ = 0;
  double hairline_ = 0.0;  // 0: the one-pixel cosmetic line of the screen
  QPainter painter_;
  QRect imageRect_;
  std::vector<QPoint> pointBuffer_;

  // What the painter holds now, to skip redundant state changes in long runs of figures.
  std::optional<Pen> appliedPen_;
  std::optional<Brush> appliedBrush_;
  std::optional<Rect> appliedClip_;
  std::optional<std::pair<BackgroundMode, COLORREF>> appliedBackground_;
  std::optional<QPainter::CompositionMode> appliedMode_;
  std::optional<bool> appliedSmoothing_;
  bool penVisible_ = true;
  bool clipEmpty_ = false;

  mutable std::optional<Font> fontKey_;
  mutable QFont font_;
};

}  // namespace qw
