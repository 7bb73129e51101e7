#include "core/simple_sphere.h"

#include <cmath>

#include "compound/compound_object.h"
#include "core/constant_accn.h"
#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "doc/qwell_doc.h"
#include "platform/archive.h"
#include "platform/context.h"
#include "platform/draw_context.h"
#include "view/qwell_view.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWSimpleSphere, CQWSimpleObject, 1)

namespace {

CQwellDoc* CurrentDocument() { return GlobalContext().currentDocument; }

int SaveSlot() {
  const CQwellDoc* doc = CurrentDocument();
  return doc && doc->saveSlot != 0 ? 1 : 0;
}

Vec3 VelocityOf(CQWObject* obj) {
  Vec3 v;
  if (auto* body = dynamic_cast<CQWSimpleObject*>(obj)) body->GetVelocity(&v);
  return v;
}

}  // namespace

CQWSimpleSphere::CQWSimpleSphere() {
  fieldKind = 0;
  hollow = 0;
}

void CQWSimpleSphere::Serialize(Archive& ar) {
  CQWSimpleObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteWord(std::uint16_t(hollow));
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a sphere record of a newer version");
  if (v >= 2) hollow = ar.ReadWord();
}

Box3* CQWSimpleSphere::GetBoxAt(Box3* out, float x, float y, float z) const {
  *out = Box3::CubeAround({x, y, z}, GetDisplayRadius());
  return out;
}

void CQWSimpleSphere::SaveState() {
  const int slot = SaveSlot();
  savedVelocity[slot] = velocity;
  savedPosition[slot] = position;
  marked = 1;
}

bool CQWSimpleSphere::RestoreState() {
  const bool saved = marked != 0;
  marked = 0;
  if (!saved) return false;
  // The document flips the slot right after every save: the latest one is the other slot.
  const int slot = 1 - SaveSlot();
  velocity = savedVelocity[slot];
  position = savedPosition[slot];
  return true;
}

void CQWSimpleSphere::RequestSubsteps() {
  if (CQwellDoc* doc = CurrentDocument()) doc->substepRequested = 1;
}

void CQWSimpleSphere::SetHollowIfSelected(bool h) {
  if (selected) hollow = h ? 1 : 0;
}

bool CQWSimpleSphere::IsHollow(bool want) const { return (hollow != 0) != !want; }

Box3* CQWSimpleSphere::GetBoundingBox(Box3* out, bool) {
  // The painted size, so that what is drawn is what gets redrawn and picked.
  *out = Box3::CubeAround(position, GetDisplayRadius());
  return out;
}

float CQWSimpleSphere::PotentialEnergy(int kind, CQWObject* other, float option) {
  switch (kind) {
    case 0: {
      Vec3 v = velocity;
      const CQwellDoc* doc = CurrentDocument();
      if (option != 0.0f && doc && doc->worldCentreOfMassVelocity) v -= doc->worldCentreOfMassVelocity();
      return 0.5f * GetMass() * v.LengthSquared();
    }
    case 2: {
      if (!other) return 0.0f;
      if (const auto* field = dynamic_cast<const CConstantAccn*>(other)) {
        // Measured from the middle of the step, where the integrator's energy is balanced.
        const float dt = GlobalContext().currentStepLength;
        const Vec3 q = position - Velocity() * (dt / 2.0f);
        return GetMass() * Dot(field->acceleration, field->position - q);
      }
      return GravitationalPE(other);
    }
    case 3: {
      if (!dynamic_cast<CQWSimpleSphere*>(other) && !dynamic_cast<CQWSimplePlane*>(other)) return 0.0f;
      const float k = CombinedStiffness(GetStiffness(), other->GetStiffness());
      if (k == 0.0f) return 0.0f;
      Vec3 s;
      float d = 0.0f;
      const float overlap = OverlapWith(other, &s, &d);
      return overlap > 0.0f ? 0.5f * k * overlap * overlap : 0.0f;
    }
    default:
      return 0.0f;
  }
}

Vec3* CQWSimpleSphere::RelativeVelocity(Vec3* out, CQWObject* other) {
  auto* body = dynamic_cast<CQWSimpleObject*>(other);
  if (body && body->fieldKind != 0) {
    body->RelativeVelocity(out, this);
    *out = -*out;
    return out;
  }
  *out = Velocity() - VelocityOf(other);
  return out;
}

Vec3* CQWSimpleSphere::Separation(Vec3* out, CQWObject* other) {
  auto* body = dynamic_cast<CQWSimpleObject*>(other);
  // A plane knows the vector from itself to the body.
  if (body && body->fieldKind != 0) return body->Separation(out, this);
  const bool otherHollow = other->IsHollow(true);
  if (!hollow && !otherHollow) {
    *out = position - other->Position();
    return out;
  }
  auto* otherSphere = dynamic_cast<CQWSimpleSphere*>(other);
  const bool otherIsShell = otherSphere && (!hollow || (otherHollow && other->GetRadius() >= GetRadius()));
  if (otherIsShell) {
    otherSphere->InnerSeparation(out, this);
    *out = -*out;
    return out;
  }
  return InnerSeparation(out, other);
}

Vec3* CQWSimpleSphere::InnerSeparation(Vec3* out, CQWObject* inner) {
  const Vec3 innerPosition = inner->Position();
  const Vec3 s = innerPosition - position;
  const float e = s.Length();
  Vec3 w;
  RelativeVelocity(&w, inner);
  const Vec3 predicted = s - w * GlobalContext().currentStepLength;
  const float shellRadius = GetRadius();
  if (shellRadius >= predicted.Length()) {
    // The shell acts as a body whose centre is the mirror point 2R from the shell's centre,
    // on the side of the inner body. Concentric contents have no side: any one will do,
    // and it leaves them out of contact.
    const Vec3 mirror = e != 0.0f ? position + s * (2.0f * shellRadius / e) : position + Vec3{2.0f * shellRadius, 0, 0};
    *out = mirror - innerPosition;
    return out;
  }
  *out = position - innerPosition;
  return out;
}

void CQWSimpleSphere::DrawPlaneView(DrawContext* dc, const Xform2* mapping, int) {
  if (drawStyle && parent) return;  // the parent paints it
  const CQwellView* view = GlobalContext().currentView;
  const int axis = view ? view->axis : 2;
  const float r = GetDisplayRadius();
  Vec3 centre;
  GetDrawPosition(&centre);
  const Vec2 c = ProjectToPlane(centre, axis, true);
  ClearCoordinateOverflow();
  const Rect box = ToDeviceRect(MapRect(*mapping, Rect2{c.u - r, c.u + r, c.v - r, c.v + r}));
  const CQwellDoc* doc = CurrentDocument();
  if (doc && doc->redrawOnlyWhatMoves && !dc->RectVisible(box)) return;
  if (CoordinateOverflowed()) return;
  const PenStyle penStyle = !outline ? PenStyle::Null : (hollow && selected) ? PenStyle::Dash : PenStyle::Solid;
  const BrushStyle brushStyle = hollow ? BrushStyle::Null : !free ? BrushStyle::DiagonalCross : BrushStyle::Solid;
  const COLORREF fill = selected ? 0x0096FFFFu : free ? GetColour() : 0u;
  const Pen oldPen = dc->SelectPen(Pen{penStyle, 1, 0});
  const Brush oldBrush = dc->SelectBrush(Brush{brushStyle, fill});
  dc->Ellipse(box);
  dc->SelectPen(oldPen);
  dc->SelectBrush(oldBrush);
  DrawLabel(dc, &box, float(std::sqrt(double(mapping->a * mapping->a + mapping->b * mapping->b))), false);
}

}  // namespace qw
