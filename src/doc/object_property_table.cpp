// The fields of the objects of a world, in the order a panel lists them.
#include <string>
#include <type_traits>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/container_object.h"
#include "compound/zone_compound.h"
#include "core/air_friction.h"
#include "core/constant_accn.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "core/text_only_object.h"
#include "doc/object_properties.h"

namespace qw {

namespace {

// Below the largest float, so that no value taken is stored as infinity.
constexpr double kHuge = 1e38;
constexpr NumberRange kAnyNumber{-kHuge, kHuge};
constexpr NumberRange kPositive{0.0, kHuge, true};
constexpr NumberRange kNotNegative{0.0, kHuge};
constexpr NumberRange kFraction{0.0, 1.0};
constexpr NumberRange kFlag{0.0, 1.0, false, true};
// A page names an object by the low 16 bits of its parameter number, sign-extended: above
// 32767 it would name the document's own settings and traces.
constexpr NumberRange kRemoteIds{0.0, 32767.0, false, true};
// The file bounds a track, and a ring of fewer than two holds no point.
constexpr NumberRange kTrackLengths{2.0, double(CQWSimpleObject::kMaxTrackLength), false, true};
constexpr NumberRange kSubsteps{1.0, double(CQWContainerObject::kMaxSubsteps), false, true};
// A bond squeezed to this share of its length yields or breaks; stretched to this many times.
constexpr NumberRange kSqueezedRatio{0.0, 1.0, true};
constexpr NumberRange kStretchedRatio{1.0, 1000.0};

constexpr PropertyChoice kAxes[] = {{0, "x"}, {1, "y"}, {2, "z"}};
constexpr PropertyChoice kSides[] = {{-1, "low side"}, {0, "both sides"}, {1, "high side"}};
constexpr PropertyChoice kWallModes[] = {{0, "plane"}, {1, "piston"}, {2, "wall of the box"}};

double Number(const PropertyValue& v) { return std::get<double>(v); }
float Float(const PropertyValue& v) { return float(Number(v)); }
int Whole(const PropertyValue& v) { return int(Number(v)); }
const Vec3& Vector(const PropertyValue& v) { return std::get<Vec3>(v); }
const std::string& Text(const PropertyValue& v) { return std::get<std::string>(v); }
PropertyValue Flag(bool on) { return on ? 1.0 : 0.0; }

// ---- Which objects have a field.

const CQWSimpleObject* BodyOf(const CQWObject& o) { return o.AsBody(); }
CQWSimpleObject& Body(CQWObject& o) { return *o.AsBody(); }
const CQWSimpleObject& Body(const CQWObject& o) { return *o.AsBody(); }
const CQWSimplePlane& Plane(const CQWObject& o) { return *o.AsBody()->AsPlane(); }
CQWSimplePlane& Plane(CQWObject& o) { return *o.AsBody()->AsPlane(); }
CQWSimpleSphere& Sphere(CQWObject& o) { return *o.AsBody()->AsSphere(); }
const CQWSimpleSphere& Sphere(const CQWObject& o) { return *o.AsBody()->AsSphere(); }
const CQWBond& Bond(const CQWObject& o) { return static_cast<const CQWBond&>(o); }
CQWBond& Bond(CQWObject& o) { return static_cast<CQWBond&>(o); }
const CQWCompoundObject& Compound(const CQWObject& o) { return *CQWCompoundObject::FromObject(&o); }
CQWCompoundObject& Compound(CQWObject& o) { return *CQWCompoundObject::FromObject(&o); }

bool AnyObject(const CQWObject&) { return true; }
bool IsLabel(const CQWObject& o) { return dynamic_cast<const CQWTextOnlyObject*>(&o) != nullptr; }
bool IsNotLabel(const CQWObject& o) { return !IsLabel(o); }
bool IsConstantAccn(const CQWObject& o) { return dynamic_cast<const CConstantAccn*>(&o) != nullptr; }
bool IsAirFriction(const CQWObject& o) { return dynamic_cast<const CAirFriction*>(&o) != nullptr; }
// A body with a mass and a surface of its own: not a field, not a label.
bool IsMaterial(const CQWObject& o) { return BodyOf(o) && !IsLabel(o) && !IsConstantAccn(o) && !IsAirFriction(o); }
bool IsSphere(const CQWObject& o) { return BodyOf(o) && BodyOf(o)->AsSphere(); }
bool IsPlane(const CQWObject& o) { return BodyOf(o) && BodyOf(o)->AsPlane(); }
bool IsSphereOrPlane(const CQWObject& o) { return IsSphere(o) || IsPlane(o); }
bool IsPlaced(const CQWObject& o) { return IsMaterial(o) || IsLabel(o); }
bool IsBond(const CQWObject& o) { return dynamic_cast<const CQWBond*>(&o) != nullptr; }
bool IsAnchoredBond(const CQWObject& o) { return IsBond(o) && !Bond(o).hasSecondEnd; }
bool IsCompound(const CQWObject& o) { return o.IsCompound(); }
// A compound inside a world that moves as its members do; the world itself and the zone
// compounds (a snooker table) stay where they are.
bool IsMovableCompound(const CQWObject& o) {
  return o.IsCompound() && o.parent && !dynamic_cast<const CQWCompSubObj*>(&o);
}
bool IsMovable(const CQWObject& o) { return IsMaterial(o) || IsMovableCompound(o); }
bool IsRigidGroup(const CQWObject& o) { return o.IsCompound() && o.IsRigid(); }
bool IsContainer(const CQWObject& o) { return dynamic_cast<const CQWContainerObject*>(&o) != nullptr; }

// ---- Why an object cannot take a value.

// No panel edits a proxy, so the message says how the object gets back fields of its own.
std::string Proxied(const CQWObject& o) {
  if (!o.proxy()) return {};
  const std::string lender = o.proxy()->name.empty() ? "" : " \"" + o.proxy()->name + "\"";
  return "comes from its proxy" + lender +
         (IsBond(o) ? "; unlink the bond with Edit > Proxy > Unlink bond(s) from proxy"
                    : "; unlink the object with Edit > Proxy > Unlink object(s) from proxy");
}
// A snooker ball rolls with the friction of the cloth, the same for every ball.
std::string ProxiedOrNotOwn(const CQWObject& o) {
  if (o.proxy()) return Proxied(o);
  return o.GetFriction() != Body(o).friction ? "is the same for every object of its kind" : "";
}
std::string ProxiedOrHeatBath(const CQWObject& o) {
  if (o.proxy()) return Proxied(o);
  return IsPlane(o) && Plane(o).thermostat ? "follows the heat bath" : "";
}
// A plane's mass is its mass per area within the walls, times its depth.
std::string ProxiedOrNoArea(const CQWObject& o) {
  if (o.proxy()) return Proxied(o);
  return IsPlane(o) && !(Plane(o).area * Plane(o).depth > 0.0f) ? "has no area within the walls" : "";
}
std::string AlwaysImpulseDamped(const CQWObject& o) {
  return dynamic_cast<const CImpulseBond*>(&o) ? "is always on for an impulse bond" : "";
}

// ---- What some setters share.

void SetFree(CQWObject& o, const PropertyValue& v) {
  const int free = Whole(v);
  if (o.free() == free) return;
  // As "Fix" and "Release" do: the object starts again at rest.
  o.SetFree(free);
  o.ResetMotion();
}

void SetPlace(CQWObject& o, const PropertyValue& v) {
  Vec3 p = Vector(v);
  // A wall or piston shows the middle of the wall box across it: only its place along its axis is its own.
  if (IsPlane(o) && Plane(o).wallMode != 0) {
    const int axis = Plane(o).axis;
    p = Plane(o).position();
    SetComponentAt(p, axis == 0 || axis == 2 ? axis : 1, Component(Vector(v), axis));
  }
  o.SetPosition(p);
}

// Adds the offset to the position (or the velocity) of every body below a compound: its centre
// moves by it, and its members keep their places (their motion) about the centre.
void ShiftBodies(CQWCompoundObject& c, const Vec3& offset, bool velocity) {
  for (const auto& child : c.children) {
    if (CQWSimpleObject* body = child->AsBody()) {
      if (velocity) {
        body->velocity() += offset;
      } else {
        body->SetPosition(body->position() + offset);
      }
    } else if (CQWCompoundObject* inner = CQWCompoundObject::FromObject(child.get())) {
      ShiftBodies(*inner, offset, velocity);
    }
  }
}

Vec3 CentreVelocity(const CQWObject& o) {
  Vec3 v;
  Compound(o).GetCentreOfMassVelocity(&v);
  return v;
}

std::string Counted(std::size_t n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

std::string Holdings(const CQWCompoundObject& c) {
  std::string text = Counted(c.children.size(), "object");
  if (!c.bonds.empty()) text += ", " + Counted(c.bonds.size(), "bond");
  if (!c.decorations.empty()) text += ", " + Counted(c.decorations.size(), "decoration");
  return text;
}

// The bond a bond borrows its settings from: its proxy when that is a bond, else itself.
const CQWBond& BondLender(const CQWObject& o) {
  const auto* lender = dynamic_cast<const CQWBond*>(o.proxy());
  return lender ? *lender : Bond(o);
}

std::string EndName(const CQWObject* end) { return end ? ObjectTitle(*end) : "a fixed point"; }

// A bond's switch or ratio, which it borrows from its proxy like its other settings.
template <int CQWBond::*Field>
ObjectProperty BondFlag(const char* name, const char* meaning) {
  return {.name = name,
          .meaning = meaning,
          .kind = PropertyKind::kFlag,
          .range = kFlag,
          .appliesTo = IsBond,
          .get = [](const CQWObject& o) { return Flag(BondLender(o).*Field != 0); },
          .set = [](CQWObject& o, const PropertyValue& v) { Bond(o).*Field = Whole(v); },
          .refusal = Proxied};
}
template <float CQWBond::*Field>
ObjectProperty BondRatio(const char* name, const char* meaning, const NumberRange& range) {
  return {.name = name,
          .meaning = meaning,
          .kind = PropertyKind::kNumber,
          .range = range,
          .appliesTo = IsBond,
          .get = [](const CQWObject& o) { return PropertyValue(double(BondLender(o).*Field)); },
          .set = [](CQWObject& o, const PropertyValue& v) { Bond(o).*Field = Float(v); },
          .refusal = Proxied};
}
// A body's setting that a web page scales: read through the proxy; a value typed becomes the
// base that the page's later changes of it scale.
// Field is a body's field or a function that gives it.
template <auto Field>
float& FieldOf(CQWSimpleObject& body) {
  if constexpr (std::is_member_object_pointer_v<decltype(Field)>) {
    return body.*Field;
  } else {
    return Field(body);
  }
}
float& RadiusOf(CQWSimpleObject& body) { return body.radius(); }

template <auto Field, int CQWSimpleObject::*Recorded, float (CQWObject::*Get)() const>
ObjectProperty ScaledSetting(const char* name, const char* meaning, UnitKind unit, const NumberRange& range,
                             bool (*appliesTo)(const CQWObject&), std::string (*refusal)(const CQWObject&)) {
  return {.name = name,
          .meaning = meaning,
          .kind = PropertyKind::kNumber,
          .unit = unit,
          .range = range,
          .appliesTo = appliesTo,
          .get = [](const CQWObject& o) { return PropertyValue(double((o.*Get)())); },
          .set =
              [](CQWObject& o, const PropertyValue& v) {
                FieldOf<Field>(Body(o)) = Float(v);
                Body(o).*Recorded = 0;
              },
          .refusal = refusal};
}
// A switch of a body that nothing borrows, read by Get and set by Set.
template <int (CQWSimpleObject::*Get)() const, void (CQWSimpleObject::*Set)(int)>
ObjectProperty BodyFlag(const char* name, const char* meaning, bool (*appliesTo)(const CQWObject&)) {
  return {.name = name,
          .meaning = meaning,
          .kind = PropertyKind::kFlag,
          .range = kFlag,
          .appliesTo = appliesTo,
          .get = [](const CQWObject& o) { return Flag((Body(o).*Get)() != 0); },
          .set = [](CQWObject& o, const PropertyValue& v) { (Body(o).*Set)(Whole(v)); }};
}

const ObjectProperty kProperties[] = {
    {.name = "name",
     .meaning = "Name",
     .kind = PropertyKind::kText,
     .appliesTo = IsNotLabel,
     .get = [](const CQWObject& o) { return PropertyValue(o.name); },
     .set = [](CQWObject& o, const PropertyValue& v) { o.name = Text(v); }},
    // A label shows its name.
    {.name = "name",
     .meaning = "Text",
     .kind = PropertyKind::kText,
     .appliesTo = IsLabel,
     .get = [](const CQWObject& o) { return PropertyValue(o.name); },
     .set = [](CQWObject& o, const PropertyValue& v) { o.name = Text(v); }},
    {.name = "colour",
     .meaning = "Colour",
     .kind = PropertyKind::kColour,
     .range = {0.0, 0xFFFFFF, false, true},
     .appliesTo = IsSphere,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.colour)); },
     .set = [](CQWObject& o, const PropertyValue& v) { o.colour = COLORREF(Whole(v)); }},
    {.name = "position",
     .meaning = "Position",
     .kind = PropertyKind::kVector,
     .unit = UnitKind::kLength,
     .range = kAnyNumber,
     .appliesTo = IsPlaced,
     .get = [](const CQWObject& o) { return PropertyValue(o.Position()); },
     .set = SetPlace},
    // Of a compound, its centre of mass: the members move with it.
    {.name = "position",
     .meaning = "Position",
     .kind = PropertyKind::kVector,
     .unit = UnitKind::kLength,
     .range = kAnyNumber,
     .appliesTo = IsMovableCompound,
     .get = [](const CQWObject& o) { return PropertyValue(o.Position()); },
     .set = [](CQWObject& o, const PropertyValue& v) { ShiftBodies(Compound(o), Vector(v) - o.Position(), false); }},
    {.name = "anchor",
     .meaning = "Fixed point",
     .kind = PropertyKind::kVector,
     .unit = UnitKind::kLength,
     .range = kAnyNumber,
     .appliesTo = IsAnchoredBond,
     .get = [](const CQWObject& o) { return PropertyValue(Bond(o).anchor); },
     .set = [](CQWObject& o, const PropertyValue& v) { Bond(o).anchor = Vector(v); }},
    {.name = "velocity",
     .meaning = "Velocity",
     .kind = PropertyKind::kVector,
     .unit = UnitKind::kVelocity,
     .range = kAnyNumber,
     .appliesTo = IsMaterial,
     .get = [](const CQWObject& o) { return PropertyValue(Body(o).velocity()); },
     .set = [](CQWObject& o, const PropertyValue& v) { Body(o).velocity() = Vector(v); }},
    // Of a compound, the velocity of its centre of mass: the members keep their motion about it.
    {.name = "velocity",
     .meaning = "Velocity",
     .kind = PropertyKind::kVector,
     .unit = UnitKind::kVelocity,
     .range = kAnyNumber,
     .appliesTo = IsMovableCompound,
     .get = [](const CQWObject& o) { return PropertyValue(CentreVelocity(o)); },
     .set = [](CQWObject& o,
               const PropertyValue& v) { ShiftBodies(Compound(o), Vector(v) - CentreVelocity(o), true); }},
    {.name = "mass",
     .meaning = "Mass",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kMass,
     .range = kPositive,
     .appliesTo = IsMaterial,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.GetMass())); },
     .set =
         [](CQWObject& o, const PropertyValue& v) {
           CQWSimpleObject& body = Body(o);
           // A value typed becomes the base that a web page's later changes of the field scale.
           body.mass() = IsPlane(o) ? float(Number(v) / (double(Plane(o).area) * Plane(o).depth)) : Float(v);
           body.massRecorded = 0;
         },
     .refusal = ProxiedOrNoArea},
    ScaledSetting<&RadiusOf, &CQWSimpleObject::radiusRecorded, &CQWObject::GetRadius>(
        "radius", "Radius", UnitKind::kLength, kPositive, IsSphere, Proxied),
    ScaledSetting<&RadiusOf, &CQWSimpleObject::radiusRecorded, &CQWObject::GetRadius>(
        "radius", "Half thickness", UnitKind::kLength, kPositive, IsPlane, Proxied),
    // The share of the energy of an impact that a hard collision keeps.
    ScaledSetting<&CQWSimpleObject::elasticity, &CQWSimpleObject::elasticityRecorded, &CQWObject::GetElasticity>(
        "elasticity", "Elasticity", UnitKind::kNone, kFraction, IsMaterial, ProxiedOrHeatBath),
    {.name = "friction",
     .meaning = "Friction",
     .kind = PropertyKind::kNumber,
     .range = {0.0, 100.0},
     .appliesTo = IsMaterial,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.GetFriction())); },
     .set = [](CQWObject& o, const PropertyValue& v) { Body(o).friction = Float(v); },
     .refusal = ProxiedOrNotOwn},
    // The spring of a soft contact; 0 touches nothing.
    ScaledSetting<&CQWSimpleObject::stiffness, &CQWSimpleObject::stiffnessRecorded, &CQWObject::GetStiffness>(
        "stiffness", "Stiffness", UnitKind::kStiffness, kNotNegative, IsMaterial, Proxied),
    // Above 1 a soft contact would pull while it lets go.
    ScaledSetting<&CQWSimpleObject::damping, &CQWSimpleObject::dampingRecorded, &CQWObject::GetDamping>(
        "damping", "Damping", UnitKind::kNone, kFraction, IsMaterial, Proxied),
    {.name = "free",
     .meaning = "Free to move",
     .kind = PropertyKind::kFlag,
     .range = kFlag,
     .appliesTo = IsMovable,
     .get = [](const CQWObject& o) { return Flag(o.free() != 0); },
     .set = SetFree},
    {.name = "hollow",
     .meaning = "Hollow",
     .kind = PropertyKind::kFlag,
     .range = kFlag,
     .appliesTo = IsSphere,
     .get = [](const CQWObject& o) { return Flag(Sphere(o).hollow() != 0); },
     .set = [](CQWObject& o, const PropertyValue& v) { Sphere(o).SetHollow(Whole(v)); }},
    BodyFlag<&CQWSimpleObject::mergeable, &CQWSimpleObject::SetMergeable>("mergeable", "Merges on contact", IsSphere),
    {.name = "hardCollisions",
     .meaning = "Hard collisions",
     .kind = PropertyKind::kFlag,
     .range = kFlag,
     .appliesTo = IsSphereOrPlane,
     .get = [](const CQWObject& o) { return Flag(Body(o).hardCollisions() != 0); },
     .set = [](CQWObject& o, const PropertyValue& v) { Body(o).hardCollisions() = Whole(v); }},
    BodyFlag<&CQWSimpleObject::gravitates, &CQWSimpleObject::SetGravitates>("gravitates", "Gravitates", IsSphere),
    {.name = "outline",
     .meaning = "Outline",
     .kind = PropertyKind::kFlag,
     .range = kFlag,
     .appliesTo = IsSphere,
     .get = [](const CQWObject& o) { return Flag(Body(o).outline != 0); },
     .set = [](CQWObject& o, const PropertyValue& v) { Body(o).outline = Whole(v); }},
    {.name = "trackOn",
     .meaning = "Leaves a track",
     .kind = PropertyKind::kFlag,
     .range = kFlag,
     .appliesTo = IsSphere,
     .get = [](const CQWObject& o) { return Flag(Body(o).trackOn() != 0); },
     .set =
         [](CQWObject& o, const PropertyValue& v) {
           CQWSimpleObject& body = Body(o);
           body.SetTrackOn(Whole(v));
           // The file keeps a track on exactly when the body has a ring: one switched on gets
           // its ring now, one switched off loses it with its points.
           if (!body.trackOn()) {
             body.track.reset();
           } else if (!body.track) {
             body.track = std::make_unique<TrackRing>(body.trackLength, body.trackReference);
           }
         }},
    {.name = "trackLength",
     .meaning = "Track length (points)",
     .kind = PropertyKind::kNumber,
     .range = kTrackLengths,
     .appliesTo = IsSphere,
     .get = [](const CQWObject& o) { return PropertyValue(double(Body(o).trackLength)); },
     .set =
         [](CQWObject& o, const PropertyValue& v) {
           CQWSimpleObject& body = Body(o);
           if (body.trackLength == Whole(v)) return;
           body.trackLength = Whole(v);
           // A ring holds what it was made for: a new length starts the track afresh.
           if (body.track) body.track->Create(body.trackLength, body.track->GetReference());
         }},
    {.name = "trackInterval",
     .meaning = "Time between track points",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kTime,
     .range = kNotNegative,
     .appliesTo = IsSphere,
     .get = [](const CQWObject& o) { return PropertyValue(Body(o).trackInterval); },
     .set = [](CQWObject& o, const PropertyValue& v) { Body(o).trackInterval = Number(v); }},
    {.name = "axis",
     .meaning = "Axis",
     .kind = PropertyKind::kChoice,
     .range = {0.0, 2.0, false, true},
     .choices = kAxes,
     .appliesTo = IsPlane,
     .get = [](const CQWObject& o) { return PropertyValue(double(Plane(o).axis)); },
     .set = [](CQWObject& o, const PropertyValue& v) { Plane(o).axis = Whole(v); }},
    {.name = "side",
     .meaning = "Side bodies stay on",
     .kind = PropertyKind::kChoice,
     .range = {-1.0, 1.0, false, true},
     .choices = kSides,
     .appliesTo = IsPlane,
     .get = [](const CQWObject& o) { return PropertyValue(double(Plane(o).side)); },
     .set = [](CQWObject& o, const PropertyValue& v) { Plane(o).side = Whole(v); }},
    {.name = "wallMode",
     .meaning = "Wall mode",
     .kind = PropertyKind::kChoice,
     .range = {0.0, 2.0, false, true},
     .choices = kWallModes,
     .appliesTo = IsPlane,
     .get = [](const CQWObject& o) { return PropertyValue(double(Plane(o).wallMode)); },
     .set = [](CQWObject& o, const PropertyValue& v) { Plane(o).wallMode = Whole(v); }},
    {.name = "area",
     .meaning = "Area within the walls",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kArea,
     .range = kNotNegative,
     .appliesTo = IsPlane,
     .get = [](const CQWObject& o) { return PropertyValue(double(Plane(o).WallArea())); }},
    // The third dimension of a two-dimensional world: mass and forces grow with area × depth.
    {.name = "depth",
     .meaning = "Depth",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kLength,
     .range = kPositive,
     .appliesTo = IsPlane,
     .get = [](const CQWObject& o) { return PropertyValue(double(Plane(o).depth)); },
     .set = [](CQWObject& o, const PropertyValue& v) { Plane(o).depth = Float(v); }},
    {.name = "appliedPressure",
     .meaning = "Applied pressure",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kPressure,
     .range = kAnyNumber,
     .appliesTo = IsPlane,
     .get = [](const CQWObject& o) { return PropertyValue(double(Plane(o).Lender().appliedPressure)); },
     .set = [](CQWObject& o, const PropertyValue& v) { Plane(o).appliedPressure = Float(v); },
     .refusal = Proxied},
    {.name = "acceleration",
     .meaning = "Acceleration",
     .kind = PropertyKind::kVector,
     .unit = UnitKind::kAcceleration,
     .range = kAnyNumber,
     .appliesTo = IsConstantAccn,
     .get = [](const CQWObject& o) { return PropertyValue(static_cast<const CConstantAccn&>(o).acceleration); },
     .set =
         [](CQWObject& o, const PropertyValue& v) {
           static_cast<CConstantAccn&>(o).acceleration = Vector(v);
           o.massRecorded = 0;
         }},
    // Negative: the air holds bodies back.
    {.name = "coefficient",
     .meaning = "Drag coefficient",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kDragCoefficient,
     .range = {-kHuge, 0.0},
     .appliesTo = IsAirFriction,
     .get = [](const CQWObject& o) { return PropertyValue(double(static_cast<const CAirFriction&>(o).coefficient)); },
     .set =
         [](CQWObject& o, const PropertyValue& v) {
           static_cast<CAirFriction&>(o).coefficient = Float(v);
           o.massRecorded = 0;
         }},
    {.name = "endA",
     .meaning = "First end",
     .kind = PropertyKind::kText,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return PropertyValue(EndName(Bond(o).endA)); }},
    {.name = "endB",
     .meaning = "Second end",
     .kind = PropertyKind::kText,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return PropertyValue(EndName(Bond(o).hasSecondEnd ? Bond(o).endB : nullptr)); }},
    {.name = "length",
     .meaning = "Length",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kLength,
     .range = kNotNegative,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.GetLength())); }},
    {.name = "restLength",
     .meaning = "Rest length",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kLength,
     .range = kPositive,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.GetRestLength())); },
     // A length typed is the one the bond is made with: what it yields and breaks from.
     .set = [](CQWObject& o, const PropertyValue& v) { Bond(o).SetRestLength(Float(v), true); }},
    {.name = "springConstant",
     .meaning = "Spring constant",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kStiffness,
     .range = kNotNegative,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return PropertyValue(double(BondLender(o).springConstant)); },
     .set = [](CQWObject& o, const PropertyValue& v) { Bond(o).springConstant = Float(v); },
     .refusal = Proxied},
    // Above 1 the spring would push the wrong way while it relaxes.
    {.name = "damping",
     .meaning = "Damping",
     .kind = PropertyKind::kNumber,
     .range = kFraction,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.GetDamping())); },
     .set = [](CQWObject& o, const PropertyValue& v) { Bond(o).damping = Float(v); },
     .refusal = Proxied},
    {.name = "elasticity",
     .meaning = "Elasticity",
     .kind = PropertyKind::kNumber,
     .range = kFraction,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.GetElasticity())); },
     .set = [](CQWObject& o, const PropertyValue& v) { Bond(o).elasticity = Float(v); },
     .refusal = Proxied},
    {.name = "tension",
     .meaning = "Tension",
     .kind = PropertyKind::kNumber,
     .unit = UnitKind::kForce,
     .range = kAnyNumber,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.GetTension())); }},
    BondFlag<&CQWBond::pushes>("pushes", "Pushes as well as pulls"),
    {.name = "impulseDamped",
     .meaning = "Impulse damping",
     .kind = PropertyKind::kFlag,
     .range = kFlag,
     .appliesTo = IsBond,
     .get = [](const CQWObject& o) { return Flag(Bond(o).GetImpulseDamped()); },
     .set = [](CQWObject& o, const PropertyValue& v) { Bond(o).impulseDamped = Whole(v); },
     .refusal = AlwaysImpulseDamped},
    BondFlag<&CQWBond::breaksInCompression>("breaksInCompression", "Breaks when squeezed"),
    BondRatio<&CQWBond::compressionBreakRatio>("compressionBreakRatio", "Breaks below (× length)", kSqueezedRatio),
    BondFlag<&CQWBond::breaksInTension>("breaksInTension", "Breaks when stretched"),
    BondRatio<&CQWBond::tensionBreakRatio>("tensionBreakRatio", "Breaks above (× length)", kStretchedRatio),
    BondFlag<&CQWBond::yieldsInCompression>("yieldsInCompression", "Yields when squeezed"),
    BondRatio<&CQWBond::compressionYieldRatio>("compressionYieldRatio", "Yields below (× rest length)", kSqueezedRatio),
    BondFlag<&CQWBond::yieldsInTension>("yieldsInTension", "Yields when stretched"),
    BondRatio<&CQWBond::tensionYieldRatio>("tensionYieldRatio", "Yields above (× rest length)", kStretchedRatio),
    {.name = "holds",
     .meaning = "Holds",
     .kind = PropertyKind::kText,
     .appliesTo = IsCompound,
     .get = [](const CQWObject& o) { return PropertyValue(Holdings(Compound(o))); }},
    // Drives a rigid group round.
    {.name = "torque",
     .meaning = "Torque",
     .kind = PropertyKind::kVector,
     .unit = UnitKind::kTorque,
     .range = kAnyNumber,
     .appliesTo = IsRigidGroup,
     .get = [](const CQWObject& o) { return PropertyValue(Compound(o).torque); },
     .set =
         [](CQWObject& o, const PropertyValue& v) {
           Compound(o).torque = Vector(v);
           o.massRecorded = 0;
         }},
    {.name = "substeps",
     .meaning = "Sub-steps of a step",
     .kind = PropertyKind::kNumber,
     .range = kSubsteps,
     .appliesTo = IsContainer,
     .get =
         [](const CQWObject& o) { return PropertyValue(double(static_cast<const CQWContainerObject&>(o).substeps)); },
     .set = [](CQWObject& o, const PropertyValue& v) { static_cast<CQWContainerObject&>(o).substeps = Whole(v); }},
    {.name = "showCentreOfMass",
     .meaning = "Shows its centre of mass",
     .kind = PropertyKind::kFlag,
     .range = kFlag,
     .appliesTo = IsCompound,
     .get = [](const CQWObject& o) { return Flag(Compound(o).showCentreOfMass != 0); },
     .set = [](CQWObject& o, const PropertyValue& v) { Compound(o).showCentreOfMass = Whole(v); }},
    // How a web page finds the object.
    {.name = "remoteId",
     .meaning = "Remote id",
     .kind = PropertyKind::kNumber,
     .range = kRemoteIds,
     .appliesTo = AnyObject,
     .get = [](const CQWObject& o) { return PropertyValue(double(o.remoteId)); },
     .set = [](CQWObject& o, const PropertyValue& v) { o.remoteId = std::uint32_t(Whole(v)); }},
    {.name = "remoteEnabled",
     .meaning = "Answers web pages",
     .kind = PropertyKind::kFlag,
     .range = kFlag,
     .appliesTo = AnyObject,
     .get = [](const CQWObject& o) { return Flag(o.remoteEnabled != 0); },
     .set = [](CQWObject& o, const PropertyValue& v) { o.remoteEnabled = Whole(v); }},
};

}  // namespace

std::span<const ObjectProperty> ObjectProperties() { return kProperties; }

}  // namespace qw
