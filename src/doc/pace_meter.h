#pragma once

#include "core/scalar_averager.h"

namespace qw {

// Moving average of the achieved time scaling over the last 16 ticks.
using PaceMeter = ScalarAverager;

}  // namespace qw
