// The table paints its cloth, pockets, spots, baulk line and D, and the cushion lines, in the
// top view and through cameras; the bed, the cushions and the pocket parts paint nothing.
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "core/device_point.h"
#include "core/view_projection.h"
#include "platform/portable_math.h"
#include "platform/scoped_selection.h"
#include "snooker/snooker_table.h"
#include "snooker/table_geometry.h"

namespace qw {

namespace {

using namespace snooker;
using Projector = std::function<std::optional<Point>(const Vec3&)>;

constexpr double kPi = 3.14159265358979;
constexpr int kTopView = 1;
constexpr float kPocketRadius = 0.075f;
constexpr float kSpotRadius = 0.00875f;
constexpr COLORREF kCushionColour = 0x006000;

// The points of a figure in device units; empty when one of them cannot be shown.
std::vector<Point> Project(const std::vector<Vec3>& points, const Projector& project) {
  std::vector<Point> out;
  // The overflow state outlives a single call, so it is cleared before the loop and read after it;
  // without the clearing, an overflow left by an earlier figure would blank this one.
  ClearCoordinateOverflow();
  for (const Vec3& p : points) {
    const std::optional<Point> q = project(p);
    // One point without a projection drops the whole figure: nothing is clipped, so a cloth that
    // reaches behind a camera's eye is not painted at all.
    if (!q) return {};
    out.push_back(*q);
  }
  if (CoordinateOverflowed()) return {};
  return out;
}

// n points round a circle on the cloth.
std::vector<Vec3> Circle(float x, float z, float radius, int n) {
  std::vector<Vec3> points;
  for (int j = 0; j < n; ++j) {
    // j stops at n - 1, so the first point is not repeated and Polygon closes the ring; n = 6 puts
    // a point every 60 degrees.
    const double a = 2.0 * kPi * double(j) / double(n);
    points.push_back({x + radius * float(math::Cos(a)), 0.0f, z + radius * float(math::Sin(a))});
  }
  return points;
}

void Fill(DrawContext* dc, const std::vector<Vec3>& points, COLORREF colour, const Projector& project) {
  const std::vector<Point> device = Project(points, project);
  if (device.empty()) return;
  // The null pen leaves the shape without a border, so only the brush colours it.
  const ScopedPen pen(*dc, Pen{PenStyle::Null, 1, colour});
  const ScopedBrush brush(*dc, Brush{BrushStyle::Solid, colour});
  dc->Polygon(device);
}

void Line(DrawContext* dc, const std::vector<Vec3>& points, COLORREF colour, int width, const Projector& project) {
  const std::vector<Point> device = Project(points, project);
  if (device.empty()) return;
  const ScopedPen pen(*dc, Pen{PenStyle::Solid, width, colour});
  dc->Polyline(device);
}

// Later figures cover earlier ones, so the cloth has to come first and the cushion lines, drawn
// last, run across the pocket discs.
void PaintTable(DrawContext* dc, const CSnookerTable& table, const Projector& project) {
  Fill(dc, table.outline, table.colour, project);
  const float h = kLength / 2.0f;
  for (const auto& [x, z] :
       {std::pair{0.0f, 0.0f}, {kWidth, 0.0f}, {0.0f, kLength}, {kWidth, kLength}, {0.0f, h}, {kWidth, h}}) {
    Fill(dc, Circle(x, z, kPocketRadius, 16), 0x000000, project);
  }
  for (int value = kYellow; value <= kBlack; ++value) {
    // SpotOf answers at the height of a ball's centre; only x and z are used, and Circle puts the
    // mark on the cloth at y = 0.
    const Vec3 spot = SpotOf(value);
    Fill(dc, Circle(spot.x, spot.z, kSpotRadius, 6), 0x000000, project);
  }
  std::vector<Vec3> baulk;
  baulk.reserve(4);
  for (int i = 0; i < 4; ++i) baulk.push_back({kWidth * float(i) / 3.0f, 0.0f, kBaulkLine});
  Line(dc, baulk, 0x000000, 1, project);
  std::vector<Vec3> d;
  // Both ends are included, giving 17 points from x = 2/3 kWidth round to 1/3 kWidth, which are
  // the inner points of the baulk line. At j = 8 the arc is at z = 2.8 + 0.29 = 3.09, towards the
  // baulk end.
  for (int j = 0; j <= 16; ++j) {
    const double a = kPi * double(j) / 16.0;
    d.push_back({kWidth / 2.0f + kDRadius * float(math::Cos(a)), 0.0f, kBaulkLine + kDRadius * float(math::Sin(a))});
  }
  Line(dc, d, 0x000000, 1, project);
  // Polyline does not close a figure, so the first corner is given again at the end.
  Line(dc, {{0, 0, 0}, {kWidth, 0, 0}, {kWidth, 0, kLength}, {0, 0, kLength}, {0, 0, 0}}, kCushionColour, 3, project);
}

}  // namespace

void CSnookerTable::PaintInPlane(DrawContext* dc, const PlaneCall& call) {
  if (call.Axis() != kTopView) return;  // the cloth is edge-on in the other views
  PaintTable(dc, *this, [&call](const Vec3& p) -> std::optional<Point> { return ToDevicePoint(ToPlaneView(p, call)); });
}

void CSnookerTable::PaintInCamera(DrawContext* dc, const CameraCall& call) {
  PaintTable(dc, *this, [&call](const Vec3& p) -> std::optional<Point> {
    const Vec3 q = ToCameraSpace(p, call);
    // A point level with the eye or behind it has no image; the empty result makes Project drop
    // its figure.
    if (q.z <= 0.0f) return std::nullopt;
    return ToDevicePoint(ProjectCameraSpace(q, call));
  });
}

}  // namespace qw
