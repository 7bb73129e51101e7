/*
 * Collects the device points of a figure in a bounded buffer and keeps it small by dropping points
 * at even spacing. Points enter through Append, also from LimbArc, and Append halves a full buffer
 * at once. Thin is a separate step before drawing.
 */
#include "core/planet_points.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/device_point.h"
#include "platform/portable_math.h"

namespace qw {

void PlanetPointBuffer::Append(Point p) {
  if (!points_.empty() && points_.back() == p) return;
  points_.push_back(p);
  Halve();
}

void PlanetPointBuffer::Halve() {
  if (points_.size() < kCapacity) return;
  const std::size_t kept = points_.size() / 2;
  for (std::size_t i = 0; i < kept; ++i) points_[i] = points_[2 * i];
  points_.resize(kept);
}

void PlanetPointBuffer::Thin() {
  if (points_.size() < kDrawLimit) return;
  const std::size_t r = points_.size() / kDrawLimit + 1;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < points_.size(); i += r) points_[kept++] = points_[i];
  points_.resize(kept);
}

void PlanetPointBuffer::LimbArc(Vec2 centre, Vec2 current, Vec2 previous, float radius) {
  const Vec2 gap{current.u - previous.u, current.v - previous.v};
  if (gap.Length() < std::min(radius / 10.0f, 10.0f)) return;
  const double lc = double(current.Length()), lp = double(previous.Length());
  if (lc == 0.0 || lp == 0.0) return;
  // Rounding can carry the quotient just past 1, where the arc cosine is not a number.
  const double cosBeta =
      std::clamp((double(current.u) * previous.u + double(current.v) * previous.v) / (lc * lp), -1.0, 1.0);
  const double beta = math::Acos(cosBeta);
  const double delta = std::max((std::numbers::pi / 16.0) * 10.0 / (double(radius) + 10.0), 0.1);
  const double w = (double(current.u) * previous.v - double(current.v) * previous.u) / lc;
  // A positive w means that current lies at a negative angle from previous: from (0, 1) to (1, 0),
  // w is 1.
  const double step = w > 0.0 ? -delta : delta;
  const double c = math::Cos(step), s = math::Sin(step);
  double u = previous.u, v = previous.v;
  // A quarter turn at radius 100 gives int(1.5708 / 0.1) = 15 points; neither end is appended as
  // such.
  for (int i = 0, n = int(beta / delta); i < n; ++i) {
    const double nu = c * u - s * v;
    v = s * u + c * v;
    u = nu;
    Append(ToDevicePoint({centre.u + float(u), centre.v + float(v)}));
  }
}

}  // namespace qw
