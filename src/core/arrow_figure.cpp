/*
 * Draws the shaft first, then the head, then the bar of a compressed arrow. Both ends are
 * converted to device points and checked before anything is painted, so an arrow out of range
 * leaves no partial figure.
 */
#include "core/arrow_figure.h"

#include <cmath>

#include "core/device_point.h"
#include "platform/portable_math.h"
#include "platform/scoped_selection.h"

namespace qw {

namespace {

constexpr float kBarbAngle = 0.5235988f;  // 30 degrees
constexpr float kQuarterTurn = 1.5707964f;

// A positive angle turns u towards v: (1, 0) by a quarter turn becomes (0, 1).
Vec2 Rotated(Vec2 v, float angle) {
  const float c = float(math::Cos(double(angle))), s = float(math::Sin(double(angle)));
  return {c * v.u - s * v.v, s * v.u + c * v.v};
}

}  // namespace

void DrawArrowFigure(DrawContext* dc, const ViewParameters& view, float limit, Vec2 s, Vec2 e, bool filledHead,
                     std::optional<Pen> shaftPen) {
  const float compression = view.arrowCompression;
  const float head = dc->IsTextMapping() ? 8.0f : 16.0f;

  // An overflow left by an earlier conversion would otherwise suppress this arrow.
  ClearCoordinateOverflow();
  const Point p0 = ToDevicePoint(s);
  if (CoordinateOverflowed()) return;
  const Vec2 d{e.u - s.u, e.v - s.v};
  const float length = d.Length();
  bool compressed = false;
  Vec2 bar;
  if (length > limit) {
    // Long arrows grow only logarithmically past the limit; a bar marks where it starts.
    const Vec2 unit{d.u / length, d.v / length};
    // With limit 100 and compression 0.5, a length of 271.8 has a logarithm of about 1 and is
    // drawn 150 long. At the limit itself the logarithm is 0, so there is no jump.
    const float drawn = limit * (1.0f + compression * float(math::Log(double(length / limit))));
    e = {s.u + unit.u * drawn, s.v + unit.v * drawn};
    bar = {s.u + unit.u * limit, s.v + unit.v * limit};
    compressed = true;
  }
  const Point p1 = ToDevicePoint(e);
  if (CoordinateOverflowed()) return;
  const Point shaft[2] = {p0, p1};
  if (shaftPen) {
    const ScopedPen pen(*dc, *shaftPen);
    dc->Polyline(shaft);
  } else {
    dc->Polyline(shaft);
  }

  Vec2 back{s.u - e.u, s.v - e.v};
  const float backLength = back.Length();
  // Too short for a head means no bar either. This also keeps a zero length out of the division
  // below.
  if (backLength < head) return;
  back = {head * back.u / backLength, head * back.v / backLength};
  const Vec2 r1 = Rotated(back, kBarbAngle), r2 = Rotated(back, -kBarbAngle);
  const Point barbs[3] = {ToDevicePoint({e.u + r1.u, e.v + r1.v}), p1, ToDevicePoint({e.u + r2.u, e.v + r2.v})};
  if (filledHead) {
    dc->Polygon(barbs);
  } else {
    dc->Polyline(barbs);
  }
  if (compressed) {
    // Half a head to each side makes the bar as long as the head.
    const Vec2 half{back.u / 2.0f, back.v / 2.0f};
    const Vec2 q1 = Rotated(half, kQuarterTurn), q2 = Rotated(half, -kQuarterTurn);
    const Point across[2] = {ToDevicePoint({bar.u + q1.u, bar.v + q1.v}), ToDevicePoint({bar.u + q2.u, bar.v + q2.v})};
    dc->Polyline(across);
  }
}

}  // namespace qw
