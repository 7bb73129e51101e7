// What a sphere paints in a camera view: its disc in perspective, its vector arrows and its
// shadow on a floor.
#include <cmath>

#include "core/arrow_figure.h"
#include "core/camera_call.h"
#include "core/device_point.h"
#include "core/float_sqrt.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "core/world_host.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

namespace {

// Vector kinds 0 velocity, 1 force, 2 acceleration, 3 pressure: their colour entries.
constexpr std::size_t kColourEntry[4] = {6, 4, 7, 5};

// Camera space of a vector already relative to the eye.
Vec3 Turned(Vec3 q, const CameraCall& call) {
  // The turn by a has to come before the turn by b, as rotations about different axes do not
  // commute. ShadowRect keeps the same order.
  qw::TransformInPlane(q, call.a, 1);
  TransformInPlane(q, call.b, 0);
  return q;
}

// One screen axis of the disc: the projected outer edge of the sphere on the side away from
// the centre line, for the coordinate w at depth z. False when that edge is behind the eye.
bool DiscEdge(float w, float z, float r, float f, float* edge) {
  // The edge is the end of the radius at right angles to the line from the eye to the centre. For
  // w 3, z 4 and r 1, d is 5, we is 3.8 and ze is 3.4, so with f 1 the edge falls at about 1.118,
  // beyond the flat estimate of (3 + 1) / 4 = 1. The caller has made sure that z is positive, so d
  // is not zero.
  const float d = SqrtF(w * w + z * z);
  const float s = w > 0.0f ? 1.0f : -1.0f;
  const float we = w + s * std::fabs(r * z / d);
  const float ze = z - std::fabs(r * w / d);
  if (ze <= 0.0f) return false;
  *edge = f * we / ze;
  return true;
}

}  // namespace

// Returns false for a centre or a needed edge at or behind the eye, and for coordinates that
// overflow the device range. The scale k at the centre's depth is handed out only if asked for.
bool CQWSimpleSphere::DiscRect(const CameraCall& call, Rect* out, float* kOut) const {
  Vec3 p;
  GetDrawPosition(&p);
  const Vec3 q = ToCameraSpace(p, call);
  if (q.z <= 0.0f) return false;
  const float f = call.focal;
  const float k = f / q.z;
  const float r = GetDisplayRadius(call.View());
  Rect2 disc;
  if (renderStyle == 0) {
    disc = {k * q.x - k * r, k * q.x + k * r, k * q.y - k * r, k * q.y + k * r};
  } else {
    // A sphere off the centre line projects wider than its centre's depth suggests.
    float ex, ey;
    if (!DiscEdge(q.x, q.z, r, f, &ex) || !DiscEdge(q.y, q.z, r, f, &ey)) return false;
    // The inner edge is the outer one mirrored about the projected centre, which keeps the disc
    // centred there: centre 0.75 and outer edge 1.118 give 0.382. The fmin and fmax below put the
    // pair in order, whichever side of the centre line the sphere is on.
    const float mx = 2.0f * k * q.x - ex, my = 2.0f * k * q.y - ey;
    disc = {std::fmin(ex, mx), std::fmax(ex, mx), std::fmin(ey, my), std::fmax(ey, my)};
  }
  ClearCoordinateOverflow();
  *out = ToDeviceRect(MapRect(call.mapping, disc));
  if (kOut) *kOut = k;
  return !CoordinateOverflowed();
}

// Paints from back to front: arrows pointing away, then the disc over them, then the rest. When
// reversed arrows are to be dotted, the first pass is left out and the last one draws them all,
// over the disc. A disc that cannot be drawn does not stop the last pass.
void CQWSimpleSphere::Draw3D(DrawContext* dc, const CameraCall& call) {
  if (drawStyle && parent) return;  // the parent paints it
  Vec3 p;
  GetDrawPosition(&p);
  if (ToCameraSpace(p, call).z <= 0.0f) return;
  const WorldHost* host = GetHost();
  const bool dotted = host && host->Display().reverseVectorsDotted;
  if (!dotted) DrawVectors3D(dc, call, true);
  Rect box;
  float k = 0.0f;
  if (DiscRect(call, &box, &k)) {
    const PenStyle penStyle = !outline ? PenStyle::Null : (hollow() && selected) ? PenStyle::Dash : PenStyle::Solid;
    const bool grown = GrowToReadable(&box, call.View());
    {
      const ScopedPen pen(*dc, {penStyle, 1, 0});
      const COLORREF fill = selected ? 0x0096FFFFu : GetColour();
      const ScopedBrush brush(*dc, {hollow() ? BrushStyle::Null : BrushStyle::Solid, fill});
      dc->Ellipse(box);
    }
    if (grown) DrawNotToScaleRing(dc, call.View(), box);
    const Xform2& m = call.mapping;
    // The label's scale includes k, so it follows the sphere's distance from the eye.
    DrawLabel(dc, call.View(), &box, m.Scale() * k, false);
  }
  DrawVectors3D(dc, call, false);
}

void CQWSimpleSphere::DrawVectors3D(DrawContext* dc, const CameraCall& call, bool beforeDisc) {
  const WorldHost* host = GetHost();
  if (!host || call.View().trailsOnly) return;
  const StepSettings& settings = host->Settings();
  const DisplaySettings& display = host->Display();
  const int shown[4] = {display.showVelocity, settings.showForces, settings.showAcceleration, display.showPressure};
  const bool anyShown = shown[0] || shown[1] || shown[2] || shown[3];
  if (!display.vectors3D && anyShown) return;
  const float viewScale = call.View().vectorScale;
  const float scales[4] = {display.velocityScale, display.forceScale, display.accelerationScale, display.pressureScale};
  const bool dotted = display.reverseVectorsDotted != 0;
  // The kind indexes shown, scales and kColourEntry alike, so the three have to keep the same
  // order.
  for (int kind = 0; kind < 4; ++kind) {
    if (!shown[kind]) continue;
    const float scale = scales[kind] * viewScale;
    const COLORREF pen = display.colours[kColourEntry[kind]];
    Vec3 v;
    if (VectorOfKind(kind, &v)) DrawVector3D(dc, call, scale, v, true, pen, dotted, beforeDisc);
    // The stored component arrows are read from the start again in each pass, since the pass
    // before the disc and the one after it each pick their own share. They get open heads to tell
    // them from the total.
    if (kind == kForceVector && settings.showComponentForces) {
      // Component arrows start at the body like the main one: their origins are plane-view only.
      forceArrows().RewindRead();
      Vec3 origin;
      while (forceArrows().Next(v, &origin)) DrawVector3D(dc, call, scale, v, false, pen, dotted, beforeDisc);
    }
  }
}

void CQWSimpleSphere::DrawVector3D(DrawContext* dc, const CameraCall& call, float scale, const Vec3& vector,
                                   bool filledHead, COLORREF penColour, bool dotted, bool beforeDisc) {
  Vec3 p;
  GetDrawPosition(&p);
  const Vec3 c = p - call.lookFrom;
  Vec3 u = vector;
  const float length = vector.Length();
  if (length != 0.0f) u = vector / length;
  // The arrow starts on the sphere's surface, not at its centre. A zero vector keeps u at zero,
  // which avoids a division by zero and starts the arrow at the centre.
  const Vec3 start = c + u * GetDisplayRadius(call.View());
  const Vec3 end = start + vector * scale;
  const bool behind = start.Length() > c.Length();
  // An arrow whose start is farther from the eye than the centre counts as behind. The first pass
  // takes only those; the second takes the others, and the ones behind as well when they are
  // dotted, so Draw3D draws no arrow twice.
  if (beforeDisc ? !behind : (behind && !dotted)) return;
  const Vec3 qs = Turned(start, call), qe = Turned(end, call);
  // An end at or behind the eye has no usable projection, so the whole arrow is dropped rather
  // than clipped.
  if (qs.z <= 0.0f || qe.z <= 0.0f) return;

  const ScopedPen pen(*dc, {PenStyle::Solid, 1, penColour});
  DrawArrowFigure(dc, call.View(), call.View().arrowLimitBase, ProjectCameraSpace(qs, call),
                  ProjectCameraSpace(qe, call), filledHead,
                  Pen{behind && dotted ? PenStyle::Dot : PenStyle::Solid, 1, penColour});
}

bool CQWSimpleSphere::ShadowRect(const CameraCall& call, const CQWSimplePlane& floor, Rect* out) const {
  Vec3 p;
  GetDrawPosition(&p);
  // The centre dropped onto the floor.
  SetComponentAt(p, floor.axis, Component(floor.position(), floor.axis));
  Vec3 q = p - call.lookFrom;
  // The qualified name is needed because the class has a TransformInPlane of its own that hides
  // the free function.
  qw::TransformInPlane(q, call.a, 1);
  const float r = GetDisplayRadius(call.View());
  // The four ends are taken after the turn by a and before the tilt by b, so near and far lie
  // along the view's heading. Tilting each one then flattens the shadow in perspective.
  Vec3 near = q - Vec3{0, 0, r}, far = q + Vec3{0, 0, r}, left = q - Vec3{r, 0, 0}, right = q + Vec3{r, 0, 0};
  for (Vec3* v : {&near, &far, &left, &right}) qw::TransformInPlane(*v, call.b, 0);
  // All four depths are divided by below, so one end at or behind the eye drops the whole shadow.
  if (near.z <= 0.0f || far.z <= 0.0f || left.z <= 0.0f || right.z <= 0.0f) return false;
  const float f = call.focal;
  const Rect2 shadow{f * left.x / left.z, f * right.x / right.z, f * far.y / far.z, f * near.y / near.z};
  ClearCoordinateOverflow();
  Rect rect = ToDeviceRect(MapRect(call.mapping, shadow));
  rect.top += 1;
  rect.bottom += 1;
  *out = rect;
  return !CoordinateOverflowed();
}

void CQWSimpleSphere::DrawShadow(DrawContext* dc, const CameraCall& call, CQWSimplePlane* floor) {
  if (!floor) return;
  Rect box;
  if (!ShadowRect(call, *floor, &box)) return;
  const WorldHost* host = GetHost();
  // Without a host the default display settings supply the colour; a selected sphere's shadow has
  // its own.
  const COLORREF fill = selected ? Rgb(200, 200, 100) : (host ? host->Display() : DisplaySettings{}).shadowColour;
  const ScopedPen pen(*dc, {PenStyle::Null, 1, 0});
  const ScopedBrush brush(*dc, {BrushStyle::Solid, fill});
  dc->Ellipse(box);
}

}  // namespace qw
