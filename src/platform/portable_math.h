#pragma once

namespace qw::math {

// The functions of double arguments that C libraries are free to round differently. These
// compute in double-double arithmetic with nothing but additions, multiplications, divisions
// and square roots, which IEEE arithmetic rounds alike on every machine, so a world steps to
// the same bits in every build. Each result is the correctly rounded value unless the exact
// value lies within about 2^-100 of a rounding boundary. Square roots need nothing of this:
// std::sqrt is exact everywhere.
double Sin(double x);
double Cos(double x);
double Tan(double x);
double Asin(double x);
double Acos(double x);
double Exp(double x);
double Log(double x);
double Pow(double x, double y);
double Cbrt(double x);

}  // namespace qw::math
