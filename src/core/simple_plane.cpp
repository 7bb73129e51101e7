#include "core/simple_plane.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "core/device_point.h"
#include "core/float_sqrt.h"
#include "core/plane_axis.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWSimplePlane, CQWSimpleObject, 1)

namespace {

// A wall's coordinate along its own axis. Wall planes answer GetPosition from the other
// walls, so the stored position is read to keep them from asking each other in turn.
float WallCoordinate(const CQWObject* wall, int axis) {
  if (const CQWSimpleObject* body = wall->AsBody()) return Component(body->position(), axis);
  return Component(wall->Position(), axis);
}

// The low and high walls of an axis, when the plane's world has both.
bool WallPair(const CQWObject& plane, int axis, float* low, float* high) {
  const WorldHost* host = plane.GetHost();
  if (!host) return false;
  const CQWObject* lo = host->GasWall(2 * axis);
  const CQWObject* hi = host->GasWall(2 * axis + 1);
  if (!lo || !hi) return false;
  *low = WallCoordinate(lo, axis);
  *high = WallCoordinate(hi, axis);
  return true;
}

float WallGap(const CQWObject& plane, int axis) {
  float low = 0.0f, high = 0.0f;
  return WallPair(plane, axis, &low, &high) ? high - low : 1.0f;
}

// The two axes that lie in a plane perpendicular to the given one, in the order its area
// is multiplied.
PlanePair InPlaneAxes(int axis) {
  if (axis == 0) return {1, 2};
  if (axis == 1) return {0, 2};
  return {0, 1};
}

Vec3 OnAxis(int axis, float value) {
  Vec3 v;
  SetComponentAt(v, axis, value);
  return v;
}

}  // namespace

CQWSimplePlane::CQWSimplePlane() {
  SetFieldKind(kFieldLike);
  soundPriority = 1;
  SetActsEverywhere(1);
}

CQWSimplePlane::CQWSimplePlane(int planeAxis, int planeSide) : CQWSimplePlane() {
  axis = planeAxis;
  side = planeSide;
  radius() = 0.1f;
}

const CQWSimplePlane& CQWSimplePlane::Lender() const {
  const CQWSimpleObject* body = proxy() ? proxy()->AsBody() : nullptr;
  const CQWSimplePlane* lender = body ? body->AsPlane() : nullptr;
  return lender ? *lender : *this;
}

// ---- persistence

void CQWSimplePlane::Serialize(Archive& ar) {
  CQWSimpleObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteWord(std::uint16_t(drawGrid));
    ar.WriteWord(std::uint16_t(castsShadows));
    ar.WriteWord(std::uint16_t(side));
    ar.WriteWord(std::uint16_t(axis));
    ar.WriteWord(std::uint16_t(wallFriction));
    ar.WriteFloat(wallFrictionFactor);
    ar.WriteFloat(appliedPressure);
    ar.WriteFloat(dragCoefficient);
    ar.WriteFloat(pistonDrawScale);
    ar.WriteWord(thermostatIndex);
    ar.WriteWord(std::uint16_t(wallMode));
    ar.WriteWord(std::uint16_t(thermostat));
    ar.WriteObject(gasObject);
    ar.WriteFloat(depth);
    ar.WriteWord(std::uint16_t(useGasPressure));
    ar.WriteWord(std::uint16_t(servoOn));
    ar.WriteFloat(servoGain);
    ar.WriteFloat(servoMaxSpeed);
    ar.WriteFloat(reservedFloat);
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a plane record of a newer version");
  if (v > 1) {
    drawGrid = ar.ReadWord();
    castsShadows = ar.ReadWord();
  }
  side = std::int16_t(ar.ReadWord());
  axis = ar.ReadWord();
  // Every use of the axis indexes a vector: a file must not name a fourth one.
  if (axis > 2) Archive::Fail("a plane axis out of range");
  if (v > 2) {
    wallFriction = ar.ReadWord();
    wallFrictionFactor = ar.ReadFloat();
  }
  if (v > 3) {
    appliedPressure = ar.ReadFloat();
    dragCoefficient = ar.ReadFloat();
    pistonDrawScale = ar.ReadFloat();
    thermostatIndex = ar.ReadWord();
    wallMode = ar.ReadWord();
    thermostat = ar.ReadWord();
  }
  if (v >= 5) {
    gasObject = ar.Read<CQWObject>();
    depth = ar.ReadFloat();
    useGasPressure = ar.ReadWord();
    servoOn = ar.ReadWord();
    servoGain = ar.ReadFloat();
    servoMaxSpeed = ar.ReadFloat();
    reservedFloat = ar.ReadFloat();
    // A held piston holds the height it was saved at.
    servoTarget = position().y;
  }
}

// ---- remote parameters

bool CQWSimplePlane::HandleRemote(std::uint32_t code, float value, float* out, bool anyId, float scale) {
  const std::uint32_t kind = RemoteKindOf(code);
  if (kind != kRemoteReleasePiston && kind != kRemoteHoldPiston) {
    return CQWSimpleObject::HandleRemote(code, value, out, anyId, scale);
  }
  if (out || (!anyId && !RemoteMatches(code))) return false;
  if (kind == kRemoteReleasePiston) {
    // Release: the piston moves under its pressures.
    wallMode = 1;
    servoOn = 0;
  } else {
    // Hold: the piston keeps its present height.
    wallMode = 2;
    servoTarget = position().y;
    servoOn = 1;
  }
  SetFree(1);
  return true;
}

// ---- object interface

void CQWSimplePlane::PlayCollisionSound(CQWObject* other, short, float intensity) {
  CQWObject::PlayCollisionSound(other, 16, intensity);
}

void CQWSimplePlane::OnObjectDeleted(CQWObject* obj) {
  CQWSimpleObject::OnObjectDeleted(obj);
  if (gasObject == obj) gasObject = nullptr;
}

float CQWSimplePlane::WallArea() const {
  const PlanePair pair = InPlaneAxes(axis);
  return WallGap(*this, pair.u) * WallGap(*this, pair.v);
}

void CQWSimplePlane::UpdateVelocity(float dt) {
  area = WallArea();
  const float pressure = free() ? Lender().appliedPressure : 0.0f;
  const Vec3 applied = OnAxis(axis, pressure * float(side) * area);
  // A plane only ever moves along its axis.
  force() = OnAxis(axis, Component(force(), axis));

  if (free() && servoOn) {
    CQWSimpleObject::UpdateVelocity(dt);
    velocity().y = std::clamp((servoTarget - position().y) * servoGain, -servoMaxSpeed, servoMaxSpeed);
    return;
  }

  // Arrows of forces that scale with the depth are shown per unit of depth.
  const float perDepth = depth != 0.0f ? 1.0f / depth : 1.0f;
  appliedForce = applied * depth;
  AddForce(appliedForce, nullptr, perDepth);
  if (gasObject && useGasPressure) {
    const WorldHost* host = GetHost();
    const float gasPressure = host ? host->KineticPressureOf(*gasObject) : 0.0f;
    AddForce({0.0f, -float(side) * gasPressure * area * depth, 0.0f}, nullptr, 0.0f);
  }
  dragForce = velocity() * -(GetMass() * Lender().dragCoefficient);
  AddForce(dragForce, nullptr, perDepth);
  CQWSimpleObject::UpdateVelocity(dt);
}

float CQWSimplePlane::GetMass() const { return proxy() ? proxy()->GetMass() : mass() * area * depth; }

float CQWSimplePlane::HeatBathElasticity(float target, float meanKinetic) {
  // Without a target energy any motion is too hot, and none is just right.
  if (target == 0.0f) return meanKinetic > 0.0f ? 0.2f : 1.0f;
  const float e = 1.0f + 8.0f * (target - meanKinetic) / target;
  return std::clamp(e, 0.2f, 5.0f);
}

float CQWSimplePlane::GetElasticity() const {
  const bool heatBath = proxy() ? (&Lender() != this && Lender().thermostat) : thermostat != 0;
  if (heatBath) {
    WorldHost* host = GetHost();
    float target = 0.0f, meanKinetic = 0.0f;
    if (host && host->HeatBath(thermostatIndex, &target, &meanKinetic)) {
      return HeatBathElasticity(target, meanKinetic);
    }
    return 1.0f;
  }
  return proxy() ? proxy()->GetElasticity() : elasticity;
}

float CQWSimplePlane::GetPressure() const {
  // A plane squeezed to no area feels no pressure rather than an infinite one.
  if (area == 0.0f) return 0.0f;
  return (LongTermAverage() - appliedForce - dragForce).Length() / area;
}

Vec3* CQWSimplePlane::GetPosition(Vec3* out) const {
  *out = position();
  if (wallMode != 1 && wallMode != 2) return out;
  const PlanePair pair = InPlaneAxes(axis);
  for (int a : {pair.u, pair.v}) {
    float low = 0.0f, high = 0.0f;
    if (WallPair(*this, a, &low, &high)) SetComponentAt(*out, a, (low + high) / 2.0f);
  }
  return out;
}

CQWObject* CQWSimplePlane::HitTestPlane(float u, float v, const ViewParameters& view) {
  const int viewAxis = view.axis;
  if (viewAxis == axis) return nullptr;  // seen face-on
  if (wallMode == 1) {
    const bool inside =
        u >= pistonExtents[0] && u <= pistonExtents[1] && v <= pistonExtents[2] && v >= pistonExtents[3];
    return inside ? this : nullptr;
  }
  const float c = Component(FromPlane(u, v, viewAxis), axis) - Component(position(), axis);
  const float r = GetDisplayRadius(view);
  const float distance = std::fabs(c);
  // A one-sided plane can also be picked up to twenty thicknesses behind it.
  const bool hit = r > distance || (side != 0 && r > c * float(side) && 20.0f * r > distance);
  return hit ? this : nullptr;
}

int CQWSimplePlane::SideOf(const Vec3& p) const {
  if (side == 0) return 0;
  return (Component(p, axis) - Component(position(), axis)) * float(side) > 0.0f ? 1 : -1;
}

Vec3 CQWSimplePlane::ArrowOrigin(CQWObject* source) const {
  if (!source) return Vec3{};
  Vec3 origin = source->Position();
  SetComponentAt(origin, axis, Component(position(), axis));
  return origin;
}

void CQWSimplePlane::AddForce(const Vec3& f, CQWObject* source, float displayScale) {
  force() += f;
  if (f == Vec3{}) return;
  const WorldHost* host = GetHost();
  if (!host || !host->Settings().showComponentForces) return;
  const Vec3 arrow = displayScale != 1.0f ? f * displayScale : depth != 0.0f ? f / depth : f;
  AppendArrow(arrow, ArrowOrigin(source));
}

void CQWSimplePlane::AddImpulse(const Vec3& j, CQWObject* source) {
  recordedImpulse() += j;
  if (j == Vec3{}) return;
  const WorldHost* host = GetHost();
  if (host && host->Settings().showComponentForces) { AppendArrow(j / host->Settings().timeStep, ArrowOrigin(source)); }
}

Vec3* CQWSimplePlane::RelativeVelocity(Vec3* out, CQWObject* other) {
  Vec3 otherVelocity;
  if (CQWSimpleObject* body = other->AsBody()) body->GetVelocity(&otherVelocity);
  *out = OnAxis(axis, Component(Velocity(), axis) - Component(otherVelocity, axis));
  return out;
}

void CQWSimplePlane::AdjustOverlap(CQWObject* other, float* overlap) {
  if (side == 0) return;
  const float c = Component(other->Position(), axis) - Component(position(), axis);
  if (c * float(side) <= 0.0f) *overlap += std::fabs(c);
}

void CQWSimplePlane::AdjustDistance(const Vec3& p, float* distance) {
  if (side != 0 && Component(p, axis) * float(side) <= 0.0f) *distance += std::fabs(Component(p, axis));
}

bool CQWSimplePlane::IsApartFrom(CQWObject& obj) {
  assert(LeavesPairsToBodies());
  if (!obj.InteractsOnlyOnContact()) return false;
  CQWSimpleObject* body = obj.AsBody();
  if (!body || body->fieldKind() != kOrdinaryBody) return false;
  Vec3 s;
  Separation(&s, body);
  const float d = s.Length();
  // As the impact and the soft contact reckon them, body first.
  const float reach = body->GetRadius() + GetRadius();
  float overlap = reach - d;
  body->AdjustOverlap(this, &overlap);
  AdjustOverlap(body, &overlap);
  return reach <= d && overlap <= 0.0f;
}

CQWSimplePlane::Reach CQWSimplePlane::ReachOfBoxes() const {
  return {axis, side, Component(position(), axis), GetRadius()};
}

bool CQWSimplePlane::Reach::Clears(const Box3& box) const {
  // A body centred at p with radius r inside the box has p - r >= min and p + r <= max on
  // the axis, so its distance from the plane beyond r is at least the gap below. At least
  // the plane's radius, that is beyond the thin layer a sided plane keeps, and a sided
  // plane adds nothing to the overlap of a body on its open side.
  if (!(radius >= 0.0)) return false;
  const double low = ComponentAt(box.min, axis);
  const double high = ComponentAt(box.max, axis);
  // Many times the rounding of the distance and of the sum of the radii, and clear of
  // squares that underflow. It grows with the box, so a box that clears clears every box
  // inside it.
  const double margin = 1e-5 * (std::fabs(at) + 2.0 * std::max(std::fabs(low), std::fabs(high)) + radius) + 1e-18;
  const bool above = side >= 0 && low - at - radius > margin;
  const bool below = side <= 0 && at - high - radius > margin;
  return above || below;
}

Vec3* CQWSimplePlane::Separation(Vec3* out, CQWObject* other) {
  out->Clear();
  CQWSimpleObject* body = other->AsBody();
  const CQWSimplePlane* plane = body ? body->AsPlane() : nullptr;
  if (plane && plane->axis != axis) return out;  // crossing planes never touch
  const float c = Component(other->Position(), axis) - Component(position(), axis);
  if (plane) {
    // This plane leads the pair: the contact wants the vector towards itself, or two
    // planes that touch would pull each other in.
    *out = OnAxis(axis, -c);
    return out;
  }
  const float thin = 0.1f * GetRadius();
  *out = OnAxis(axis, side != 0 && !(c * float(side) > thin) ? thin * float(side) : c);
  return out;
}

// ---- painting

namespace {

// The last point on the ray from `from` through `to` that a device coordinate can hold: the
// end of an edge carried on to the edge of any view.
Vec2 OnToViewEdge(Vec2 from, Vec2 to) {
  const float du = to.u - from.u, dv = to.v - from.v;
  float t = -1.0f;
  for (const auto& [start, step] : {std::pair{from.u, du}, std::pair{from.v, dv}}) {
    if (step == 0.0f) continue;
    const float reach = ((step > 0.0f ? kDeviceLimit : -kDeviceLimit) - start) / step;
    if (t < 0.0f || reach < t) t = reach;
  }
  if (t < 1.0f) return to;
  return {from.u + du * t, from.v + dv * t};
}

// A point of the world in a plane view's device units.
Vec2 InView(const Vec3& p, const PlaneCall& call) {
  Vec2 q = ProjectToPlane(p, call.Axis(), true);
  call.mapping.Apply(q.u, q.v);
  return q;
}

}  // namespace

bool CQWSimplePlane::BoxEdge(const PlaneCall& call, Vec2* from, Vec2* to) const {
  const WorldHost* host = GetHost();
  if (!host) return false;
  const PlanePair inPlane = InPlaneAxes(axis);
  for (int a : {inPlane.u, inPlane.v}) {
    if (!host->GasWall(2 * a) || !host->GasWall(2 * a + 1)) return false;
  }
  const PlanePair seen = ViewComponents(call.Axis());
  const int along = seen.u == axis ? seen.v : seen.u;
  const CQWObject* walls[2] = {host->GasWall(2 * along), host->GasWall(2 * along + 1)};
  Vec2 ends[2];
  for (int i = 0; i < 2; ++i) {
    Vec3 p = position();
    SetComponentAt(p, along, WallCoordinate(walls[i], along));
    ends[i] = InView(p, call);
  }
  // A wall that moves does not bound the edge: it runs on past it, out of the view.
  for (int i = 0; i < 2; ++i) {
    const CQWSimpleObject* wall = walls[i]->AsBody();
    *(i == 0 ? from : to) = wall && wall->free() ? OnToViewEdge(ends[1 - i], ends[i]) : ends[i];
  }
  return true;
}

void CQWSimplePlane::DrawPistonBlock(DrawContext* dc, const PlaneCall& call, Vec2 from, Vec2 to) {
  // The block stands on the side away from the gas, as thick as its load, and never too thin
  // to be seen and picked.
  constexpr float kThinnest = 5.0f, kThickest = 2000.0f;
  float thickness = pistonDrawScale * Lender().appliedPressure;
  if (!std::isfinite(thickness)) thickness = kThinnest;
  thickness = std::clamp(thickness, -kThickest, kThickest);
  if (std::fabs(thickness) < kThinnest) thickness = thickness < 0.0f ? -kThinnest : kThinnest;
  const Vec2 here = InView(position(), call);
  const Vec2 away = InView(position() + OnAxis(axis, side > 0 ? -1.0f : 1.0f), call);
  const float du = away.u - here.u, dv = away.v - here.v;
  const float length = SqrtF(du * du + dv * dv);
  if (!(length > 0.0f)) return;
  const Vec2 shift{du / length * thickness, dv / length * thickness};
  const Vec2 corners[4] = {from, to, {to.u + shift.u, to.v + shift.v}, {from.u + shift.u, from.v + shift.v}};

  Xform2 back = call.mapping;
  back.Inverse();
  for (int i = 0; i < 4; ++i) {
    Vec2 w = corners[i];
    back.Apply(w.u, w.v);
    float* e = pistonExtents;
    if (i == 0 || w.u < e[0]) e[0] = w.u;
    if (i == 0 || w.u > e[1]) e[1] = w.u;
    if (i == 0 || w.v > e[2]) e[2] = w.v;
    if (i == 0 || w.v < e[3]) e[3] = w.v;
  }

  ClearCoordinateOverflow();
  std::array<Point, 4> points;
  for (int i = 0; i < 4; ++i) points[std::size_t(i)] = ToDevicePoint(corners[i]);
  if (CoordinateOverflowed()) return;
  const ScopedBrush brush(*dc, {BrushStyle::Solid, Rgb(192, 192, 192)});
  dc->Polygon(points);
}

void CQWSimplePlane::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int) {
  if (drawStyle && parent) return;  // the parent paints it
  // Seen face-on a plane fills the view: it is not drawn.
  const int viewAxis = call.Axis();
  if (axis == viewAxis) return;
  const ScopedPen pen(*dc, {PenStyle::Solid, 1, selected ? Rgb(200, 200, 0) : Rgb(0, 0, 0)});
  // A wall of a box, or its piston, is drawn between the walls round it.
  Vec2 from, to;
  if ((wallMode == 1 || wallMode == 2) && BoxEdge(call, &from, &to)) {
    if (wallMode == 1) DrawPistonBlock(dc, call, from, to);
    ClearCoordinateOverflow();
    const Point a = ToDevicePoint(from);
    const Point b = ToDevicePoint(to);
    if (CoordinateOverflowed()) return;
    dc->MoveTo(a);
    dc->LineTo(b);
    return;
  }
  Vec2 at = ProjectToPlane(position(), viewAxis, true);
  call.mapping.Apply(at.u, at.v);
  ClearCoordinateOverflow();
  const Point centre = ToDevicePoint(at);
  if (CoordinateOverflowed()) return;
  // An edge across the whole view: upright when the plane's axis runs across the view.
  const bool upright = axis == ViewComponents(viewAxis).u;
  const Point a = upright ? Point{centre.x, -4096} : Point{-4096, centre.y};
  const Point b = upright ? Point{centre.x, 4098} : Point{4098, centre.y};
  dc->MoveTo(a);
  dc->LineTo(b);
}

}  // namespace qw
