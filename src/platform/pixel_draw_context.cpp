/*
 * Draws lines, shapes, text and copied areas straight into the pixels of a PixelImage. Outlines
 * and filled shapes are mapped to device coordinates, gathered in Coverage masks no larger than
 * the clip, and then painted through PutPixel with the current raster operation. Text, solid
 * rectangles and copied areas write their pixels directly and ignore that operation. Pixel writes
 * are not bounds-checked, so each drawing path first limits its coordinates to Clip(), which lies
 * within the picture.
 */
#include "platform/pixel_draw_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace qw {

namespace {

// Alpha in the top byte, which on a little-endian machine is the last of the bytes R, G, B, A.
constexpr std::uint32_t kOpaque = 0xFF000000u;

Rect DeviceBox(const DrawContext& dc, const Rect& logical) { return dc.LPtoDP(logical).Normalized(); }

// The hatch of a diagonal-cross brush, an 8-pixel tile fixed to the picture.
bool OnHatch(int x, int y) { return ((x - y) & 7) == 0 || ((x + y) & 7) == 7; }

// Words of a line laid out in a width: where each line starts and ends.
std::vector<std::string_view> WrapLines(std::string_view text, int width, TextRasterizer* raster, const Font& font,
                                        bool wrap) {
  // The lines are views into text, so they are valid only as long as its characters are.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // With <=, a text ending in a line break yields a last empty line, and an empty text yields one
  // empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    while (wrap && raster && !paragraph.empty() && raster->Extent(font, paragraph).cx > width) {
      // The longest run of whole words that fits; a word longer than the width stands alone.
      std::size_t cut = paragraph.size();
      // Steps back one space at a time: "aa bb cc" is tried as "aa bb", then as "aa". If even the
      // first word is too wide, the search ends with cut behind it, and it gets a line of its own.
      while (cut > 0) {
        const std::size_t space = paragraph.rfind(' ', cut - 1);
        if (space == std::string_view::npos || space == 0) break;
        cut = space;
        if (raster->Extent(font, paragraph.substr(0, cut)).cx <= width) break;
      }
      // No space to break at: the rest stays one line, however wide.
      if (cut == paragraph.size() || cut == 0) break;
      lines.push_back(paragraph.substr(0, cut));
      // Drops the space broken at as well, so the next line does not begin with it.
      paragraph.remove_prefix(cut + 1);
    }
    lines.push_back(paragraph);
    start = end + 1;
  }
  return lines;
}

}  // namespace

void PixelImage::Resize(Size size) {
  size_ = {std::max(0, size.cx), std::max(0, size.cy)};
  // Earlier contents are not kept: the whole picture becomes opaque black.
  pixels_.assign(std::size_t(size_.cx) * std::size_t(size_.cy), kOpaque);
}

// One byte per pixel of the clip box, addressed in device coordinates. Set ignores pixels outside
// the box and Get reports them as not covered, so figures may be traced beyond the clip. Setting a
// pixel twice still paints it once.
class PixelDrawContext::Coverage {
 public:
  explicit Coverage(const Rect& clip)
      : clip_(clip), bits_(std::size_t(std::max(0, clip.Width())) * std::size_t(std::max(0, clip.Height()))) {}
  void Set(int x, int y) {
    if (x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom) bits_[Index(x, y)] = 1;
  }
  bool Get(int x, int y) const {
    return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom && bits_[Index(x, y)];
  }
  void Clear(int x, int y) {
    if (Get(x, y)) bits_[Index(x, y)] = 0;
  }
  template <class F>
  void ForEach(F f) const {
    for (int y = clip_.top; y < clip_.bottom; ++y) {
      for (int x = clip_.left; x < clip_.right; ++x) {
        if (bits_[Index(x, y)]) f(x, y);
      }
    }
  }
  const Rect& Box() const { return clip_; }

 private:
  std::size_t Index(int x, int y) const {
    return std::size_t(y - clip_.top) * std::size_t(clip_.Width()) + std::size_t(x - clip_.left);
  }
  Rect clip_;
  std::vector<std::uint8_t> bits_;
};

// Keeps the image by reference and the rasterizer by pointer, so both must outlive the context.
// Without a rasterizer no letters are drawn and extents are estimated.
PixelDrawContext::PixelDrawContext(PixelImage& image, TextRasterizer* text)
    : DrawContext(image.GetSize()), image_(image), text_(text) {}

// Asks the image for its size each time, so a picture resized after construction still bounds the
// drawing.
Rect PixelDrawContext::Clip() const {
  const Size s = image_.GetSize();
  return GetDeviceClip().Intersected({0, 0, s.cx, s.cy});
}

// The caller must keep x and y within Clip(). Alpha is preserved by each operation: Xor has zero
// alpha bits in c, and Mask has them all set. Xor with white turns 0xFF0000FF into 0xFFFFFF00, and
// a second time turns it back.
void PixelDrawContext::PutPixel(int x, int y, COLORREF colour, RasterOp op) {
  std::uint32_t& p = image_.Row(y)[x];
  const std::uint32_t c = colour & 0xFFFFFFu;
  switch (op) {
    case RasterOp::Copy: p = c | kOpaque; break;
    case RasterOp::Xor: p ^= c; break;
    case RasterOp::Mask: p &= c | kOpaque; break;
  }
}

void PixelDrawContext::Paint(const Coverage& pixels, COLORREF colour, RasterOp op) {
  pixels.ForEach([&](int x, int y) { PutPixel(x, y, colour, op); });
}

// Hairlines light one pixel per step along their longer axis, as many as the segment is long;
// dashes and dots count along the whole path. Wider pens cover the pixels
// whose centres lie within half the width of the path, with round ends and joins.
void PixelDrawContext::StrokePath(std::span<const Point> device, bool closed) {
  const Pen& pen = GetPen();
  if (pen.style == PenStyle::Null || device.size() < 2) return;
  std::vector<Point> path(device.begin(), device.end());
  if (closed) path.push_back(device.front());
  Rect box{path[0].x, path[0].y, path[0].x + 1, path[0].y + 1};
  for (const Point& p : path) box = box.United({p.x, p.y, p.x + 1, p.y + 1});
  // Room for half the pen's width and for rounding: a pen of width 5 reaches 2.5 pixels and gets
  // 4. The masks then cover just the part of the clip the path can touch.
  const int grow = pen.width / 2 + 2;
  const Rect clip = Clip().Intersected({box.left - grow, box.top - grow, box.right + grow, box.bottom + grow});
  if (clip.IsEmpty()) return;
  Coverage on(clip), gap(clip);
  if (pen.width > 1) {
    // Wide pens are drawn without gaps, whatever their dash style. The path runs along pixel
    // corners here: a vertical line at x = 10 with width 2 covers the centres 9.5 and 10.5, hence
    // columns 9 and 10.
    const double r = pen.width / 2.0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
      const double ax = path[i].x, ay = path[i].y, bx = path[i + 1].x, by = path[i + 1].y;
      const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
      const int x0 = int(std::floor(std::min(ax, bx) - r)), x1 = int(std::ceil(std::max(ax, bx) + r));
      const int y0 = int(std::floor(std::min(ay, by) - r)), y1 = int(std::ceil(std::max(ay, by) + r));
      for (int y = std::max(y0, clip.top); y <= std::min(y1, clip.bottom - 1); ++y) {
        for (int x = std::max(x0, clip.left); x <= std::min(x1, clip.right - 1); ++x) {
          const double px = x + 0.5 - ax, py = y + 0.5 - ay;
          // The nearest place on the segment, from 0 at its start to 1 at its end. Clamping it
          // makes the ends round; a segment of no length becomes a disc instead of a division by
          // zero.
          const double t = length2 > 0.0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
          const double ex = px - t * dx, ey = py - t * dy;
          if (ex * ex + ey * ey <= r * r) on.Set(x, y);
        }
      }
    }
    Paint(on, pen.colour, GetRop2());
    return;
  }
  // Pixels on and pixels per repeat: 18 of 24 for dashes, 3 of 6 for dots; 0 means no gaps.
  const int dash = pen.style == PenStyle::Dash ? 18 : pen.style == PenStyle::Dot ? 3 : 0;
  const int period = pen.style == PenStyle::Dash ? 24 : 6;
  // Runs on across segments and also counts pixels outside the clip, so the pattern neither
  // restarts at corners nor shifts when the clip changes.
  long walked = 0;
  const auto put = [&](int x, int y) {
    if (dash == 0 || walked % period < dash) {
      on.Set(x, y);
    } else {
      gap.Set(x, y);
    }
    ++walked;
  };
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    // The second end is left to the next segment, which starts there, so only an open path lacks
    // its last pixel. Two equal points give dx = 0 and a loop that never runs, hence no division
    // by zero.
    const Point a = path[i], b = path[i + 1];
    const int dx = b.x - a.x, dy = b.y - a.y;
    // From the first end's pixel towards the second, one pixel per step along the longer
    // axis and the second end's own left out, on the row or column the line crosses half a
    // pixel on (at the pixel's edge when the line runs backwards), as the desktop draws them.
    if (std::abs(dx) >= std::abs(dy)) {
      const int step = dx > 0 ? 1 : -1;
      // From (0,0) to (4,2) the rows are 0, 0, 1, 1 for x = 0 to 3. Backwards from (4,2) they are
      // 2, 1, 1, 0 for x = 4 down to 1, so the direction of a line matters when it is erased by a
      // second Xor.
      const double at = step > 0 ? 0.5 : 0.0;
      for (int x = a.x; x != b.x; x += step) put(x, int(std::floor(a.y + (x + at - a.x) * double(dy) / double(dx))));
    } else {
      const int step = dy > 0 ? 1 : -1;
      const double at = step > 0 ? 0.5 : 0.0;
      for (int y = a.y; y != b.y; y += step) put(int(std::floor(a.x + (y + at - a.y) * double(dx) / double(dy))), y);
    }
  }
  Paint(on, pen.colour, GetRop2());
  // In transparent mode the gaps leave the picture as it was.
  if (dash != 0 && GetBkMode() == BackgroundMode::Opaque) Paint(gap, GetBkColour(), GetRop2());
}

void PixelDrawContext::FillBrushCovered(const Coverage& inside) {
  const Brush& brush = GetBrush();
  if (brush.style == BrushStyle::Null) return;
  if (brush.style == BrushStyle::Solid) {
    Paint(inside, brush.colour, GetRop2());
    return;
  }
  // Styles other than Null and Solid are drawn as the diagonal cross; between its lines the
  // picture shows through unless the background is opaque.
  const bool opaque = GetBkMode() == BackgroundMode::Opaque;
  inside.ForEach([&](int x, int y) {
    if (OnHatch(x, y)) {
      PutPixel(x, y, brush.colour, GetRop2());
    } else if (opaque) {
      PutPixel(x, y, GetBkColour(), GetRop2());
    }
  });
}

// Pixels whose centres lie inside the polygon, by the even-odd rule.
void PixelDrawContext::FillPolygon(std::span<const double> xs, std::span<const double> ys) {
  // Needs at least one vertex, since the extremes are dereferenced; Polygon passes two or more.
  const auto [left, right] = std::minmax_element(xs.begin(), xs.end());
  const auto [top, bottom] = std::minmax_element(ys.begin(), ys.end());
  const Rect clip = Clip().Intersected(
      {int(std::floor(*left)), int(std::floor(*top)), int(std::ceil(*right)) + 1, int(std::ceil(*bottom)) + 1});
  if (clip.IsEmpty()) return;
  Coverage inside(clip);
  const std::size_t n = xs.size();
  std::vector<double> crossings;
  for (int y = clip.top; y < clip.bottom; ++y) {
    const double cy = y + 0.5;
    crossings.clear();
    // j trails i by one and starts at the last vertex, which closes the polygon.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      // A vertex on the scan line counts as above it, so a row gets an even number of crossings
      // and a horizontal edge gets none, which also rules out dividing by zero. Polygon's vertices
      // lie at half pixels, exactly on scan lines, so this case is the usual one.
      if ((ys[i] <= cy) != (ys[j] <= cy)) crossings.push_back(xs[i] + (cy - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      // Left centre in, right centre out: crossings at 2.5 and 6.5 fill the pixels 2 to 5.
      const int from = std::max(clip.left, int(std::ceil(crossings[k] - 0.5)));
      const int to = std::min(clip.right - 1, int(std::ceil(crossings[k + 1] - 0.5)) - 1);
      for (int x = from; x <= to; ++x) inside.Set(x, y);
    }
  }
  FillBrushCovered(inside);
}

void PixelDrawContext::Polyline(std::span<const Point> points) {
  if (points.size() < 2) return;
  std::vector<Point> device;
  for (const Point& p : points) device.push_back(LPtoDP(p));
  StrokePath(device, false);
}

void PixelDrawContext::Polygon(std::span<const Point> points) {
  if (points.size() < 2) return;
  std::vector<Point> device;
  std::vector<double> xs, ys;
  for (const Point& p : points) {
    device.push_back(LPtoDP(p));
    // A pixel's centre is half a pixel in: the outline runs through the centres.
    xs.push_back(device.back().x + 0.5);
    ys.push_back(device.back().y + 0.5);
  }
  // The fill goes first so that the outline lies on top. The two are separate passes that can
  // share pixels, and under Xor such pixels change twice.
  FillPolygon(xs, ys);
  StrokePath(device, true);
}

void PixelDrawContext::Ellipse(const Rect& logical) {
  const Rect box = DeviceBox(*this, logical);
  if (box.IsEmpty()) return;
  // Too thin to have an inside. Rectangle does its own mapping, so it gets the logical box.
  if (box.Width() <= 2 || box.Height() <= 2) {
    Rectangle(logical);
    return;
  }
  const Rect clip = Clip().Intersected(box);
  if (clip.IsEmpty()) return;
  const double a = box.Width() / 2.0, b = box.Height() / 2.0;
  const double cx = box.left + a, cy = box.top + b;
  // Tests the pixel's centre: a box of 4 by 4 loses its corners, as 0.75² + 0.75² is above 1.
  const auto inside = [&](int x, int y) {
    const double u = (x + 0.5 - cx) / a, v = (y + 0.5 - cy) / b;
    return u * u + v * v <= 1.0;
  };
  Coverage shape(clip), rim(clip);
  for (int y = clip.top; y < clip.bottom; ++y) {
    for (int x = clip.left; x < clip.right; ++x) {
      if (!inside(x, y)) continue;
      shape.Set(x, y);
      // A rim pixel has a neighbour outside the ellipse. Asking the formula instead of the mask
      // keeps the edge of the clip from becoming part of the rim. In the 4 by 4 box the rim has
      // eight pixels and the fill the middle four.
      if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)) rim.Set(x, y);
    }
  }
  if (GetPen().style == PenStyle::Null) {
    FillBrushCovered(shape);
    return;
  }
  // Keeps fill and rim apart, so that Xor and Mask touch each pixel once. The rim is one pixel
  // thick whatever the pen's width or dash style.
  rim.ForEach([&](int x, int y) { shape.Clear(x, y); });
  FillBrushCovered(shape);
  Paint(rim, GetPen().colour, GetRop2());
}

void PixelDrawContext::Rectangle(const Rect& logical) {
  const Rect box = DeviceBox(*this, logical);
  if (box.IsEmpty()) return;
  const Rect clip = Clip().Intersected(box);
  if (clip.IsEmpty()) return;
  Coverage inside(clip), rim(clip);
  const bool pen = GetPen().style != PenStyle::Null;
  for (int y = clip.top; y < clip.bottom; ++y) {
    for (int x = clip.left; x < clip.right; ++x) {
      // Compared with the box, not the clip, so a side that is cut off gets no outline at the cut.
      // Without a pen the edge pixels belong to the fill.
      const bool edge = x == box.left || x == box.right - 1 || y == box.top || y == box.bottom - 1;
      if (pen && edge) {
        rim.Set(x, y);
      } else {
        inside.Set(x, y);
      }
    }
  }
  FillBrushCovered(inside);
  if (pen) Paint(rim, GetPen().colour, GetRop2());
}

void PixelDrawContext::FillSolidRect(const Rect& logical, COLORREF colour) {
  const Rect r = Clip().Intersected(DeviceBox(*this, logical));
  for (int y = r.top; y < r.bottom; ++y) {
    std::uint32_t* row = image_.Row(y);
    std::fill(row + r.left, row + r.right, (colour & 0xFFFFFFu) | kOpaque);
  }
}

void PixelDrawContext::Text(Point at, std::string_view text, Size extent) {
  if (!text_ || extent.cx <= 0 || extent.cy <= 0) return;
  // The mask covers the whole extent even when partly clipped, and is read relative to the text's
  // corner: with at.x = -3 and a clip from 0, the first column read is 3.
  const std::vector<std::uint8_t> mask = text_->Mask(GetFont(), text, extent);
  const Rect clip = Clip();
  for (int y = std::max(at.y, clip.top); y < std::min(at.y + extent.cy, clip.bottom); ++y) {
    for (int x = std::max(at.x, clip.left); x < std::min(at.x + extent.cx, clip.right); ++x) {
      if (mask[std::size_t(y - at.y) * std::size_t(extent.cx) + std::size_t(x - at.x)]) {
        PutPixel(x, y, GetTextColour(), RasterOp::Copy);
      }
    }
  }
}

void PixelDrawContext::TextOut(Point topLeft, std::string_view text) {
  if (text.empty()) return;
  const Point at = LPtoDP(topLeft);
  const Size extent = GetTextExtent(text);
  // The background goes in before the letters, as it covers their whole extent.
  if (GetBkMode() == BackgroundMode::Opaque) {
    const Rect r = Clip().Intersected({at.x, at.y, at.x + extent.cx, at.y + extent.cy});
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) PutPixel(x, y, GetBkColour(), RasterOp::Copy);
    }
  }
  Text(at, text, extent);
}

void PixelDrawContext::DrawText(std::string_view text, const Rect& logical, unsigned format) {
  const Rect box = DeviceBox(*this, logical);
  if (text.empty() || box.IsEmpty()) return;
  const bool single = format & TextFormat::SingleLine;
  const std::vector<std::string_view> lines =
      single ? std::vector<std::string_view>{text}
             : WrapLines(text, box.Width(), text_, GetFont(), (format & TextFormat::WordBreak) != 0);
  // One height for each line, so empty lines take up room too.
  const int lineHeight = GetTextExtent("X").cy;
  const int height = lineHeight * int(lines.size());
  int top = box.top;
  // Vertical placement is for single lines only; with both flags set, Bottom wins.
  if (single && (format & TextFormat::VerticalCentre)) top = box.top + (box.Height() - height) / 2;
  if (single && (format & TextFormat::Bottom)) top = box.bottom - height;
  // The text stays within its box as well as within the clip.
  const Rect outer = GetDeviceClip();
  // Clip() reads the device clip, so narrowing it here also limits Text and the background. The
  // old clip must be put back at the end; the early return above comes before the change.
  SetDeviceClip(outer.Intersected(box));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Size extent = GetTextExtent(lines[i]);
    int left = box.left;
    if (format & TextFormat::Centre) {
      // May lie left of the box: a text 60 wide in a box from 10 to 50 starts at 0 and loses 10
      // pixels at each end to the clip.
      left = box.left + (box.Width() - extent.cx) / 2;
    } else if (format & TextFormat::Right) {
      left = box.right - extent.cx;
    }
    const Point at{left, top + int(i) * lineHeight};
    if (GetBkMode() == BackgroundMode::Opaque) {
      const Rect r = Clip().Intersected({at.x, at.y, at.x + extent.cx, at.y + extent.cy});
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) PutPixel(x, y, GetBkColour(), RasterOp::Copy);
      }
    }
    Text(at, lines[i], extent);
  }
  SetDeviceClip(outer);
}

Size PixelDrawContext::GetTextExtent(std::string_view text) const {
  if (text_) return text_->Extent(GetFont(), text);
  // An estimate of 7 pixels per byte, which keeps layout going without a rasterizer.
  return {7 * int(text.size()), GetFont().pixelHeight};
}

void PixelDrawContext::CopyArea(const Rect& logical, Point to) {
  const Size s = image_.GetSize();
  const Rect whole = DeviceBox(*this, logical);
  // The source is limited by the picture alone, so pixels outside the clip can be copied into it.
  const Rect source = whole.Intersected({0, 0, s.cx, s.cy});
  if (source.IsEmpty()) return;
  const Point d = LPtoDP(to);
  // Measured from the untrimmed box, so cutting the source does not shift it: an area starting at
  // x = -5 and copied to 20 puts column 0 at 25.
  const int dx = d.x - whole.left, dy = d.y - whole.top;
  // Through a copy, since source and target may overlap.
  std::vector<std::uint32_t> part;
  for (int y = source.top; y < source.bottom; ++y)
    part.insert(part.end(), image_.Row(y) + source.left, image_.Row(y) + source.right);
  const Rect clip = Clip();
  for (int y = source.top; y < source.bottom; ++y) {
    const int ty = y + dy;
    if (ty < clip.top || ty >= clip.bottom) continue;
    for (int x = source.left; x < source.right; ++x) {
      const int tx = x + dx;
      if (tx < clip.left || tx >= clip.right) continue;
      image_.Row(ty)[tx] =
          part[std::size_t(y - source.top) * std::size_t(source.Width()) + std::size_t(x - source.left)];
    }
  }
}

}  // namespace qw
