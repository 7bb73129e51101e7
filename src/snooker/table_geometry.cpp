/*
 * Computes where the colours are spotted from the table's dimensions.
 */
#include "snooker/table_geometry.h"

#include <cassert>

namespace qw::snooker {

Vec3 SpotOf(int value) {
  assert(value >= kYellow && value <= kBlack);
  constexpr float kMiddle = kWidth / 2.0f;
  switch (value) {
    case 2: return {kMiddle - kDRadius, kBallRadius, kBaulkLine};
    case 3: return {kMiddle + kDRadius, kBallRadius, kBaulkLine};
    case 4: return {kMiddle, kBallRadius, kBaulkLine};
    case 5: return {kMiddle, kBallRadius, kLength / 2.0f};
    case 6: return {kMiddle, kBallRadius, kLength / 4.0f};
    // The black: 3.5 / 11 puts it about 0.318 m from the top cushion. With asserts compiled out,
    // an out-of-range value lands here too.
    default: return {kMiddle, kBallRadius, kLength / 11.0f};
  }
}

}  // namespace qw::snooker
