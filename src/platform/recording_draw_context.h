#pragma once

#include <string>
#include <vector>

#include "platform/draw_context.h"

namespace qw {

enum class FigureKind { Polyline, Polygon, Ellipse, Rectangle, FillRect, Text, TextInRect, CopyArea };

// One drawn figure with everything that decided its look.
struct RecordedFigure {
  FigureKind kind = FigureKind::Polyline;
  std::vector<Point> points;  // Polyline, Polygon; TextOut: the anchor; CopyArea: the destination
  Rect box{};                 // Ellipse, Rectangle, FillRect, TextInRect, CopyArea
  std::string text;
  unsigned format = 0;
  Pen pen{};
  Brush brush{};
  RasterOp rop = RasterOp::Copy;
  COLORREF colour = 0;  // FillRect colour, or the text colour
  BackgroundMode bkMode = BackgroundMode::Opaque;
  MapMode mapMode = MapMode::Text;
  Rect clip{};  // in device pixels
};

// A back end that draws nothing and remembers every figure, for tests of exact geometry.
class RecordingDrawContext final : public DrawContext {
 public:
  explicit RecordingDrawContext(Size deviceSize = {1280, 800}) : DrawContext(deviceSize) {}

  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Ellipse(const Rect& box) override;
  void Rectangle(const Rect& box) override;
  void FillSolidRect(const Rect& box, COLORREF colour) override;
  void TextOut(Point topLeft, std::string_view text) override;
  void DrawText(std::string_view text, const Rect& box, unsigned format) override;
  // A fixed-pitch estimate: 7 pixels per character, the font height per line.
  Size GetTextExtent(std::string_view text) const override;
  void CopyArea(const Rect& box, Point to) override;

  const std::vector<RecordedFigure>& Figures() const { return figures_; }
  std::vector<RecordedFigure> FiguresOf(FigureKind kind) const;
  void Clear() { figures_.clear(); }

 private:
  RecordedFigure& Record(FigureKind kind);

  std::vector<RecordedFigure> figures_;
};

}  // namespace qw
