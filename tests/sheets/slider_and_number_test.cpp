// The arithmetic of the pages' sliders and the checking of typed numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "doc/number_field.h"
#include "sheets/slider_steps.h"

namespace qw {
namespace {

// The value is the Begin value times 5^((position − 100) / 100), whatever positions came before:
// from 2.0, position 150 gives 2·√5, 200 gives 10 and 0 gives 2/5 = 0.4. End only puts the thumb
// back at 100; the next Begin sets the new base.
TEST(LogSlider, TheEndsMultiplyOrDivideByFiveAndTheNextDragStartsAtTheCentre) {
  DragSlider s(DragSlider::Kind::Log);
  s.Begin(2.0);
  EXPECT_DOUBLE_EQ(s.SetFromPosition(100), 2.0);
  EXPECT_DOUBLE_EQ(s.SetFromPosition(150), 2.0 * std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(s.SetFromPosition(200), 10.0);
  EXPECT_DOUBLE_EQ(s.SetFromPosition(0), 0.4);
  s.SetFromPosition(200);
  s.End();
  EXPECT_EQ(s.Thumb(), 100);
  EXPECT_FALSE(s.Dragging());
  // The released value is the new centre.
  s.Begin(10.0);
  EXPECT_DOUBLE_EQ(s.SetFromPosition(200), 50.0);
}

TEST(LogSlider, StepsMultiplyAndTheThumbFollows) {
  DragSlider s(DragSlider::Kind::Log);
  s.Begin(1.0);
  EXPECT_DOUBLE_EQ(s.Multiply(1.0 + DragSlider::kLogLine), 1.02);
  // log(1.02) / log(5) × 100 ≈ 1.2 above the centre.
  EXPECT_EQ(s.Thumb(), 101);
  // 1.02 × 5 = 5.1 would put the thumb near 201. The thumb stops at 200, but the value is not cut
  // off with it.
  EXPECT_DOUBLE_EQ(s.Multiply(5.0), 5.1);
  EXPECT_EQ(s.Thumb(), 200);
}

TEST(AngleSlider, ADragFromTheCentreToAnEndTurnsHalfATurnInIncrements) {
  DragSlider s(DragSlider::Kind::Angle);
  s.Begin(0.0);
  double total = 0.0;
  int changes = 0;
  for (int p = 101; p <= 200; ++p) {
    // For an angle the call returns the turn since the previous position, not the whole angle, so
    // the changes have to be summed: 100 steps of π/100 make π.
    const double change = s.SetFromPosition(p);
    EXPECT_NEAR(change, std::numbers::pi / 100.0, 1e-12);
    total += change;
    ++changes;
  }
  EXPECT_EQ(changes, 100);
  EXPECT_NEAR(total, std::numbers::pi, 1e-12);
  // Back to the other end: a whole turn the other way.
  EXPECT_NEAR(s.SetFromPosition(0), -2.0 * std::numbers::pi, 1e-12);
  // A line step turns by 0.005 π.
  s.End();
  s.Begin(0.0);
  // Half a position below the centre, 99.5, shows as 99.
  EXPECT_NEAR(s.Multiply(1.0 - DragSlider::kAngleLine), -0.005 * std::numbers::pi, 1e-15);
  EXPECT_EQ(s.Thumb(), 99);
}

TEST(LinearSlider, HoldsAFraction) {
  EXPECT_EQ(FractionAt(0), 0.0);
  EXPECT_EQ(FractionAt(50), 0.25);
  EXPECT_EQ(FractionAt(200), 1.0);
  EXPECT_EQ(ThumbOfFraction(0.25), 50);
  // Fractions past the end are held at 200, while NaN, which no comparison with the ends would
  // catch, goes to the centre.
  EXPECT_EQ(ThumbOfFraction(7.0), 200);
  EXPECT_EQ(ThumbOfFraction(std::nan("")), 100);
}

TEST(NumberField, TakesFiniteNumbersInRangeAndNamesFieldAndRangeOtherwise) {
  // Both ends are allowed and only whole numbers are taken, which is why 2.5 is refused below.
  const NumberRange buffer{2.0, 1000.0, false, true};
  std::string message;
  EXPECT_EQ(ReadNumberField(" 32 ", "Buffer size", buffer, &message), 32.0);
  EXPECT_EQ(ReadNumberField("+2", "Buffer size", buffer, &message), 2.0);
  EXPECT_EQ(ReadNumberField("1e3", "Buffer size", buffer, &message), 1000.0);
  for (const char* refused : {"nan", "NaN", "inf", "-inf", "1e999", "", "abc", "12abc", "1", "1001", "2.5", "0x10"}) {
    // Emptied each time, so that a message left by the previous refusal cannot satisfy the checks.
    message.clear();
    EXPECT_EQ(ReadNumberField(refused, "Buffer size", buffer, &message), std::nullopt) << refused;
    EXPECT_NE(message.find("Buffer size"), std::string::npos) << message;
    EXPECT_NE(message.find("from 2 to 1000"), std::string::npos) << message;
  }
  // With the third member true the lower end itself is excluded, and the message says "above 0"
  // instead of "from 0".
  EXPECT_EQ(ReadNumberField("0", "Zoom", {0.0, 1e30, true}, &message), std::nullopt);
  EXPECT_EQ(message, "Zoom needs a number above 0 and at most 1e+30; \"0\" was not taken.");
  EXPECT_EQ(ReadNumberField("-0.5", "Starting time", {}, &message), -0.5);
}

}  // namespace
}  // namespace qw
