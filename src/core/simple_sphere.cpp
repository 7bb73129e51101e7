/*
 * Gives a sphere its pair geometry, energies, step snapshots, saved record and plane-view picture.
 * Separation and RelativeVelocity are worked out here unless the partner is field-like, when the
 * partner answers; with a hollow sphere in the pair, Separation passes to InnerSeparation on
 * whichever one counts as the shell. InnerSeparation uses RelativeVelocity and the step length, so
 * its answer depends on velocities as well as positions. SaveState and RestoreState share the
 * marked flag and the world's slot number, which has to flip between a save and its restore.
 */
#include "core/simple_sphere.h"

#include "core/constant_accn.h"
#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CQWSimpleSphere, CQWSimpleObject, 1)

namespace {

// Reduces the host's slot number to 0 or 1, so that it can index the two-element snapshot arrays;
// without a host it is 0.
int SaveSlot(const CQWObject& obj) {
  const WorldHost* host = obj.GetHost();
  return host && host->Settings().saveSlot != 0 ? 1 : 0;
}

Vec3 VelocityOf(CQWObject* obj) {
  Vec3 v;
  if (CQWSimpleObject* body = obj->AsBody()) body->GetVelocity(&v);
  return v;
}

// A field-like partner (a plane) answers for the pair. A sphere never does, whatever its field
// kind: two field-like spheres would hand the question back and forth for ever.
bool AnswersForThePair(const CQWSimpleObject* partner) {
  return partner && partner->fieldKind() != kOrdinaryBody && !partner->AsSphere();
}

}  // namespace

CQWSimpleSphere::CQWSimpleSphere() = default;

// The version word follows the base record and tells whether a hollow word comes next: records
// below version 2 have none and leave hollow_ as it was. Loading sets hollow_ directly, without
// the TellOfEdit call that SetHollow makes.
void CQWSimpleSphere::Serialize(Archive& ar) {
  CQWSimpleObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
    ar.WriteWord(std::uint16_t(hollow_));
    return;
  }
  const std::uint16_t v = ar.ReadWord();
  if (v > kVersion) Archive::Fail("a sphere record of a newer version");
  if (v >= 2) hollow_ = ar.ReadWord();
}

Box3* CQWSimpleSphere::GetBoxAt(Box3* out, float x, float y, float z, const ViewParameters& view) const {
  *out = Box3::CubeAround({x, y, z}, GetDisplayRadius(view));
  return out;
}

void CQWSimpleSphere::SaveState() {
  const int slot = SaveSlot(*this);
  savedVelocity[slot] = velocity();
  savedPosition[slot] = position();
  marked = 1;
}

// A snapshot can be restored once: the flag is cleared first, so a second call with no save
// between returns false and leaves position and velocity alone.
bool CQWSimpleSphere::RestoreState() {
  const bool saved = marked != 0;
  marked = 0;
  if (!saved) return false;
  const int slot = LatestSaveSlot();
  velocity() = savedVelocity[slot];
  position() = savedPosition[slot];
  return true;
}

// When a save wrote slot 0 and the host's slot has since flipped to 1, this gives 1 - 1 = 0, the
// slot that was written.
int CQWSimpleSphere::LatestSaveSlot() const { return 1 - SaveSlot(*this); }

void CQWSimpleSphere::RequestSubsteps() {
  if (WorldHost* host = GetHost()) host->Settings().substepRequested = 1;
}

void CQWSimpleSphere::SetHollow(int on) {
  if (hollow_ == on) return;
  hollow_ = on;
  TellOfEdit();
}

void CQWSimpleSphere::SetHollowIfSelected(bool h) {
  if (selected) SetHollow(h ? 1 : 0);
}

// True when the sphere's hollowness equals want, so a solid sphere answers true to
// IsHollow(false).
bool CQWSimpleSphere::IsHollow(bool want) const { return (hollow_ != 0) != !want; }

bool CQWSimpleSphere::InteractsOnlyOnContact() const {
  return !hollow_ && fieldKind() == kOrdinaryBody && interacts() == kPairsItself && !ActsEverywhere() &&
         !TakesPartInGravitation();
}

Box3* CQWSimpleSphere::GetBoundingBox(Box3* out, bool) {
  *out = Box3::CubeAround(position(), GetRadius());
  return out;
}

Box3* CQWSimpleSphere::GetDisplayBox(Box3* out, const ViewParameters& view) {
  *out = Box3::CubeAround(position(), GetDisplayRadius(view));
  return out;
}

float CQWSimpleSphere::PotentialEnergy(int kind, CQWObject* other, float option) {
  switch (kind) {
    case kKineticEnergy: {
      Vec3 v = velocity();
      const WorldHost* host = GetHost();
      // A nonzero option takes out the drift of the whole world, leaving the energy relative to
      // its centre of mass.
      if (option != 0.0f && host) v -= host->WorldCentreOfMassVelocity();
      return 0.5f * GetMass() * v.LengthSquared();
    }
    case kFieldEnergy: {
      if (!other) return 0.0f;
      if (const auto* field = dynamic_cast<const CConstantAccn*>(other)) {
        // Measured from the middle of the step, where the integrator's energy is balanced.
        const float dt = StepLength(GetHost());
        const Vec3 q = position() - Velocity() * (dt / 2.0f);
        // Zero when q is at the field's position, and growing against the acceleration: mass 2,
        // acceleration -10 and q 3 above the field give 2 * (-10 * -3) = 60.
        return GetMass() * Dot(field->acceleration, field->position() - q);
      }
      return GravitationalPE(other);
    }
    case kContactEnergy: {
      CQWSimpleObject* body = other ? other->AsBody() : nullptr;
      if (!body || (!body->AsSphere() && !body->AsPlane())) return 0.0f;
      const float k = CombinedStiffness(GetStiffness(), other->GetStiffness());
      if (k == 0.0f) return 0.0f;
      Vec3 s;
      float d = 0.0f;
      const float overlap = OverlapWith(other, &s, &d);
      // The energy of a spring pressed in by the overlap: stiffness 100 and overlap 0.1 give 0.5 *
      // 100 * 0.01 = 0.5. Bodies that are apart store none.
      return overlap > 0.0f ? 0.5f * k * overlap * overlap : 0.0f;
    }
    default: return 0.0f;
  }
}

Vec3* CQWSimpleSphere::RelativeVelocity(Vec3* out, CQWObject* other) {
  CQWSimpleObject* body = other->AsBody();
  if (AnswersForThePair(body)) {
    // The partner gives its own velocity relative to this sphere; turning the sign keeps the
    // result as this sphere's velocity minus the partner's.
    body->RelativeVelocity(out, this);
    *out = -*out;
    return out;
  }
  *out = Velocity() - VelocityOf(other);
  return out;
}

Vec3* CQWSimpleSphere::Separation(Vec3* out, CQWObject* other) {
  CQWSimpleObject* body = other->AsBody();
  // A plane knows the vector from itself to the body.
  if (AnswersForThePair(body)) return body->Separation(out, this);
  const bool otherHollow = other->IsHollow(true);
  if (!hollow() && !otherHollow) {
    *out = position() - other->Position();
    return out;
  }
  CQWSimpleSphere* otherSphere = body ? body->AsSphere() : nullptr;
  // Of two hollow spheres the larger is the shell, and on equal radii the other one is. A solid
  // sphere leaves the part to a hollow partner. The shell's answer points from the inner body to
  // the shell, hence the change of sign below.
  const bool otherIsShell = otherSphere && (!hollow() || (otherHollow && other->GetRadius() >= GetRadius()));
  if (otherIsShell) {
    otherSphere->InnerSeparation(out, this);
    *out = -*out;
    return out;
  }
  return InnerSeparation(out, other);
}

Vec3* CQWSimpleSphere::InnerSeparation(Vec3* out, CQWObject* inner) {
  const Vec3 innerPosition = inner->Position();
  const Vec3 s = innerPosition - position();
  const float e = s.Length();
  Vec3 w;
  RelativeVelocity(&w, inner);
  // w is the shell's velocity minus the inner body's, so subtracting it carries the offset one
  // step ahead: offset 9, the body moving outward at 2 and a step of 0.1 give 9.2. This predicted
  // place decides between inside and outside.
  const Vec3 predicted = s - w * StepLength(GetHost());
  const float shellRadius = GetRadius();
  // The mirror point turns contact with the shell's inner face into contact between two solid
  // balls. With a shell radius of 10 and a body of radius 1 at offset 9, the separation is 20 - 9
  // = 11, the sum of the radii, so they just touch; at offset 9.5 it is 10.5, an overlap of 0.5. A
  // centre predicted outside gets the plain centre-to-centre vector instead.
  if (shellRadius >= predicted.Length()) {
    // The shell acts as a body whose centre is the mirror point 2R from the shell's centre,
    // on the side of the inner body. Concentric contents have no side: any one will do,
    // and it leaves them out of contact.
    const Vec3 mirror =
        e != 0.0f ? position() + s * (2.0f * shellRadius / e) : position() + Vec3{2.0f * shellRadius, 0, 0};
    *out = mirror - innerPosition;
    return out;
  }
  *out = position() - innerPosition;
  return out;
}

void CQWSimpleSphere::DrawPlaneView(DrawContext* dc, const PlaneCall& call, int) {
  if (drawStyle && parent) return;  // the parent paints it
  const Xform2& mapping = call.mapping;
  const float r = GetDisplayRadius(call.View());
  Vec3 centre;
  GetDrawPosition(&centre);
  const Vec2 c = ProjectToPlane(centre, call.Axis(), true);
  // Cleared just before the conversion, so that the test below tells of this sphere's coordinates
  // and not of an earlier body's.
  ClearCoordinateOverflow();
  const Rect box = ToDeviceRect(MapRect(mapping, Rect2{c.u - r, c.u + r, c.v - r, c.v + r}));
  const WorldHost* host = GetHost();
  if (host && host->Display().redrawOnlyWhatMoves && !dc->RectVisible(box)) return;
  if (CoordinateOverflowed()) return;
  const PenStyle penStyle = !outline ? PenStyle::Null : (hollow() && selected) ? PenStyle::Dash : PenStyle::Solid;
  // A hollow sphere is left unfilled even when it is fixed; a solid one that is not free is
  // hatched.
  const BrushStyle brushStyle = hollow() ? BrushStyle::Null : !free() ? BrushStyle::DiagonalCross : BrushStyle::Solid;
  const COLORREF fill = selected ? 0x0096FFFFu : free() ? GetColour() : 0u;
  Rect disc = box;
  const bool grown = GrowToReadable(&disc, call.View());
  {
    const ScopedPen pen(*dc, {penStyle, 1, 0});
    const ScopedBrush brush(*dc, {brushStyle, fill});
    dc->Ellipse(disc);
  }
  if (grown) DrawNotToScaleRing(dc, call.View(), disc);
  DrawLabel(dc, call.View(), &disc, mapping.Scale(), false);
}

namespace {

// The least disc a globe of the sky is drawn with, in pixels across.
constexpr int kReadableDisc = 7;
// How far out of the disc its ring runs.
constexpr int kRingGap = 3;

}  // namespace

// One side shorter than the limit is enough to grow both. A box from 10 to 12 has its middle at 11
// and becomes 8 to 15, exactly 7 across.
bool CQWSimpleSphere::GrowToReadable(Rect* box, const ViewParameters& view) const {
  if (!gravitates()) return false;
  const Rect r = box->Normalized();
  if (r.Width() >= kReadableDisc && r.Height() >= kReadableDisc) return false;
  const int x = r.left + r.Width() / 2, y = r.top + r.Height() / 2;
  *box = {x - kReadableDisc / 2, y - kReadableDisc / 2, x + kReadableDisc / 2 + 1, y + kReadableDisc / 2 + 1};
  ++view.notToScale;
  return true;
}

void CQWSimpleSphere::DrawNotToScaleRing(DrawContext* dc, const ViewParameters& view, const Rect& box) const {
  const ScopedPen pen(*dc, {PenStyle::Dot, 1, view.TextColour()});
  const ScopedBrush brush(*dc, {BrushStyle::Null, 0});
  // Transparent mode keeps the gaps of the dotted pen from being painted in the background colour;
  // the former mode is put back for later drawing.
  const BackgroundMode mode = dc->SetBkMode(BackgroundMode::Transparent);
  dc->Ellipse({box.left - kRingGap, box.top - kRingGap, box.right + kRingGap, box.bottom + kRingGap});
  dc->SetBkMode(mode);
}

}  // namespace qw
