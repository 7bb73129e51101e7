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
// Pixels follow the usual rules of a desktop drawing surface: no antialiasing, so XOR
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
  const QFont& CurrentQFont() const;
  // A filled figure on a page, with its hatch drawn as lines.
  void DrawOnPage(const QPainterPath& figure);
  // The device box of a logical box: normalised, right and bottom exclusive.
  QRect DeviceBox(const Rect& logical) const;
  const std::vector<QPoint>& DevicePoints(std::span<const Point> points);
  // The closed outline of the ellipse inscribed in a box of this size at the origin.
  static const QPolygonF& EllipseOutline(int width, int height, bool penVisible);

  QImage* image_;          // null on a page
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
  bool penVisible_ = true;
  bool clipEmpty_ = false;

  mutable std::optional<Font> fontKey_;
  mutable QFont font_;
};

}  // namespace qw
