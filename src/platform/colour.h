#pragma once

#include <algorithm>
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
// The colour a share t (0 to 1) of the way from a to b. A channel is never negative: a half added and cut rounds it.
constexpr COLORREF Blend(COLORREF a, COLORREF b, float t) {
  const auto mix = [t](std::uint8_t x, std::uint8_t y) {
    return std::uint8_t(float(x) + (float(y) - float(x)) * t + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
  };
  return Rgb(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

// How bright a colour looks, from 0 (black) to 1 (white): its channels weighted as the eye
// weighs them, each squared as a screen's gamma nearly does.
constexpr float Brightness(COLORREF c) {
  const auto linear = [](std::uint8_t v) { return (float(v) / 255.0f) * (float(v) / 255.0f); };
  return 0.2126f * linear(RedOf(c)) + 0.7152f * linear(GreenOf(c)) + 0.0722f * linear(BlueOf(c));
}
// The colour, darkened on a light background or lightened on a dark one, in steps towards
// black or white, until its contrast with the background is at least 7 to 1: what a washed-out
// projector still shows.
constexpr COLORREF StandingOut(COLORREF c, COLORREF background) {
  const float b = Brightness(background);
  const bool light = b >= 0.18f;
  const auto contrast = [b](COLORREF x) {
    const float l = Brightness(x);
    return (std::max(l, b) + 0.05f) / (std::min(l, b) + 0.05f);
  };
  COLORREF out = c;
  for (int step = 1; step <= 10 && contrast(out) < 7.0f; ++step) {
    out = Blend(c, light ? 0x000000 : 0xFFFFFF, float(step) / 10.0f);
  }
  return out;
}

}  // namespace qw
