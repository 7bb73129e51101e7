#include "app/qpainter_draw_context.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "app/qt_colour.h"
#include "app/qt_text.h"

namespace qw {

namespace {

QPainter::CompositionMode ModeOf(RasterOp op) {
  switch (op) {
    case RasterOp::Xor:
      // Bitwise on the colour bits; CompositionMode_Xor would blend by alpha instead.
      return QPainter::RasterOp_SourceXorDestination;
    case RasterOp::Mask: return QPainter::RasterOp_SourceAndDestination;
    case RasterOp::Copy: break;
  }
  // Not CompositionMode_Source: the see-through parts of hatch brushes must stay untouched.
  return QPainter::CompositionMode_SourceOver;
}

int QtTextFlags(unsigned format) {
  int flags = 0;
  if (format & TextFormat::Centre)
    flags |= Qt::AlignHCenter;
  else if (format & TextFormat::Right)
    flags |= Qt::AlignRight;
  else
    flags |= Qt::AlignLeft;
  // Vertical placement only means something for a single line; wrapped text starts at the top.
  if (format & TextFormat::SingleLine) {
    flags |= Qt::TextSingleLine;
    if (format & TextFormat::VerticalCentre)
      flags |= Qt::AlignVCenter;
    else if (format & TextFormat::Bottom)
      flags |= Qt::AlignBottom;
    else
      flags |= Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
    if (format & TextFormat::WordBreak) flags |= Qt::TextWordWrap;
  }
  return flags;
}

}  // namespace

QPainterDrawContext::QPainterDrawContext(QImage& image)
    : DrawContext(Size{image.width(), image.height()}), image_(&image), imageRect_(image.rect()) {
  assert(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
         image.format() == QImage::Format_ARGB32_Premultiplied);
  bits_ = image.bits();
  bytesPerLine_ = image.bytesPerLine();
  painter_.begin(&image);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  // Aliased text redrawn in place stays the same; blended edges would darken with each pass.
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
}

QPainterDrawContext::QPainterDrawContext(QPaintDevice& page, Size size, const QTransform& toPage, double hairline)
    : DrawContext(size), image_(nullptr), hairline_(hairline), imageRect_(0, 0, size.cx, size.cy) {
  painter_.begin(&page);
  painter_.setTransform(toPage);
  painter_.setRenderHint(QPainter::Antialiasing, true);
}

QPainterDrawContext::~QPainterDrawContext() { painter_.end(); }

void QPainterDrawContext::SetDrawStyle(const DrawStyle& style) {
  DrawContext::SetDrawStyle(style);
  appliedPen_.reset();
  fontKey_.reset();
}

COLORREF QPainterDrawContext::Ink(COLORREF colour) const {
  const DrawStyle& style = GetDrawStyle();
  return style.standOut ? StandingOut(colour, style.background) : colour;
}

void QPainterDrawContext::ApplySmoothing(bool smooth) {
  // A page is always drawn smooth.
  if (!image_ || appliedSmoothing_ == smooth) return;
  appliedSmoothing_ = smooth;
  painter_.setRenderHint(QPainter::Antialiasing, smooth);
  painter_.setRenderHint(QPainter::TextAntialiasing, smooth);
}

bool QPainterDrawContext::ApplyClip() {
  const Rect& clip = GetDeviceClip();
  if (appliedClip_ != clip) {
    appliedClip_ = clip;
    const QRect r = QRect(clip.left, clip.top, clip.Width(), clip.Height()) & imageRect_;
    clipEmpty_ = r.isEmpty();
    // A page is larger than the picture: lines across the whole view stop at its edges there.
    if (r == imageRect_ && image_)
      painter_.setClipping(false);
    else if (!clipEmpty_)
      painter_.setClipRect(r);
  }
  return !clipEmpty_;
}

void QPainterDrawContext::ApplyPen() {
  const Pen& pen = GetPen();
  if (appliedPen_ == pen) return;
  appliedPen_ = pen;
  penVisible_ = pen.style != PenStyle::Null;
  if (!penVisible_) {
    painter_.setPen(Qt::NoPen);
    return;
  }
  QPen qpen(ToQColor(Ink(pen.colour)));
  const int width = std::max(pen.width, GetDrawStyle().leastPenWidth);
  const bool hairline = width <= 1;
  if (hairline) {
    // On the screen width 0 is the one-pixel hairline, on a page the least line that shows;
    // the flat cap leaves out the end pixel.
    qpen.setWidthF(hairline_);
    qpen.setCapStyle(Qt::FlatCap);
    // Dashes and dots only exist on hairlines; wider pens draw solid.
    if (pen.style == PenStyle::Dash) qpen.setDashPattern({18, 6});
    if (pen.style == PenStyle::Dot) qpen.setDashPattern({3, 3});
  } else {
    qpen.setWidth(width);
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
    // A line widened by the style keeps its dashes or dots, in its own width.
    if (pen.width <= 1 && pen.style == PenStyle::Dash) qpen.setStyle(Qt::DashLine);
    if (pen.width <= 1 && pen.style == PenStyle::Dot) qpen.setStyle(Qt::DotLine);
  }
  painter_.setPen(qpen);
}

void QPainterDrawContext::ApplyBrush() {
  const Brush& brush = GetBrush();
  if (appliedBrush_ == brush) return;
  appliedBrush_ = brush;
  switch (brush.style) {
    case BrushStyle::Solid: painter_.setBrush(ToQColor(brush.colour)); break;
    case BrushStyle::DiagonalCross: painter_.setBrush(QBrush(ToQColor(brush.colour), Qt::DiagCrossPattern)); break;
    case BrushStyle::Null: painter_.setBrush(Qt::NoBrush); break;
  }
}

void QPainterDrawContext::ApplyBackground() {
  const std::pair<BackgroundMode, COLORREF> background{GetBkMode(), GetBkColour()};
  if (appliedBackground_ == background) return;
  appliedBackground_ = background;
  painter_.setBackgroundMode(background.first == BackgroundMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.setBackground(ToQColor(background.second));
}

void QPainterDrawContext::ApplyCompositionMode(QPainter::CompositionMode mode) {
  if (!image_ && mode >= QPainter::RasterOp_SourceOrDestination) mode = QPainter::CompositionMode_SourceOver;
  if (appliedMode_ == mode) return;
  appliedMode_ = mode;
  painter_.setCompositionMode(mode);
}

bool QPainterDrawContext::PrepareFigure() {
  if (!ApplyClip()) return false;
  ApplyPen();
  ApplyBrush();
  ApplyBackground();
  ApplyCompositionMode(ModeOf(GetRop2()));
  // XOR and mask combine bits: smoothed edges would leave traces when drawn again.
  ApplySmoothing(GetDrawStyle().antialias && GetRop2() == RasterOp::Copy);
  return true;
}

bool QPainterDrawContext::PrepareText() {
  if (!ApplyClip()) return false;
  painter_.setFont(CurrentQFont());
  painter_.setPen(ToQColor(Ink(GetTextColour())));
  ApplySmoothing(GetDrawStyle().antialias);
  appliedPen_.reset();
  // The opaque background of text is filled by hand over the text's own extent.
  painter_.setBackgroundMode(Qt::TransparentMode);
  appliedBackground_.reset();
  ApplyCompositionMode(QPainter::CompositionMode_SourceOver);
  return true;
}

const QFont& QPainterDrawContext::CurrentQFont() const {
  const Font& font = GetFont();
  if (fontKey_ != font) {
    fontKey_ = font;
    font_ = QFont(ToQString(font.family));
    font_.setPixelSize(std::max({1, font.pixelHeight, GetDrawStyle().leastFontHeight}));
    font_.setBold(font.bold);
    font_.setStyleStrategy(GetDrawStyle().antialias ? QFont::PreferAntialias : QFont::NoAntialias);
  }
  return font_;
}

QRect QPainterDrawContext::DeviceBox(const Rect& logical) const {
  const Rect d = LPtoDP(logical).Normalized();
  return QRect(d.left, d.top, d.Width(), d.Height());
}

const std::vector<QPoint>& QPainterDrawContext::DevicePoints(std::span<const Point> points) {
  pointBuffer_.clear();
  for (const Point& p : points) {
    const Point d = LPtoDP(p);
    pointBuffer_.emplace_back(d.x, d.y);
  }
  return pointBuffer_;
}

void QPainterDrawContext::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  if (points.size() == 2 && PaintLine(LPtoDP(points[0]), LPtoDP(points[1]))) return;
  if (!PrepareFigure() || !penVisible_) return;
  const auto& device = DevicePoints(points);
  painter_.drawPolyline(device.data(), int(device.size()));
}

void QPainterDrawContext::Polygon(std::span<const Point> points) {
  if (points.size() < 2 || !PrepareFigure()) return;
  const auto& device = DevicePoints(points);
  if (!image_) {
    QPainterPath figure;
    figure.addPolygon(QPolygonF(QPolygon(QList<QPoint>(device.begin(), device.end()))));
    figure.closeSubpath();
    DrawOnPage(figure);
    return;
  }
  painter_.drawPolygon(device.data(), int(device.size()));
}

void QPainterDrawContext::DrawOnPage(const QPainterPath& figure) {
  const Brush& brush = GetBrush();
  if (brush.style != BrushStyle::DiagonalCross) {
    painter_.drawPath(figure);
    return;
  }
  // Qt's hatch is a pattern of the device's dots, too fine to see on paper: the hatch is drawn
  // in lines, as far apart as puts on the figure the screen's share of ink (each way one pixel
  // in eight of every row).
  const double spacing = 8.0 * std::sqrt(2.0) * hairline_;
  painter_.save();
  if (GetBkMode() == BackgroundMode::Opaque) painter_.fillPath(figure, ToQColor(GetBkColour()));
  painter_.setClipPath(figure, Qt::IntersectClip);
  QPen hatch(ToQColor(brush.colour));
  hatch.setWidthF(hairline_);
  painter_.setPen(hatch);
  const QRectF box = figure.boundingRect();
  for (double along = 0.0; along <= box.width() + box.height(); along += spacing) {
    painter_.drawLine(QPointF(box.left() + along, box.top()), QPointF(box.left() + along - box.height(), box.bottom()));
    painter_.drawLine(QPointF(box.left() + along - box.height(), box.top()), QPointF(box.left() + along, box.bottom()));
  }
  painter_.restore();
  if (penVisible_) painter_.strokePath(figure, painter_.pen());
}

// Outlines run along the box's outermost pixels, so the outline's path is one pixel
// smaller than the box; fills alone cover the whole box.
void QPainterDrawContext::Ellipse(const Rect& logical) {
  const QRect box = DeviceBox(logical);
  if (box.isEmpty() || PaintDisc(box) || !PrepareFigure()) return;
  // A page has no pixels to keep to: the true curve, its outline on the box's edge pixels.
  if (!image_) {
    QPainterPath figure;
    figure.addEllipse(penVisible_ ? QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(box));
    DrawOnPage(figure);
    return;
  }
  DrawEllipseFigure(painter_, box, penVisible_);
}

void QPainterDrawContext::DrawEllipseFigure(QPainter& painter, const QRect& box, bool penVisible) {
  // Too small to round: the ellipse inscribed in a box of one or two pixels is the box.
  if (box.width() <= 2 || box.height() <= 2) {
    painter.drawRect(penVisible ? QRectF(box.x(), box.y(), box.width() - 1, box.height() - 1) : QRectF(box));
    return;
  }
  painter.drawPolygon(EllipseOutline(box.width(), box.height(), penVisible).translated(box.x(), box.y()));
}

namespace {

// What a disc's mask says of each pixel of its box.
enum DiscPixel : std::uint8_t { kUntouched, kBrushPixel, kPenPixel, kBackgroundPixel };

struct DiscMask {
  int width = 0;
  std::vector<std::uint8_t> pixels;
};

// The colours the painter would put in an image of these formats: opaque, alpha in the top byte.
QRgb PixelOf(COLORREF c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// The hairline pen the painter draws masks with, in the colour that marks its pixels.
QPen MarkerPen() {
  QPen pen(Qt::blue);
  pen.setWidthF(0.0);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

}  // namespace

bool QPainterDrawContext::PlainPixels() const {
  // Wider, smoothed or recoloured strokes (projector mode) are the painter's own.
  const DrawStyle& style = GetDrawStyle();
  return image_ && GetRop2() == RasterOp::Copy && style.leastPenWidth <= 1 && !style.antialias && !style.standOut;
}

bool QPainterDrawContext::PaintLine(Point a, Point b) {
  constexpr int kReach = 64;
  const Pen& pen = GetPen();
  if (!PlainPixels() || pen.style != PenStyle::Solid || pen.width > 1) return false;
  const int dx = b.x - a.x, dy = b.y - a.y;
  if (dx < -kReach || dx > kReach || dy < -kReach || dy > kReach) return false;
  const QRect clip =
      QRect(GetDeviceClip().left, GetDeviceClip().top, GetDeviceClip().Width(), GetDeviceClip().Height()) & imageRect_;
  if (!clip.contains(
          QRect(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), QPoint(std::max(a.x, b.x), std::max(a.y, b.y)))))
    return false;
  // The pixels of each run and rise, as offsets from the start, drawn by the painter itself
  // the first time they are asked for.
  static std::vector<std::vector<std::pair<std::int8_t, std::int8_t>>> lines((2 * kReach + 1) * (2 * kReach + 1));
  static std::vector<bool> known(lines.size());
  const std::size_t key = std::size_t((dy + kReach) * (2 * kReach + 1) + dx + kReach);
  if (!known[key]) {
    const int side = 2 * kReach + 3;
    QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter marker(&drawn);
    marker.setRenderHint(QPainter::Antialiasing, false);
    marker.setPen(MarkerPen());
    const QPoint from(kReach + 1, kReach + 1);
    const QPoint ends[2] = {from, from + QPoint(dx, dy)};
    marker.drawPolyline(ends, 2);
    marker.end();
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        if (qAlpha(drawn.pixel(x, y)) != 0)
          lines[key].emplace_back(std::int8_t(x - from.x()), std::int8_t(y - from.y()));
      }
    }
    known[key] = true;
  }
  const QRgb colour = PixelOf(pen.colour);
  for (const auto& [x, y] : lines[key]) {
    reinterpret_cast<QRgb*>(bits_ + qsizetype(a.y + y) * bytesPerLine_)[a.x + x] = colour;
  }
  return true;
}

bool QPainterDrawContext::PaintDisc(const QRect& box) {
  const Pen& pen = GetPen();
  const Brush& brush = GetBrush();
  if (!PlainPixels() || pen.width > 1 || brush.style == BrushStyle::DiagonalCross) return false;
  const bool penVisible = pen.style != PenStyle::Null;
  const bool filled = brush.style != BrushStyle::Null;
  const QRect clip =
      QRect(GetDeviceClip().left, GetDeviceClip().top, GetDeviceClip().Width(), GetDeviceClip().Height()) & imageRect_;
  const QRect target = box & clip;
  // The painter starts the dashes of an outline afresh where the clip cuts it.
  if (penVisible && pen.style != PenStyle::Solid && target != box) return false;
  const auto row = [this](int y) { return reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * bytesPerLine_); };

  if (box.width() <= 2 && box.height() <= 2 && pen.style != PenStyle::Dot) {
    // The box itself, in the pen's colour where the pen has a length to draw (no dash is as
    // short as the outline), else the brush's.
    const bool dot = box.width() == 1 && box.height() == 1;
    if (!(penVisible ? !dot : filled)) return true;
    const QRgb colour = PixelOf(penVisible ? pen.colour : brush.colour);
    for (int y = target.top(); y <= target.bottom(); ++y) {
      for (int x = target.left(); x <= target.right(); ++x) row(y)[x] = colour;
    }
    return true;
  }

  // Gaps of a styled pen show the background in opaque mode; a solid pen has none.
  const bool opaqueGaps = penVisible && pen.style != PenStyle::Solid && GetBkMode() == BackgroundMode::Opaque;
  const std::uint64_t key = std::uint64_t(box.width()) | std::uint64_t(box.height()) << 20 |
                            std::uint64_t(pen.style) << 40 | std::uint64_t(filled) << 44 |
                            std::uint64_t(opaqueGaps) << 45;
  // Masks of discs of one size and style; emptied now and then so that zooming cannot grow
  // it without end. Runs of discs alike, as a gas paints, skip the search.
  static std::unordered_map<std::uint64_t, DiscMask> masks;
  static const DiscMask* last = nullptr;
  static std::uint64_t lastKey = ~std::uint64_t(0);
  if (key != lastKey) {
    auto it = masks.find(key);
    if (it == masks.end()) {
      if (masks.size() >= 4096) masks.clear();
      // The painter draws the figure once in marker colours on a transparent image.
      QImage drawn(box.size(), QImage::Format_ARGB32_Premultiplied);
      drawn.fill(Qt::transparent);
      QPainter marker(&drawn);
      marker.setRenderHint(QPainter::Antialiasing, false);
      QPen markerPen = MarkerPen();
      if (pen.style == PenStyle::Dash) markerPen.setDashPattern({18, 6});
      if (pen.style == PenStyle::Dot) markerPen.setDashPattern({3, 3});
      marker.setPen(penVisible ? markerPen : QPen(Qt::NoPen));
      marker.setBrush(filled ? QBrush(Qt::red) : QBrush(Qt::NoBrush));
      marker.setBackgroundMode(opaqueGaps ? Qt::OpaqueMode : Qt::TransparentMode);
      marker.setBackground(Qt::green);
      DrawEllipseFigure(marker, QRect(QPoint(0, 0), box.size()), penVisible);
      marker.end();
      DiscMask mask{box.width(), std::vector<std::uint8_t>(std::size_t(box.width()) * std::size_t(box.height()))};
      for (int y = 0; y < box.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < box.width(); ++x) {
          const QRgb v = line[x];
          mask.pixels[std::size_t(y * box.width() + x)] = qAlpha(v) == 0    ? kUntouched
                                                          : qBlue(v) == 255 ? kPenPixel
                                                          : qRed(v) == 255  ? kBrushPixel
                                                                            : kBackgroundPixel;
        }
      }
      it = masks.emplace(key, std::move(mask)).first;
    }
    last = &it->second;
    lastKey = key;
  }
  const QRgb colours[4] = {0, PixelOf(brush.colour), PixelOf(pen.colour), PixelOf(GetBkColour())};
  for (int y = target.top(); y <= target.bottom(); ++y) {
    const std::uint8_t* from = last->pixels.data() + std::size_t((y - box.y()) * last->width - box.x());
    QRgb* to = row(y);
    for (int x = target.left(); x <= target.right(); ++x) {
      if (const std::uint8_t p = from[x]) to[x] = colours[p];
    }
  }
  return true;
}

const QPolygonF& QPainterDrawContext::EllipseOutline(int width, int height, bool penVisible) {
  // Flattening the curves is most of the cost of a sphere, and bodies of one size share an
  // outline; the cache is emptied now and then so that zooming cannot grow it without end.
  static std::map<std::tuple<int, int, bool>, QPolygonF> outlines;
  const auto key = std::make_tuple(width, height, penVisible);
  if (const auto it = outlines.find(key); it != outlines.end()) return it->second;
  if (outlines.size() >= 4096) outlines.clear();
  // Through a path, not drawEllipse: Qt's shortcut for small ellipses drops a row of the
  // fill and changes size with the background mode. Outlines pass through pixel centres
  // so that they reach the box's edges.
  QPainterPath path;
  if (penVisible)
    path.addEllipse(QRectF(0.5, 0.5, width - 1, height - 1));
  else
    path.addEllipse(QRectF(0, 0, width, height));
  return outlines.emplace(key, path.toFillPolygon()).first->second;
}

void QPainterDrawContext::Rectangle(const Rect& logical) {
  const QRect box = DeviceBox(logical);
  if (box.isEmpty() || !PrepareFigure()) return;
  const QRectF shape = penVisible_ ? QRectF(box.x(), box.y(), box.width() - 1, box.height() - 1) : QRectF(box);
  if (!image_) {
    QPainterPath figure;
    figure.addRect(shape);
    DrawOnPage(figure);
    return;
  }
  painter_.drawRect(shape);
}

void QPainterDrawContext::FillSolidRect(const Rect& logical, COLORREF colour) {
  const QRect box = DeviceBox(logical);
  if (box.isEmpty() || !ApplyClip()) return;
  ApplyCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.fillRect(box, ToQColor(colour));
}

void QPainterDrawContext::TextOut(Point topLeft, std::string_view text) {
  if (text.empty() || !PrepareText()) return;
  const QString s = ToQString(text);
  const QFontMetrics metrics(CurrentQFont());
  const Point d = LPtoDP(topLeft);
  if (GetBkMode() == BackgroundMode::Opaque)
    painter_.fillRect(QRect(d.x, d.y, metrics.horizontalAdvance(s), metrics.height()), ToQColor(GetBkColour()));
  painter_.drawText(QPoint(d.x, d.y + metrics.ascent()), s);
}

void QPainterDrawContext::DrawText(std::string_view text, const Rect& logical, unsigned format) {
  const QRect box = DeviceBox(logical);
  if (text.empty() || box.isEmpty() || !PrepareText()) return;
  const QString s = ToQString(text);
  const int flags = QtTextFlags(format);
  if (GetBkMode() == BackgroundMode::Opaque)
    painter_.fillRect(painter_.boundingRect(box, flags, s) & box, ToQColor(GetBkColour()));
  // Without Qt::TextDontClip the text is clipped to the box as well as to the clip rectangle.
  painter_.drawText(box, flags, s);
}

void QPainterDrawContext::CopyArea(const Rect& logical, Point to) {
  const QRect source = DeviceBox(logical) & imageRect_;
  if (!image_ || source.isEmpty() || !ApplyClip()) return;
  const Point d = LPtoDP(to);
  const Rect whole = LPtoDP(logical).Normalized();
  // The part of the box outside the picture copies nothing; the rest keeps its place in the box.
  const QPoint target(d.x + source.x() - whole.left, d.y + source.y() - whole.top);
  // A copy first: source and target may overlap.
  const QImage part = image_->copy(source);
  ApplyCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(target, part);
}

Size QPainterDrawContext::GetTextExtent(std::string_view text) const {
  const QFontMetrics metrics(CurrentQFont());
  return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

}  // namespace qw
