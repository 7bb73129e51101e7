/*
 * Turns each drawing call into a stored figure instead of pixels. The figure methods go through
 * Record, which appends an entry with the drawing state of that moment, and then fill in their own
 * geometry or text. Lines drawn with LineTo arrive here as two-point polylines, while selections
 * and MoveTo leave no entry.
 */
#include "platform/recording_draw_context.h"

namespace qw {

// The reference lasts only until the next figure is appended, as the vector may then move its
// entries.
RecordedFigure& RecordingDrawContext::Record(FigureKind kind) {
  RecordedFigure& f = figures_.emplace_back();
  f.kind = kind;
  f.pen = GetPen();
  f.brush = GetBrush();
  f.rop = GetRop2();
  f.colour = GetTextColour();
  f.bkMode = GetBkMode();
  f.mapMode = GetMapMode();
  f.clip = GetDeviceClip();
  return f;
}

void RecordingDrawContext::Polyline(std::span<const Point> points) {
  Record(FigureKind::Polyline).points.assign(points.begin(), points.end());
}

void RecordingDrawContext::Polygon(std::span<const Point> points) {
  Record(FigureKind::Polygon).points.assign(points.begin(), points.end());
}

void RecordingDrawContext::Ellipse(const Rect& box) { Record(FigureKind::Ellipse).box = box; }

void RecordingDrawContext::Rectangle(const Rect& box) { Record(FigureKind::Rectangle).box = box; }

void RecordingDrawContext::FillSolidRect(const Rect& box, COLORREF colour) {
  RecordedFigure& f = Record(FigureKind::FillRect);
  f.box = box;
  // Replaces the text colour that Record stored.
  f.colour = colour;
}

void RecordingDrawContext::TextOut(Point topLeft, std::string_view text) {
  RecordedFigure& f = Record(FigureKind::Text);
  f.points = {topLeft};
  f.text = text;
}

void RecordingDrawContext::DrawText(std::string_view text, const Rect& box, unsigned format) {
  RecordedFigure& f = Record(FigureKind::TextInRect);
  f.box = box;
  f.text = text;
  f.format = format;
}

void RecordingDrawContext::CopyArea(const Rect& box, Point to) {
  RecordedFigure& f = Record(FigureKind::CopyArea);
  f.box = box;
  f.points = {to};
}

// Returns copies in drawing order, so they outlive Clear.
std::vector<RecordedFigure> RecordingDrawContext::FiguresOf(FigureKind kind) const {
  std::vector<RecordedFigure> found;
  for (const RecordedFigure& f : figures_) {
    if (f.kind == kind) found.push_back(f);
  }
  return found;
}

Size RecordingDrawContext::GetTextExtent(std::string_view text) const {
  // Counts bytes, so a two-byte UTF-8 letter adds 14.
  return {std::int32_t(7 * text.size()), GetFont().pixelHeight};
}

}  // namespace qw
