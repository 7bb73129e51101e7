#include "platform/portable_math.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace qw::math {

namespace {

// A double-double: the unevaluated sum hi + lo with |lo| at most half an ulp of hi, so that
// hi is the value rounded to the nearest double.
struct DD {
  double hi = 0.0;
  double lo = 0.0;
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A term below this fraction of the sum no longer changes a double-double.
constexpr double kNegligible = 0x1p-112;

// pi/2, pi and ln 2 in parts, each part the rounding of what the parts before leave.
constexpr double kHalfPi[4] = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54, -0x1.f1976b7ed8fbcp-110,
                               0x1.4cf98e804177dp-164};
constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr double kLn2[3] = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56, 0x1.7b57a079a1934p-111};
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// 1/n! and 1/(2k + 1) as double-doubles.
constexpr DD kInvFactorial[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-41, 0x1.1d8656b0ee8cbp-97},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
    {0x1.6827863b97d97p-53, 0x1.eec01221a8b0bp-107},
    {0x1.2f49b46814157p-57, 0x1.2650f61dbdcb4p-112},
    {0x1.e542ba4020225p-62, 0x1.ea72b4afe3c2fp-120},
    {0x1.71b8ef6dcf572p-66, -0x1.d043ae40c4647p-120},
    {0x1.0ce396db7f853p-70, -0x1.aebcdbd20331cp-124},
    {0x1.761b41316381ap-75, -0x1.3423c7d91404fp-130},
    {0x1.f2cf01972f578p-80, -0x1.9ada5fcc1ab14p-135},
    {0x1.3f3ccdd165fa9p-84, -0x1.58ddadf344487p-139},
    {0x1.88e85fc6a4e5ap-89, -0x1.71c37ebd16540p-143},
    {0x1.d1ab1c2dccea3p-94, 0x1.054d0c78aea14p-149},
    {0x1.0a18a2635085dp-98, 0x1.b9e2e28e1aa54p-153},
    {0x1.259f98b4358adp-103, 0x1.eaf8c39dd9bc5p-157},
    {0x1.3932c5047d60ep-108, 0x1.832b7b530a627p-162},
    {0x1.434d2e783f5bcp-113, 0x1.0b87b91be9affp-167},
};
constexpr int kFactorials = int(sizeof kInvFactorial / sizeof kInvFactorial[0]);

constexpr DD kInvOdd[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},
    {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},
    {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59},
    {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {0x1.1111111111111p-4, 0x1.1111111111111p-60},
    {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59},
    {0x1.8618618618618p-5, 0x1.8618618618618p-59},
    {0x1.642c8590b2164p-5, 0x1.642c8590b2164p-60},
    {0x1.47ae147ae147bp-5, -0x1.eb851eb851eb8p-61},
    {0x1.2f684bda12f68p-5, 0x1.2f684bda12f68p-59},
    {0x1.1a7b9611a7b96p-5, 0x1.1a7b9611a7b96p-61},
    {0x1.0842108421084p-5, 0x1.0842108421084p-60},
    {0x1.f07c1f07c1f08p-6, -0x1.f07c1f07c1f08p-61},
    {0x1.d41d41d41d41dp-6, 0x1.0750750750750p-60},
    {0x1.bacf914c1bad0p-6, -0x1.bacf914c1bad0p-60},
    {0x1.a41a41a41a41ap-6, 0x1.0690690690690p-60},
    {0x1.8f9c18f9c18fap-6, -0x1.f3831f3831f38p-61},
    {0x1.7d05f417d05f4p-6, 0x1.7d05f417d05f4p-62},
    {0x1.6c16c16c16c17p-6, -0x1.f49f49f49f49fp-61},
    {0x1.5c9882b931057p-6, 0x1.310572620ae4cp-61},
    {0x1.4e5e0a72f0539p-6, 0x1.e0a72f0539783p-60},
    {0x1.4141414141414p-6, 0x1.4141414141414p-62},
    {0x1.3521cfb2b78c1p-6, 0x1.a90e7d95bc60ap-61},
    {0x1.29e4129e4129ep-6, 0x1.04a7904a7904ap-60},
    {0x1.1f7047dc11f70p-6, 0x1.1f7047dc11f70p-60},
    {0x1.15b1e5f75270dp-6, 0x1.15b1e5f75270dp-64},
    {0x1.0c9714fbcda3bp-6, -0x1.f79b47582192ep-61},
    {0x1.0410410410410p-6, 0x1.0410410410410p-60},
};
constexpr int kOdds = int(sizeof kInvOdd / sizeof kInvOdd[0]);

DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// |a| >= |b| or a == 0.
DD QuickTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// Dekker's split of a (|a| below 2^996) into two halves of 26 bits.
void Split(double a, double& hi, double& lo) {
  const double t = 134217729.0 * a;  // 2^27 + 1
  hi = t - (t - a);
  lo = a - hi;
}

DD TwoProd(double a, double b) {
  const double p = a * b;
  double ah, al, bh, bl;
  Split(a, ah, al);
  Split(b, bh, bl);
  return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD Neg(DD a) { return {-a.hi, -a.lo}; }

DD Add(DD a, DD b) {
  DD s = TwoSum(a.hi, b.hi);
  const DD t = TwoSum(a.lo, b.lo);
  s = QuickTwoSum(s.hi, s.lo + t.hi);
  return QuickTwoSum(s.hi, s.lo + t.lo);
}

DD Mul(DD a, DD b) {
  const DD p = TwoProd(a.hi, b.hi);
  return QuickTwoSum(p.hi, p.lo + (a.hi * b.lo + a.lo * b.hi));
}

DD Mul(DD a, double b) {
  const DD p = TwoProd(a.hi, b);
  return QuickTwoSum(p.hi, p.lo + a.lo * b);
}

DD Div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = Add(a, Neg(Mul(b, q1)));
  const double q2 = r.hi / b.hi;
  r = Add(r, Neg(Mul(b, q2)));
  const double q3 = r.hi / b.hi;
  return Add(QuickTwoSum(q1, q2), DD{q3, 0.0});
}

// By a power of two: exact while nothing overflows or becomes subnormal.
DD Scale(DD a, double powerOfTwo) { return {a.hi * powerOfTwo, a.lo * powerOfTwo}; }

bool Negligible(DD term, DD sum) { return term.hi == 0.0 || std::fabs(term.hi) < kNegligible * std::fabs(sum.hi); }

// The square root of a double w >= 0.
DD SqrtDD(double w) {
  if (w == 0.0) return {};
  const double h = std::sqrt(w);
  const DD square = TwoProd(h, h);
  return QuickTwoSum(h, ((w - square.hi) - square.lo) / (2.0 * h));
}

// sin r and cos r of a reduced argument (|r| a little over pi/4 at most) by their series.
void SinCosSeries(DD r, DD& s, DD& c) {
  const DD r2 = Mul(r, r);
  DD power = r;
  s = r;
  for (int n = 3; n < kFactorials; n += 2) {
    power = Mul(power, r2);
    const DD term = Mul(power, kInvFactorial[n]);
    s = Add(s, (n / 2) % 2 ? Neg(term) : term);
    if (Negligible(term, s)) break;
  }
  power = {1.0, 0.0};
  c = {1.0, 0.0};
  for (int n = 2; n < kFactorials; n += 2) {
    power = Mul(power, r2);
    const DD term = Mul(power, kInvFactorial[n]);
    c = Add(c, (n / 2) % 2 ? Neg(term) : term);
    if (Negligible(term, c)) break;
  }
}

// x - k pi/2 with |result| about pi/4 at most, and k mod 4. Beyond 2^30 the argument is
// first taken modulo the double nearest 2 pi: still the same bits everywhere, but no longer
// correctly rounded (no angle of a world comes near).
struct Reduced {
  DD r;
  int quadrant = 0;
};

Reduced ReduceByHalfPi(double x) {
  if (std::fabs(x) <= 0x1.921fb54442d18p-1) return {{x, 0.0}, 0};
  if (std::fabs(x) >= 0x1p30) x = std::fmod(x, 2.0 * kPi.hi);
  const double k = std::nearbyint(x * kTwoOverPi);
  DD r = Add({x, 0.0}, Neg(TwoProd(k, kHalfPi[0])));
  r = Add(r, Neg(TwoProd(k, kHalfPi[1])));
  r = Add(r, Neg(TwoProd(k, kHalfPi[2])));
  r = Add(r, {-k * kHalfPi[3], 0.0});
  const int quadrant = int(std::int64_t(k) & 3);
  return {r, quadrant};
}

// e^t for a double-double t.
double ExpDD(DD t) {
  if (t.hi > 709.782712893384) return kInf;
  if (t.hi < -745.1332191019412) return 0.0;
  const double k = std::nearbyint(t.hi * kInvLn2);
  DD r = Add(t, Neg(TwoProd(k, kLn2[0])));
  r = Add(r, Neg(TwoProd(k, kLn2[1])));
  r = Add(r, {-k * kLn2[2], 0.0});
  r = Scale(r, 0x1p-8);
  // e^r - 1 by its series, then (1 + e)^256 - 1 by squaring eight times: (1 + e)^2 - 1 = e (2 + e).
  DD power = r, e = r;
  for (int n = 2; n < kFactorials; ++n) {
    power = Mul(power, r);
    const DD term = Mul(power, kInvFactorial[n]);
    e = Add(e, term);
    if (Negligible(term, e)) break;
  }
  for (int i = 0; i < 8; ++i) e = Mul(e, Add({2.0, 0.0}, e));
  const DD y = Add({1.0, 0.0}, e);
  return std::ldexp(y.hi, int(k));
}

// ln x for a finite x > 0: x = m 2^e with m within [sqrt(1/2), sqrt(2)), and
// ln m = 2 atanh((m - 1) / (m + 1)) by its series.
DD LogDD(double x) {
  int e = 0;
  double m = std::frexp(x, &e);
  if (m < 0x1.6a09e667f3bcdp-1) {
    m *= 2.0;
    --e;
  }
  const DD s = Div({m - 1.0, 0.0}, TwoSum(m, 1.0));
  const DD s2 = Mul(s, s);
  DD power = s, sum = s;
  for (int k = 1; k < kOdds; ++k) {
    power = Mul(power, s2);
    const DD term = Mul(power, kInvOdd[k]);
    sum = Add(sum, term);
    if (Negligible(term, sum)) break;
  }
  const double de = double(e);
  const DD eLn2 = Add(TwoProd(de, kLn2[0]), Add(TwoProd(de, kLn2[1]), {de * kLn2[2], 0.0}));
  return Add(eLn2, Scale(sum, 2.0));
}

// asin s for |s| <= 1/2: a first guess from the series in doubles, then one step of
// Newton's method on the sine in double-doubles.
DD AsinSmall(DD s) {
  const double x = s.hi, x2 = x * x;
  double coefficient = 1.0, power = x, guess = x;
  for (int n = 0; n < 24; ++n) {
    coefficient *= double((2 * n + 1) * (2 * n + 1)) / double((2 * n + 2) * (2 * n + 3));
    power *= x2;
    guess += coefficient * power;
  }
  DD sine, cosine;
  SinCosSeries({guess, 0.0}, sine, cosine);
  const DD error = Add(s, Neg(sine));
  return QuickTwoSum(guess, error.hi / cosine.hi);
}

bool IsInteger(double y) { return std::trunc(y) == y; }
bool IsOddInteger(double y) { return IsInteger(y) && std::fabs(y) < 0x1p53 && (std::int64_t(y) & 1) != 0; }

}  // namespace

double Sin(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return x;  // sin x = x - x^3/6 rounds to x
  const Reduced a = ReduceByHalfPi(x);
  DD s, c;
  SinCosSeries(a.r, s, c);
  switch (a.quadrant) {
    case 0: return s.hi;
    case 1: return c.hi;
    case 2: return -s.hi;
    default: return -c.hi;
  }
}

double Cos(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return 1.0;
  const Reduced a = ReduceByHalfPi(x);
  DD s, c;
  SinCosSeries(a.r, s, c);
  switch (a.quadrant) {
    case 0: return c.hi;
    case 1: return -s.hi;
    case 2: return -c.hi;
    default: return s.hi;
  }
}

double Tan(double x) {
  if (!std::isfinite(x)) return x - x;
  if (std::fabs(x) < 0x1p-27) return x;
  const Reduced a = ReduceByHalfPi(x);
  DD s, c;
  SinCosSeries(a.r, s, c);
  return (a.quadrant % 2 == 0 ? Div(s, c) : Neg(Div(c, s))).hi;
}

double Asin(double x) {
  const double a = std::fabs(x);
  if (!(a <= 1.0)) return kNaN;
  if (a < 0x1p-27) return x;
  if (a <= 0.5) return AsinSmall({x, 0.0}).hi;
  // asin a = pi/2 - 2 asin sqrt((1 - a)/2), where the square root is small.
  const DD r = Add({kHalfPi[0], kHalfPi[1]}, Neg(Scale(AsinSmall(SqrtDD((1.0 - a) * 0.5)), 2.0)));
  return std::copysign(r.hi, x);
}

double Acos(double x) {
  const double a = std::fabs(x);
  if (!(a <= 1.0)) return kNaN;
  if (a <= 0.5) return Add({kHalfPi[0], kHalfPi[1]}, Neg(AsinSmall({x, 0.0}))).hi;
  const DD half = Scale(AsinSmall(SqrtDD((1.0 - a) * 0.5)), 2.0);
  return x > 0.0 ? half.hi : Add(kPi, Neg(half)).hi;
}

double Exp(double x) {
  if (std::isnan(x)) return x + x;
  if (std::fabs(x) < 0x1p-60) return 1.0 + x;
  return ExpDD({x, 0.0});
}

double Log(double x) {
  if (std::isnan(x)) return x + x;
  if (x < 0.0) return kNaN;
  if (x == 0.0) return -kInf;
  if (x == kInf) return x;
  return LogDD(x).hi;
}

double Pow(double x, double y) {
  if (y == 0.0 || x == 1.0) return 1.0;
  if (std::isnan(x) || std::isnan(y)) return x + y;
  const double ax = std::fabs(x);
  const bool oddY = IsOddInteger(y);
  if (std::isinf(y)) {
    if (ax == 1.0) return 1.0;
    return (ax > 1.0) == (y > 0.0) ? kInf : 0.0;
  }
  if (x == 0.0 || std::isinf(x)) {
    // Zero and infinity raised to y: which of the two, and the sign of x for odd y.
    const bool large = (x == 0.0) == (y < 0.0);
    const double magnitude = large ? kInf : 0.0;
    return oddY ? std::copysign(magnitude, x) : magnitude;
  }
  if (x < 0.0 && !IsInteger(y)) return kNaN;
  const double sign = x < 0.0 && oddY ? -1.0 : 1.0;
  const DD l = LogDD(ax);
  // Past these the result overflows or vanishes whatever the rounding; checked first so that
  // the split of y inside the product cannot overflow.
  const double guess = l.hi * y;
  if (guess > 710.0) return sign * kInf;
  if (guess < -746.0) return sign * 0.0;
  return sign * ExpDD(Mul(l, y));
}

double Cbrt(double x) {
  if (x == 0.0 || !std::isfinite(x)) return x + x;
  int e = 0;
  double m = std::frexp(std::fabs(x), &e);
  // x = m 2^e with e a multiple of three and m within [1/2, 4).
  const int rest = ((e % 3) + 3) % 3;
  m = std::ldexp(m, rest);
  e -= rest;
  double y = 1.0;
  for (int i = 0; i < 7; ++i) y -= (y * y * y - m) / (3.0 * y * y);
  // One step of Newton's method with the cube in double-doubles.
  const DD cube = Mul(TwoProd(y, y), y);
  const DD error = Add({m, 0.0}, Neg(cube));
  const DD root = QuickTwoSum(y, error.hi / (3.0 * y * y));
  return std::copysign(std::ldexp(root.hi, e / 3), x);
}

}  // namespace qw::math
