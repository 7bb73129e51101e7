#pragma once

#include <string>
#include <vector>

namespace qw {

// The numbers on an axis that runs from lo to hi: round values 1, 2 or 5 times a power of ten
// apart, and how they are written. Very large and very small numbers are written in a power of
// ten that the unit names, so that the numbers stay short.
struct AxisScale {
  std::vector<double> values;
  double step = 0.0;
  // The power of ten (a multiple of 3) the numbers are written in; 0 writes them as they are.
  int exponent = 0;

  // The number as the axis shows it: "0", "2.5", "-40".
  std::string Text(double v) const;
  // The unit as the axis names it: "×10³³ J" in a scale of 10³³, the unit alone otherwise.
  std::string Unit(const std::string& unit) const;
};

// At most `most` numbers from lo to hi (lo below hi); none for an empty or endless range.
AxisScale MakeAxisScale(double lo, double hi, int most);
// The smallest round value (1, 2 or 5 times a power of ten) not below v; v itself when it is
// not above 0 or not finite.
double RoundUp(double v);
// A value as a display writes it: three figures, in a power of ten when very large or small.
std::string ValueText(double v);
// "name (unit)", or the name alone without a unit.
std::string NameWithUnit(const std::string& name, const std::string& unit);

}  // namespace qw
