#pragma once

#include <cmath>

namespace qw {

// Geometry is float, its square roots are taken in double and stored back as float: the
// same bits wherever a length is measured.
inline float SqrtF(float x) { return float(std::sqrt(double(x))); }

}  // namespace qw
