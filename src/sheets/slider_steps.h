#pragma once

namespace qw {

// The arithmetic of the property pages' sliders: a scroll position from 0 to 200 changes a
// value, without any window. The log and angle kinds start each drag at the thumb's centre.
struct SliderRange {
  static constexpr int kMin = 0;
  static constexpr int kMax = 200;
  static constexpr int kMid = 100;
  static constexpr int kHalf = 100;
};

// A drag of a logarithmic or an angle slider. The log kind answers the value itself, from
// base / 5 at the left end to base × 5 at the right; the angle kind answers the change since
// the last answer, so that a drag from the centre to an end adds up to half a turn.
class DragSlider {
 public:
  enum class Kind { Log, Angle };
  // What a line step and a page step multiply by: (1 − step) leftwards, (1 + step) rightwards.
  static constexpr double kLogLine = 0.02, kLogPage = 0.1;
  static constexpr double kAngleLine = 0.005, kAnglePage = 0.05;

  explicit DragSlider(Kind kind) : kind_(kind) {}

  bool Dragging() const { return dragging_; }
  // The first message of a drag: the value at its start (an angle slider's is 0).
  void Begin(double value);
  // The thumb at position p.
  double SetFromPosition(int p);
  // A line or page step: the value times f, and the thumb follows.
  double Multiply(double f);
  // Where the thumb stands for the present value.
  int Thumb() const { return thumb_; }
  // The end of a drag: the thumb goes back to the centre and the next message starts afresh.
  void End();

 private:
  Kind kind_;
  bool dragging_ = false;
  double base_ = 0.0;
  double last_ = 0.0;
  int thumb_ = SliderRange::kMid;
};

// A linear slider holds a fraction: position / 200.
constexpr double kLinearLine = 0.02, kLinearPage = 0.1;
double FractionAt(int p);
int ThumbOfFraction(double fraction);

}  // namespace qw
