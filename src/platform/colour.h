#pragma once

#include <cstdint>

namespace qw {

// Colours are stored as 0x00BBGGRR, the layout the document files use.
using COLORREF = std::uint32_t;

constexpr COLORREF Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr std::uint8_t RedOf(COLORREF c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t GreenOf(COLORREF c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(COLORREF c) { return std::uint8_t((c >> 16) & 0xFF); }
// The colour a share t (0 to 1) of the way from a to b.
constexpr COLORREF Blend(COLORREF a, COLORREF b, float t) {
  const auto mix = [t](std::uint8_t x, std::uint8_t y) {
    return std::uint8_t(float(x) + (float(y) - float(x)) * t + 0.5f);
  };
  return Rgb(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

}  // namespace qw
