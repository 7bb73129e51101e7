#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/colour.h"
#include "platform/device_types.h"

namespace qw {

enum class PenStyle { Solid, Dash, Dot, Null };
enum class BrushStyle { Solid, DiagonalCross, Null };
// Copy paints the pen or brush colour; Xor combines it bitwise with what is there
// (drawing twice restores the picture); Mask keeps only the bits set in both.
enum class RasterOp { Copy, Xor, Mask };
enum class BackgroundMode { Opaque, Transparent };
// Text: logical units are device pixels, y grows downwards.
// Anisotropic: logical units scaled by window and viewport extents; views use it with y upwards.
enum class MapMode { Text, Anisotropic };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  COLORREF colour = 0;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  COLORREF colour = 0xFFFFFF;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// Heights are in device pixels whatever the mapping, so text keeps its size when a view zooms.
struct Font {
  std::string family = "DejaVu Sans";
  int pixelHeight = 13;
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// How a back end draws beyond what each figure says, for a picture that must read from afar:
// pens no thinner and fonts no smaller than given, lines and text that stand out against a
// background (darkened or lightened until they do), and smooth edges. Smoothing leaves figures
// drawn with a raster operation other than Copy alone, so that XOR stays exact. A back end
// that cannot do one of these draws as it always does.
struct DrawStyle {
  int leastPenWidth = 1;
  int leastFontHeight = 0;
  bool antialias = false;
  bool standOut = false;
  COLORREF background = 0xFFFFFF;
  friend bool operator==(const DrawStyle&, const DrawStyle&) = default;
};

// Formatting flags of DrawText.
namespace TextFormat {
constexpr unsigned Left = 0x0;
constexpr unsigned Centre = 0x1;
constexpr unsigned Right = 0x2;
constexpr unsigned VerticalCentre = 0x4;
constexpr unsigned Bottom = 0x8;
constexpr unsigned WordBreak = 0x10;
constexpr unsigned SingleLine = 0x20;
}  // namespace TextFormat

// The drawing interface every painting routine writes to. It keeps the selected pen,
// brush, font, colours, raster operation and the logical-to-device mapping; back ends
// implement the figures, which take logical coordinates.
class DrawContext {
 public:
  virtual ~DrawContext() = default;

  // Mapping between logical and device coordinates:
  // device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg.
  void SetMapMode(MapMode mode);
  MapMode GetMapMode() const { return mapMode_; }
  bool IsTextMapping() const { return mapMode_ == MapMode::Text; }
  void SetWindowOrg(Point org) { windowOrg_ = org; }
  void SetViewportOrg(Point org) { viewportOrg_ = org; }
  // Extents only count in the anisotropic mode; a zero extent is refused (returns false).
  bool SetWindowExt(Size ext);
  bool SetViewportExt(Size ext);
  Point GetWindowOrg() const { return windowOrg_; }
  Point GetViewportOrg() const { return viewportOrg_; }
  Size GetWindowExt() const { return windowExt_; }
  Size GetViewportExt() const { return viewportExt_; }
  Point LPtoDP(Point logical) const;
  Point DPtoLP(Point device) const;
  Rect LPtoDP(const Rect& logical) const;
  Rect DPtoLP(const Rect& device) const;

  // Selection; each returns what was selected before so callers can restore it.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  RasterOp SetRop2(RasterOp op);
  COLORREF SetTextColour(COLORREF colour);
  COLORREF SetBkColour(COLORREF colour);
  BackgroundMode SetBkMode(BackgroundMode mode);
  // Takes effect for the figures drawn from now on.
  virtual void SetDrawStyle(const DrawStyle& style) { drawStyle_ = style; }
  const DrawStyle& GetDrawStyle() const { return drawStyle_; }
  const Pen& GetPen() const { return pen_; }
  const Brush& GetBrush() const { return brush_; }
  const Font& GetFont() const { return font_; }
  RasterOp GetRop2() const { return rop_; }
  COLORREF GetTextColour() const { return textColour_; }
  COLORREF GetBkColour() const { return bkColour_; }
  BackgroundMode GetBkMode() const { return bkMode_; }

  // Figures, in logical coordinates, with the selected pen (outline) and brush (fill).
  void MoveTo(Point p) { current_ = p; }
  // A line from the current position to p; p becomes the current position.
  void LineTo(Point p);
  virtual void Polyline(std::span<const Point> points) = 0;
  virtual void Polygon(std::span<const Point> points) = 0;
  // The ellipse inscribed in the rectangle.
  virtual void Ellipse(const Rect& box) = 0;
  virtual void Rectangle(const Rect& box) = 0;
  // Fills with a colour, ignoring pen, brush and raster operation.
  virtual void FillSolidRect(const Rect& box, COLORREF colour) = 0;
  // Text whose top-left corner is at the point.
  virtual void TextOut(Point topLeft, std::string_view text) = 0;
  // Text laid out in a rectangle, with TextFormat flags.
  virtual void DrawText(std::string_view text, const Rect& box, unsigned format) = 0;
  // Width and height of a single line of text in device pixels with the selected font.
  virtual Size GetTextExtent(std::string_view text) const = 0;
  // Copies the picture inside a box so that the box's top-left corner lands on `to`, as if
  // through a buffer when the two places overlap (a chart scrolls so), within the clip.
  virtual void CopyArea(const Rect& box, Point to) = 0;

  // Clipping, in logical coordinates.
  Rect GetClipBox() const;
  bool RectVisible(const Rect& logical) const;
  void SetDeviceClip(const Rect& device) { deviceClip_ = device.Normalized(); }
  const Rect& GetDeviceClip() const { return deviceClip_; }

 protected:
  explicit DrawContext(Size deviceSize) : deviceClip_{0, 0, deviceSize.cx, deviceSize.cy} {}

 private:
  MapMode mapMode_ = MapMode::Text;
  Point windowOrg_{};
  Point viewportOrg_{};
  Size windowExt_{1, 1};
  Size viewportExt_{1, 1};
  Point current_{};
  Pen pen_{};
  Brush brush_{};
  Font font_{};
  RasterOp rop_ = RasterOp::Copy;
  COLORREF textColour_ = 0;
  COLORREF bkColour_ = 0xFFFFFF;
  BackgroundMode bkMode_ = BackgroundMode::Opaque;
  DrawStyle drawStyle_{};
  Rect deviceClip_{};
};

}  // namespace qw
