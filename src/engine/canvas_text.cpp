/*
 * Measures and draws text through a painter object in the page and keeps the results, when built
 * with Emscripten; otherwise CanvasText gives null. Extent and Mask each build a key from font and
 * text, look in their own map, and call into JavaScript only on a miss.
 */
#include "engine/canvas_text.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <map>
#include <string>
#include <tuple>

// Extent as (width << 16) | height; 0 when the page has no text painter.
EM_JS(int, qw_canvas_text_extent, (const char* family, int pixels, int bold, const char* text), {
  const painter = Module.qwText;
  return painter ? painter.extent(UTF8ToString(family), pixels, bold, UTF8ToString(text)) : 0;
});

// Without a painter nothing is written to out, so the caller's buffer must already hold a usable
// picture; Mask passes one filled with zeros.
EM_JS(void, qw_canvas_text_mask,
      (const char* family, int pixels, int bold, const char* text, int width, int height, unsigned char* out), {
        const painter = Module.qwText;
        if (painter) {
          // The subarray is a view of the engine's memory and not a copy, so what the painter
          // writes lands directly in out.
          painter.mask(UTF8ToString(family), pixels, bold, UTF8ToString(text), width, height,
                       HEAPU8.subarray(out, out + width * height));
        }
      });

namespace qw {

namespace {

class Canvas final : public TextRasterizer {
 public:
  Size Extent(const Font& font, std::string_view text) override {
    // The copy in the key also supplies the terminating zero that the C call needs and a
    // string_view does not promise.
    const Key key{font.family, font.pixelHeight, font.bold, std::string(text)};
    if (const auto it = extents_.find(key); it != extents_.end()) return it->second;
    // The whole map is dropped at a miss once it holds more than kKept entries, so it peaks at
    // 4097.
    if (extents_.size() > kKept) extents_.clear();
    const int packed = qw_canvas_text_extent(font.family.c_str(), font.pixelHeight, font.bold, key.text.c_str());
    // Undoes the packing: 300 by 20 arrives as 19660820, whose upper half is 300 and lower half
    // 20.
    return extents_[key] = Size{packed >> 16, packed & 0xFFFF};
  }

  std::vector<std::uint8_t> Mask(const Font& font, std::string_view text, Size extent) override {
    const Key key{font.family, font.pixelHeight, font.bold, std::string(text)};
    if (const auto it = masks_.find(key); it != masks_.end() && it->second.size() == Bytes(extent)) return it->second;
    if (masks_.size() > kKept) masks_.clear();
    std::vector<std::uint8_t> mask(Bytes(extent));
    qw_canvas_text_mask(font.family.c_str(), font.pixelHeight, font.bold, key.text.c_str(), extent.cx, extent.cy,
                        mask.data());
    return masks_[key] = mask;
  }

 private:
  struct Key {
    std::string family;
    int pixels;
    bool bold;
    std::string text;
    bool operator<(const Key& o) const {
      return std::tie(family, pixels, bold, text) < std::tie(o.family, o.pixels, o.bold, o.text);
    }
  };
  // One byte per pixel; the casts come first so that the product is not computed in int.
  static std::size_t Bytes(Size s) { return std::size_t(s.cx) * std::size_t(s.cy); }
  // A page's labels and scales are few; zooming or a running clock text makes new ones.
  static constexpr std::size_t kKept = 4096;
  std::map<Key, Size> extents_;
  std::map<Key, std::vector<std::uint8_t>> masks_;
};

}  // namespace

TextRasterizer* CanvasText() {
  static Canvas canvas;
  return &canvas;
}

}  // namespace qw

#else

namespace qw {

TextRasterizer* CanvasText() { return nullptr; }

}  // namespace qw

#endif
