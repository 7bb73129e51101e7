#include "data/display_look.h"

#include <algorithm>
#include <cmath>

namespace qw {

int ToPixel(float v) {
  if (std::isnan(v)) return 0;
  // Far enough out for any picture, and far from overflowing the device conversions.
  constexpr float kLimit = 1 << 24;
  return int(std::clamp(v, -kLimit, kLimit));
}

}  // namespace qw
