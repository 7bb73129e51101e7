#pragma once

#include "core/vec3.h"

namespace qw::snooker {

// The table in metres: the cloth is the plane y = 0, x runs across it and z along it, from
// the top cushion (z = 0, behind the black) to the baulk end (z = L).
constexpr float kWidth = 1.75f;
constexpr float kLength = 3.5f;
constexpr float kBallRadius = 0.02625f;
constexpr float kBallMass = 0.15f;
constexpr float kBaulkLine = 2.8f;
constexpr float kDRadius = kWidth / 6.0f;

// Ball values.
constexpr int kWhite = 0;
constexpr int kRed = 1;
constexpr int kYellow = 2;
constexpr int kBlack = 7;

// The spot of a colour (yellow 2 to black 7), at the height of a ball's centre.
Vec3 SpotOf(int value);

}  // namespace qw::snooker
