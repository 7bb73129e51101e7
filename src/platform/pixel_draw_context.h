#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw_context.h"

namespace qw {

// Letters as pixels, for a back end that draws them itself: each glyph run is a coverage
// mask (1 where the text colour goes) of its extent, its top at the run's top.
class TextRasterizer {
 public:
  virtual Size Extent(const Font& font, std::string_view text) = 0;
  // width × height bytes, row by row.
  virtual std::vector<std::uint8_t> Mask(const Font& font, std::string_view text, Size extent) = 0;

 protected:
  ~TextRasterizer() = default;
};

// An RGBA picture in memory, as a browser's canvas takes it: bytes R, G, B, A, row by row.
class PixelImage {
 public:
  void Resize(Size size);
  Size GetSize() const { return size_; }
  std::uint32_t* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(size_.cx); }
  const std::uint32_t* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(size_.cx); }
  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }
  COLORREF At(int x, int y) const { return Row(y)[x] & 0xFFFFFFu; }

 private:
  Size size_{};
  std::vector<std::uint32_t> pixels_;
};

// Draws into a PixelImage with the pixel rules of the desktop's back end: no antialiasing,
// so XOR is exact and a second XOR restores the picture; boxes exclude their right and bottom
// edges; hairlines leave out their last pixel; styled pens and hatched brushes fill their gaps
// with the background colour in opaque mode; each figure covers a pixel once, so XOR and mask
// act on a whole outline or fill at a time. Text goes through the rasterizer, if there is one.
class PixelDrawContext final : public DrawContext {
 public:
  PixelDrawContext(PixelImage& image, TextRasterizer* text);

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
  // What one figure covers, gathered before it is painted so that no pixel is painted twice.
  class Coverage;
  Rect Clip() const;
  void Paint(const Coverage& pixels, COLORREF colour, RasterOp op);
  void StrokePath(std::span<const Point> device, bool closed);
  void FillPolygon(std::span<const double> xs, std::span<const double> ys);
  void FillBrushCovered(const Coverage& inside);
  void Text(Point at, std::string_view text, Size extent);
  void PutPixel(int x, int y, COLORREF colour, RasterOp op);

  PixelImage& image_;
  TextRasterizer* text_;
};

}  // namespace qw
