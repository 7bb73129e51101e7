// How a planet paints itself: a globe whose map turns with its spin, its axis, the side away
// from the light, and in plane views the tide arrows along its equator.
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "core/camera_call.h"
#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/plane_call.h"
#include "core/planet.h"
#include "core/planet_points.h"
#include "core/planet_surface.h"
#include "core/planet_surface_store.h"
#include "core/world_host.h"
#include "platform/draw_context.h"
#include "platform/portable_math.h"
#include "platform/scoped_selection.h"

namespace qw {

namespace {

// One buffer for every globe of the process: painting never nests.
PlanetPointBuffer& Buffer() {
  // Points stay here between the calls of a walk, so each new outline must clear the buffer before
  // it starts.
  static PlanetPointBuffer buffer;
  return buffer;
}

// Multiplies from left to right, so the last factor acts on a point first. An empty list gives the
// identity.
Mat34 Chain(std::initializer_list<Mat34> factors) {
  Mat34 out;
  for (const Mat34& f : factors) {
    Mat34 next;
    out.Multiply(f, next);
    out = next;
  }
  return out;
}

// The spin turns longitude φ to φ + angle before the axis is tilted.
Mat34 Spin(float angle) {
  const float c = float(math::Cos(double(-angle))), s = float(math::Sin(double(-angle)));
  return Mat34::FromPlaneXform(Xform2{.a = c, .b = -s, .d = c, .c = s}, 1);
}

// Where the offsets of a globe land in the window, and which of them are on its far side.
struct GlobeFrame {
  Xform2 linear;
  Vec2 centre;
  // The plane view's axis; -1 for a camera.
  int axis = -1;
  float rp = 0.0f;
  // A plane view seen from behind hides the other half.
  bool fromBehind = false;

  Vec2 Offset(const Vec3& q) const {
    const Vec2 uv = axis < 0 ? Vec2{q.x, q.y} : ProjectToPlane(q, axis, true);
    return {linear.a * uv.u + linear.b * uv.v, linear.c * uv.u + linear.d * uv.v};
  }
  bool Hidden(const Vec3& q) const {
    if (axis < 0) return q.z > 0.0f;
    bool far = false;
    switch (axis) {
      case 0: far = q.x < 0.0f; break;
      case 1: far = q.y < 0.0f; break;
      default: far = q.z > 0.0f; break;
    }
    return far != fromBehind;
  }
  Point Device(const Vec2& offset) const { return ToDevicePoint({centre.u + offset.u, centre.v + offset.v}); }
};

// The window, grown on every side by a quarter of its larger side, outside which a globe's
// outline is walked coarsely.
Rect InflatedClip(const DrawContext& dc) {
  const Rect clip = dc.GetClipBox().Normalized();
  // The sides are cut to multiples of 4 so that the quarter is exact: 803 by 602 gives 800 / 4 =
  // 200.
  const int grow = std::max(clip.Width() & ~3, clip.Height() & ~3) / 4;
  return {clip.left - grow, clip.top - grow, clip.right + grow, clip.bottom + grow};
}

bool Inside(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The walk of one outline or of the night circle through the buffer.
struct OutlineWalk {
  const GlobeFrame& frame;
  Rect clip;
  bool onlyWhatMoves;
  Vec2 firstVisible;
  Vec2 lastVisible;
  // True when the preceding point was on the far side; a visible point after it means the outline
  // has come back over the rim.
  bool previousHidden = false;
  // Set when the outline began on the far side, so that CloseLimb knows the gap between its last
  // and first visible points runs along the rim.
  bool startedHidden = false;
  // Tells the caller that the latest visible point was off the inflated window, so that it can
  // take longer steps.
  bool outside = false;

  // Returns whether the point was hidden.
  bool Visit(const Vec3& q, bool filled, const Pen* flushPen, DrawContext& dc) {
    PlanetPointBuffer& buffer = Buffer();
    // In a filled outline, an empty buffer here means that no visible point has been stored yet.
    if (previousHidden && buffer.Empty()) startedHidden = true;
    const bool hidden = frame.Hidden(q);
    if (hidden) {
      // An open line is drawn and emptied as soon as it goes behind the globe. Otherwise its next
      // visible stretch would be joined to this one by a straight line across the disc.
      if (flushPen) {
        buffer.Thin();
        if (buffer.Count() > 1) {
          const ScopedPen pen(dc, *flushPen);
          dc.Polyline(buffer.Points());
        }
        buffer.Clear();
      }
    } else {
      // The overflow flag is cleared just before the conversion, so the test below concerns this
      // point alone; a point that overflowed is not stored.
      ClearCoordinateOverflow();
      const Vec2 offset = frame.Offset(q);
      const Point p = frame.Device(offset);
      outside = !Inside(clip, p);
      // Points off the window are skipped only when just the moving parts are repainted. Otherwise
      // they are kept, since a polygon needs them to keep its shape.
      if (!(onlyWhatMoves && outside) && !CoordinateOverflowed()) {
        // The outline went behind the globe and has returned: the gap is filled along the rim
        // instead of by a chord. This must come before Append and before lastVisible changes,
        // since the arc starts from the old point.
        if (previousHidden && !buffer.Empty() && filled) buffer.LimbArc(frame.centre, offset, lastVisible, frame.rp);
        if (buffer.Empty()) firstVisible = offset;
        buffer.Append(p);
        lastVisible = offset;
      }
    }
    previousHidden = hidden;
    return hidden;
  }

  // A polygon closes itself with a straight edge. If the walk started or ended on the far side,
  // that edge would cut across the disc, so an arc along the rim is added first.
  void CloseLimb(bool filled) {
    if ((startedHidden || previousHidden) && !Buffer().Empty() && filled) {
      Buffer().LimbArc(frame.centre, firstVisible, lastVisible, frame.rp);
    }
  }
};

void DrawSurfaceLine(DrawContext& dc, const GlobeFrame& frame, const Mat34& m, const SurfaceLine& line, int s0,
                     const Rect& clip, bool onlyWhatMoves) {
  PlanetPointBuffer& buffer = Buffer();
  buffer.Clear();
  const int n = int(line.points.size());
  const int stride = std::max(s0, n / int(PlanetPointBuffer::kCapacity) + 1);
  const Pen linePen{PenStyle::Solid, 1, line.lineColour};
  OutlineWalk walk{frame, clip, onlyWhatMoves, {}, {}};
  for (int i = n - 1; i >= 0;) {
    const bool hidden =
        walk.Visit(m.Apply(line.points[std::size_t(i)].unit), line.filled != 0, line.filled ? nullptr : &linePen, dc);
    if (line.detail)
      i -= 1;
    else
      i -= (hidden || walk.outside) ? 8 * stride : stride;
  }
  walk.CloseLimb(line.filled != 0);
  if (buffer.Count() <= 1) return;
  buffer.Thin();
  const ScopedBrush brush(dc, {BrushStyle::Solid, line.fillColour});
  const ScopedPen pen(dc, {line.filled && !line.outlined ? PenStyle::Null : PenStyle::Solid, 1, line.lineColour});
  if (line.filled)
    dc.Polygon(buffer.Points());
  else
    dc.Polyline(buffer.Points());
}

// The red stubs of the spin axis beyond the poles: the far one goes under the map, the near
// one over it.
void DrawAxisStub(DrawContext& dc, const GlobeFrame& frame, const Vec3& pole, bool nearStub) {
  const bool poleHidden = frame.Hidden(pole);
  // The far stub takes whichever pole is hidden and the near stub the other one. With the given
  // pole hidden, the far stub uses pole and the near one -pole.
  const Vec3 end = (poleHidden != nearStub) ? pole : -pole;
  ClearCoordinateOverflow();
  // The pole lies on the surface, so doubling it makes a stub one radius long.
  const Point line[2] = {frame.Device(frame.Offset(end)), frame.Device(frame.Offset(end * 2.0f))};
  if (CoordinateOverflowed()) return;
  const ScopedPen pen(dc, {PenStyle::Solid, 1, Rgb(255, 0, 0)});
  dc.Polyline(line);
}

// The dark half: a circle just past the terminator, closed along the rim, masked in grey.
void DrawNightSide(DrawContext& dc, const GlobeFrame& frame, const Mat34& toNight, const Rect& clip,
                   bool onlyWhatMoves) {
  PlanetPointBuffer& buffer = Buffer();
  buffer.Clear();
  OutlineWalk walk{frame, clip, onlyWhatMoves, {}, {}};
  const double tilt = 0.75 * std::numbers::pi / 180.0;
  for (int j = -128; j < 128; ++j) {
    const double theta = double(j) * std::numbers::pi / 128.0;
    const Vec3 c{float(math::Cos(theta) * math::Cos(tilt)), float(math::Sin(tilt)),
                 float(math::Sin(theta) * math::Cos(tilt))};
    walk.Visit(toNight.Apply(c), true, nullptr, dc);
  }
  walk.CloseLimb(true);
  if (buffer.Count() <= 1) return;
  buffer.Thin();
  const RasterOp oldRop = dc.SetRop2(RasterOp::Mask);
  {
    const ScopedBrush brush(dc, {BrushStyle::Solid, 0x00808080});
    const ScopedPen pen(dc, {PenStyle::Null, 1, 0});
    dc.Polygon(buffer.Points());
  }
  dc.SetRop2(oldRop);
}

}  // namespace

struct CPlanet::Globe {
  GlobeFrame frame;
  // Takes points of the unit globe, with the poles on y, to offsets from the planet's centre,
  // before the window mapping.
  Mat34 m;
  // Turns the night circle, about the line from the light, onto the globe; the factor before
  // it is the camera's turn, or identity.
  Mat34 view;
  // The radius already contained in m; the night circle needs the same one to meet the globe's
  // rim.
  float scale = 0.0f;
};

void CPlanet::DrawGlobe(DrawContext* dc, const Globe& globe, const ViewParameters& view,
                        const std::function<void()>& drawBody) {
  const WorldHost* host = GetHost();
  const bool onlyWhatMoves = host && host->Display().redrawOnlyWhatMoves;
  const Rect clip = InflatedClip(*dc);
  const GlobeFrame& frame = globe.frame;
  const bool showAxis = view.planetSwitches[1] && angularVelocity() != 0.0f;
  const Vec3 pole = globe.m.Apply({0.0f, 1.0f, 0.0f});
  if (showAxis) DrawAxisStub(*dc, frame, pole, false);
  drawBody();

  const float limit = dc->IsTextMapping() ? 8.0f : 16.0f;
  const CPlanetSurface* surface = GetPlanetSurface(surfaceId);
  if (surface && limit < frame.rp) {
    const int s0 = int(2000.0f / (frame.rp + 1.0f)) + 1;
    const bool detail = 2.0f * limit <= frame.rp && view.planetSwitches[3];
    for (const SurfaceLine& line : surface->lines) {
      if (line.detail && !detail) continue;
      DrawSurfaceLine(*dc, frame, globe.m, line, s0, clip, onlyWhatMoves);
    }
  }
  if (showAxis) DrawAxisStub(*dc, frame, pole, true);

  const CQWObject* light = host ? host->LightSource() : nullptr;
  if (view.planetSwitches[2] && light && light != this) {
    Vec3 here, there;
    GetDrawPosition(&here);
    light->GetDrawPosition(&there);
    Vec3 away = here - there;
    away.SetLength(1.0f);
    const Mat34 toNight = Chain({globe.view, Mat34::AxisTo(away), Mat34::UniformScale(globe.scale)});
    DrawNightSide(*dc, frame, toNight, clip, onlyWhatMoves);
  }
}

void CPlanet::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int flag) {
  if (!call.View().planetSwitches[0]) {
    CQWSimpleSphere::DrawPlaneView(dc, call, flag);
    return;
  }
  if (drawStyle && parent) return;  // the parent paints it
  const Xform2& map = call.mapping;
  const float r = GetDisplayRadius(call.View());
  Globe globe;
  globe.scale = r;
  globe.m = Chain({Mat34::AxisTo(spinAxis), Spin(angle()), Mat34::UniformScale(r)});
  Vec3 centre;
  GetDrawPosition(&centre);
  Vec2 c = ProjectToPlane(centre, call.Axis(), true);
  map.Apply(c.u, c.v);
  globe.frame = {Xform2{.a = map.a, .b = map.b, .d = map.d, .c = map.c},
                 {c.u - 1.0f, c.v - 1.0f},
                 call.Axis(),
                 std::fabs(map.Scale() * r),
                 call.fromBehind};
  DrawGlobe(dc, globe, call.View(), [&] { CQWSimpleSphere::DrawPlaneView(dc, call, flag); });
  if (showTides && !tideBodies.empty() && !call.View().trailsOnly) DrawTides(dc, call, globe.m, r);
}

void CPlanet::Draw3D(DrawContext* dc, const CameraCall& call) {
  if (!call.View().planetSwitches[0]) {
    CQWSimpleSphere::Draw3D(dc, call);
    return;
  }
  if (drawStyle && parent) return;  // the parent paints it
  Vec3 centre;
  GetDrawPosition(&centre);
  const Vec3 rel = ToCameraSpace(centre, call);
  if (rel.z <= 0.0f) return;
  const float k = call.focal / rel.z;
  const float r = GetDisplayRadius(call.View());
  Globe globe;
  globe.scale = r * k;
  globe.view = Chain({Mat34::FromPlaneXform(call.b, 0), Mat34::FromPlaneXform(call.a, 1)});
  globe.m = Chain({globe.view, Mat34::AxisTo(spinAxis), Spin(angle()), Mat34::UniformScale(r * k)});
  const Xform2& map = call.mapping;
  Vec2 c{k * rel.x, k * rel.y};
  map.Apply(c.u, c.v);
  globe.frame = {Xform2{.a = map.a, .b = map.b, .d = map.d, .c = map.c},
                 {c.u - 1.0f, c.v - 1.0f},
                 -1,
                 std::fabs(map.Scale() * r * k)};
  DrawGlobe(dc, globe, call.View(), [&] { CQWSimpleSphere::Draw3D(dc, call); });
  // The arrows lie above the map.
  DrawVectors3D(dc, call, false);
}

void CPlanet::DrawTides(DrawContext* dc, const PlaneCall& call, const Mat34& globe, float displayRadius) {
  const int n = tideSamples;
  if (n <= 0) return;
  const WorldHost* host = GetHost();
  const bool components = host && host->Settings().showComponentForces;
  const ScopedPen pen(*dc, {PenStyle::Solid, 1, Rgb(255, 0, 0)});
  const Vec3 here = Position();
  Vec3 drawn;
  GetDrawPosition(&drawn);
  const TideVector centre{here.x, here.y, here.z};
  const float scale = float(tideArrowScale);
  CQWSimpleSphere marker;
  // The pull at the centre, which the tide leaves out, is the same for every sample point.
  std::vector<TideVector> atCentre;
  for (const CQWObject* body : tideBodies) {
    const Vec3 bp = body->Position();
    atCentre.push_back(GravityAt(centre, {bp.x, bp.y, bp.z}, body->GetMass()));
  }
  for (int j = -n; j < n; ++j) {
    const std::uint32_t lon = std::uint32_t(j) * (0xFFFFFFFFu / std::uint32_t(2 * n));
    const Vec3 offset = globe.Apply(SurfacePoint::At(0, std::int32_t(lon)).unit) * (GetRadius() / displayRadius);
    const TideVector s{double(here.x) + offset.x, double(here.y) + offset.y, double(here.z) + offset.z};
    marker.position() = drawn + offset;
    TideVector sum{0, 0, 0};
    for (std::size_t i = 0; i < tideBodies.size(); ++i) {
      if (i == 0 && host && !host->Display().planetSwitch1) continue;
      if (i == 1 && host && !host->Display().planetSwitch2) continue;
      const CQWObject& body = *tideBodies[i];
      const Vec3 bp = body.Position();
      const TideVector b{bp.x, bp.y, bp.z};
      TideVector a = GravityAt(s, b, body.GetMass());
      if (!absoluteField) a = {a.x - atCentre[i].x, a.y - atCentre[i].y, a.z - atCentre[i].z};
      sum = {sum.x + a.x, sum.y + a.y, sum.z + a.z};
      if (components)
        marker.DrawVector(dc, call, scale, {float(a.x), float(a.y), float(a.z)}, marker.position(), false);
    }
    marker.DrawVector(dc, call, scale, {float(sum.x), float(sum.y), float(sum.z)}, marker.position(), true);
  }
}

}  // namespace qw
