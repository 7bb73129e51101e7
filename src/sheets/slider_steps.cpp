/*
 * Turns thumb positions and steps into values, measuring from the value at the drag's start so
 * that rounding does not build up as the thumb moves. Begin has to come first, or the base of an
 * earlier drag is used.
 */
#include "sheets/slider_steps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qw {

namespace {

int ClampThumb(double p) {
  // NaN and infinity have no thumb position, so they give the centre.
  if (!std::isfinite(p)) return SliderRange::kMid;
  return int(std::clamp(p, double(SliderRange::kMin), double(SliderRange::kMax)));
}

}  // namespace

void DragSlider::Begin(double value) {
  dragging_ = true;
  base_ = last_ = value;
  thumb_ = SliderRange::kMid;
}

double DragSlider::SetFromPosition(int p) {
  thumb_ = p;
  // Position 150 gives t = 0.5: a base of 2 becomes about 4.47, an angle turns by a quarter.
  const double t = double(p - SliderRange::kMid) / SliderRange::kHalf;
  if (kind_ == Kind::Log) {
    last_ = base_ * std::pow(5.0, t);
    return last_;
  }
  const double angle = t * std::numbers::pi + base_;
  const double change = angle - last_;
  last_ = angle;
  return change;
}

double DragSlider::Multiply(double f) {
  if (kind_ == Kind::Log) {
    last_ *= f;
    // A base of 0 allows no ratio. Past an end the thumb stops while last_ goes on.
    thumb_ = base_ != 0.0 ? ClampThumb(std::log(last_ / base_) / std::log(5.0) * SliderRange::kHalf + SliderRange::kMid)
                          : SliderRange::kMid;
    return last_;
  }
  const double change = (f - 1.0) * std::numbers::pi;
  last_ += change;
  thumb_ = ClampThumb((last_ - base_) / std::numbers::pi * SliderRange::kHalf + SliderRange::kMid);
  return change;
}

void DragSlider::End() {
  dragging_ = false;
  thumb_ = SliderRange::kMid;
}

double FractionAt(int p) { return double(p) / SliderRange::kMax; }

int ThumbOfFraction(double fraction) { return ClampThumb(fraction * SliderRange::kMax); }

}  // namespace qw
