// The platform's own transcendental functions, which both builds use: correctly rounded where
// the x87's long double functions (64-bit significands) decide the rounding, within the C
// library's own error of it everywhere, and right on the values IEEE arithmetic defines exactly.

#include "platform/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace qw {
namespace {

// One function under test with its two yardsticks: libm bounds the error and the share of
// identical bits, while the long double reference decides the correct rounding. The members are
// plain function pointers, so the table's lambdas must not capture anything.
struct Case {
  const char* name;
  double (*mine)(double);
  double (*libm)(double);
  long double (*reference)(long double);
  double low, high;
  // The share of inputs on which the C library must give the very same bits.
  double agreement;
  // How far the C library may be.
  double ulps = 1.0;
};

double Ulps(double a, double b) {
  // Equal values leave first, which also keeps two equal infinities from becoming inf - inf. The
  // unit below is the spacing from b towards a, so at a power of two it is half as large downwards
  // as upwards: for b = 1, both 1 + 2^-52 and 1 - 2^-53 are one ulp away.
  if (a == b) return 0.0;
  return std::fabs(a - b) / std::fabs(std::nextafter(b, a) - b);
}

// The fixed arguments 2.5 and 0.5 are exact in both double and long double, so the reference
// computes the same power as the function under test.
const Case kCases[] = {
    {"sin", math::Sin, [](double x) { return std::sin(x); }, [](long double x) { return sinl(x); }, -10, 10, 0.99},
    {"sin small", math::Sin, [](double x) { return std::sin(x); }, [](long double x) { return sinl(x); }, -0.01, 0.01,
     0.999},
    {"sin large", math::Sin, [](double x) { return std::sin(x); }, [](long double x) { return sinl(x); }, -1e6, 1e6,
     0.99},
    {"cos", math::Cos, [](double x) { return std::cos(x); }, [](long double x) { return cosl(x); }, -10, 10, 0.99},
    {"tan", math::Tan, [](double x) { return std::tan(x); }, [](long double x) { return tanl(x); }, -10, 10, 0.99},
    {"asin", math::Asin, [](double x) { return std::asin(x); }, [](long double x) { return asinl(x); }, -1, 1, 0.99},
    {"acos", math::Acos, [](double x) { return std::acos(x); }, [](long double x) { return acosl(x); }, -1, 1, 0.99},
    {"exp", math::Exp, [](double x) { return std::exp(x); }, [](long double x) { return expl(x); }, -700, 700, 0.99},
    {"log", math::Log, [](double x) { return std::log(x); }, [](long double x) { return logl(x); }, 1e-3, 1e3, 0.99},
    // The C library's cube root is off by up to three ulps: it agrees on about half of all inputs.
    {"cbrt", math::Cbrt, [](double x) { return std::cbrt(x); }, [](long double x) { return cbrtl(x); }, -1e6, 1e6, 0.3,
     3.0},
    {"pow(x, 2.5)", [](double x) { return math::Pow(x, 2.5); }, [](double x) { return std::pow(x, 2.5); },
     [](long double x) { return powl(x, 2.5L); }, 0, 1000, 0.99},
    {"pow(0.5, y)", [](double y) { return math::Pow(0.5, y); }, [](double y) { return std::pow(0.5, y); },
     [](long double y) { return powl(0.5L, y); }, -60, 60, 0.99},
};

TEST(PortableMath, CorrectlyRoundedAndWithinAnUlpOfTheCLibrary) {
  constexpr int kInputs = 100000;
  for (const Case& c : kCases) {
    // Seeding anew for each case keeps its inputs independent of the cases before it, so adding or
    // reordering rows changes no other row's result.
    std::mt19937_64 random(47);
    std::uniform_real_distribution<double> input(c.low, c.high);
    int same = 0, decided = 0, wrong = 0;
    double worst = 0.0;
    for (int i = 0; i < kInputs; ++i) {
      const double x = input(random);
      const double mine = c.mine(x), libm = c.libm(x);
      // Comparing bits rather than values tells 0.0 from -0.0.
      same += std::bit_cast<std::uint64_t>(mine) == std::bit_cast<std::uint64_t>(libm);
      worst = std::max(worst, Ulps(mine, libm));
      // The reference decides the rounding unless it lies near the midpoint of two doubles.
      const long double exact = c.reference(x);
      const double nearest = double(exact);
      // The neighbour on the side where the exact value lies; the midpoint between it and nearest
      // is where the rounding would change.
      const double other = std::nextafter(nearest, exact > nearest ? INFINITY : -INFINITY);
      const long double midpoint = (static_cast<long double>(nearest) + other) / 2;
      // A double's spacing spans 2048 steps of a 64-bit significand, so a margin of one 64th
      // allows the reference an error of about 32 of its own steps. It skips roughly one input in
      // 32.
      if (std::fabs(exact - midpoint) <= std::fabs(static_cast<long double>(other) - nearest) / 64) continue;
      ++decided;
      if (mine != nearest) {
        // The increment sits in the condition, so each wrong result is counted but only the first
        // three are printed.
        if (++wrong <= 3) ADD_FAILURE() << c.name << "(" << std::hexfloat << x << ") = " << mine << ", not " << nearest;
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
    // Guards against passing by skipping: about 97 % of the inputs should be decided, well above
    // the 90 % asked for here.
    EXPECT_GT(decided, kInputs * 9 / 10) << c.name;
    EXPECT_LE(worst, c.ulps) << c.name;
    // An agreement of 0.99 asks for 99000 identical results out of 100000.
    EXPECT_GE(same, int(c.agreement * kInputs)) << c.name;
    std::printf("%-12s the same bits as the C library for %.3f %% of %d inputs\n", c.name, 100.0 * same / kInputs,
                kInputs);
  }
}

TEST(PortableMath, ExactAndSpecialValues) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Value {
    double got, expected;
  };
  // Results are compared exactly, without tolerance. Exp(800.0) overflows because the largest
  // double is near exp(709.78), and Exp(-800.0) lies below the smallest subnormal. A negative base
  // keeps its sign only under an odd integer exponent, as in Pow(-2.0, 3.0) against Pow(-2.0,
  // 2.0).
  const Value values[] = {
      {math::Sin(0.0), 0.0},
      {math::Cos(0.0), 1.0},
      {math::Exp(0.0), 1.0},
      {math::Exp(-inf), 0.0},
      {math::Exp(inf), inf},
      {math::Exp(800.0), inf},
      {math::Exp(-800.0), 0.0},
      {math::Log(1.0), 0.0},
      {math::Log(0.0), -inf},
      {math::Log(inf), inf},
      {math::Pow(2.0, 10.0), 1024.0},
      {math::Pow(10.0, 2.0), 100.0},
      {math::Pow(-2.0, 3.0), -8.0},
      {math::Pow(-2.0, 2.0), 4.0},
      {math::Pow(nan, 0.0), 1.0},
      {math::Pow(1.0, nan), 1.0},
      {math::Pow(0.0, -1.0), inf},
      {math::Pow(-0.0, -1.0), -inf},
      {math::Pow(0.0, 2.0), 0.0},
      {math::Pow(-inf, 3.0), -inf},
      {math::Pow(-inf, -2.0), 0.0},
      {math::Pow(0.5, inf), 0.0},
      {math::Pow(2.0, -inf), 0.0},
      {math::Pow(2.0, inf), inf},
      {math::Pow(-1.0, inf), 1.0},
      {math::Pow(2.0, 2000.0), inf},
      {math::Cbrt(27.0), 3.0},
      {math::Cbrt(-8.0), -2.0},
      {math::Cbrt(0.0), 0.0},
      {math::Cbrt(-inf), -inf},
      {math::Asin(1.0), M_PI / 2},
      {math::Acos(1.0), 0.0},
      {math::Acos(-1.0), M_PI},
      {math::Acos(0.0), M_PI / 2},
      {math::Asin(-0.5), -0x1.0c152382d7366p-1},
      {math::Tan(0.0), 0.0},
  };
  for (std::size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(values[i].got, values[i].expected) << "value " << i;
  // The table cannot check the sign of zero, since -0.0 == 0.0 holds.
  EXPECT_TRUE(std::signbit(math::Sin(-0.0)));
  EXPECT_TRUE(std::signbit(math::Cbrt(-0.0)));
  // NaN results need their own loop because they would fail any equality. Pow(-8.0, 1.0 / 3.0)
  // belongs here, as its exponent is not an integer, although Cbrt(-8.0) is -2.
  for (const double x : {math::Log(-1.0), math::Asin(1.5), math::Acos(-2.0), math::Pow(-8.0, 1.0 / 3.0), math::Sin(inf),
                         math::Cos(nan), math::Exp(nan), math::Cbrt(nan), math::Pow(nan, 1.0)}) {
    EXPECT_TRUE(std::isnan(x));
  }
}

}  // namespace
}  // namespace qw
