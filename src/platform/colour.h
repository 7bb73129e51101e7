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

}  // namespace qw
