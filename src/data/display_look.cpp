#include "data/display_look.h"

#include <algorithm>
#include <cmath>

namespace qw {

DisplayLook BarLook(const PictureStyle& style) {
  DisplayLook look;
  if (style.projector) {
    look.background = style.Background(look.background);
    look.ink = style.dark ? 0xFFFFFFu : 0x000000u;
    look.fill = style.dark ? Rgb(255, 210, 60) : Rgb(30, 100, 200);
  }
  look.drawing = style.Drawing(look.background);
  return look;
}

int ToPixel(float v) {
  if (std::isnan(v)) return 0;
  // Far enough out for any picture, and far from overflowing the device conversions.
  constexpr float kLimit = 1 << 24;
  return int(std::clamp(v, -kLimit, kLimit));
}

}  // namespace qw
