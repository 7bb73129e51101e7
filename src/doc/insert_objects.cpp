#include "doc/insert_objects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_builders.h"
#include "compound/compound_object.h"
#include "compound/container_object.h"
#include "compound/rigid_group.h"
#include "compound/rope.h"
#include "compound/selection_set.h"
#include "core/air_friction.h"
#include "core/constant_accn.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "core/text_only_object.h"
#include "doc/document_mouse.h"
#include "doc/edit_history.h"
#include "doc/object_properties.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

using enum InsertKind;

constexpr InsertKindInfo kKinds[] = {
    {kSphere, "sphere", "&Sphere", true},
    {kImpactSphere, "impact-sphere", "&Impact sphere", true},
    {kFixedSphere, "fixed-sphere", "&Fixed sphere", true},
    {kGravitySphere, "gravity-sphere", "&Gravity sphere", true},
    {kWall, "wall", "&Wall", true},
    {kAcceleration, "acceleration", "Constant &acceleration", false},
    {kAirFriction, "air-friction", "Air f&riction", false},
    {kLabel, "label", "&Label", true},
    {kBond, "bond", "&Bond between two bodies", false},
    {kRope, "rope", "R&ope", true},
    {kBrick, "brick", "Bric&k", true},
    {kContainer, "container", "&Container", true},
};

// The body defaults: what a world without spheres gets.
constexpr float kDefaultRadius = 20.0f;
constexpr float kDefaultMass = 1.0f;
constexpr float kDefaultStiffness = 200.0f;
// A new sphere in a world without any is about this many pixels across its radius.
constexpr float kRadiusPixels = 12.0f;
// The acceleration the built-in worlds give as gravity.
constexpr float kGravity = -10.0f;
// A gravity sphere in a world where nothing gravitates pulls at its surface as the world's own
// gravity does; in a world without that, it is as dense as the sun of "3 body orbit" (20 in
// radius, 5e15 in mass), so that what it pulls near it falls visibly.
constexpr double kGravityDensity = 5e15 / (20.0 * 20.0 * 20.0);
// The drag coefficient that the balls of "balls1" (radius 20, mass 1) feel from the default
// air; other worlds get the drag that slows their bodies alike, 1e-6 · 20³ · m / r³.
constexpr double kDragPerDensity = 1e-6 * 20.0 * 20.0 * 20.0;
// The most mass a sphere of a rope or a brick is given: their stiffness grows with the square
// of it (the brick squares six times this), and past this a float cannot hold that.
constexpr float kMostMemberMass = 1e17f;
// The most mass any insertion is given, as the property model allows.
constexpr double kMostMass = 1e38;
constexpr int kRopeSpheres = 9;

// What a world's spheres are like: the one of middle radius among those asked for.
struct Typical {
  float radius = kDefaultRadius;
  float mass = kDefaultMass;
  float stiffness = kDefaultStiffness;
  float elasticity = 1.0f;
  bool found = false;
};

void CollectSpheres(const CQWCompoundObject& c, std::vector<const CQWSimpleSphere*>& out) {
  for (const auto& child : c.children) {
    const CQWSimpleObject* body = child->AsBody();
    if (const CQWSimpleSphere* sphere = body ? body->AsSphere() : nullptr) {
      out.push_back(sphere);
    } else if (const CQWCompoundObject* inner = CQWCompoundObject::FromObject(child.get())) {
      CollectSpheres(*inner, out);
    }
  }
}

template <class Pred>
Typical TypicalSphere(const CQwellDoc& doc, Pred wanted) {
  std::vector<const CQWSimpleSphere*> spheres;
  if (doc.world) CollectSpheres(*doc.world, spheres);
  std::erase_if(spheres, [&](const CQWSimpleSphere* s) { return !wanted(*s); });
  if (spheres.empty()) return {};
  // The world's order breaks ties, so that the same world always gives the same sphere.
  std::stable_sort(spheres.begin(), spheres.end(),
                   [](const CQWSimpleSphere* a, const CQWSimpleSphere* b) { return a->GetRadius() < b->GetRadius(); });
  const CQWSimpleSphere& s = *spheres[spheres.size() / 2];
  return {s.GetRadius(), s.GetMass(), s.GetStiffness(), s.GetElasticity(), true};
}

// A round length of about the view's kRadiusPixels pixels: 1, 2 or 5 times a power of ten.
float RoundLength(float length) {
  if (!(length > 0.0f) || !std::isfinite(length)) return kDefaultRadius;
  double unit = 1.0;
  while (unit > length) unit /= 10.0;
  while (unit * 10.0 <= length) unit *= 10.0;
  for (const double step : {5.0, 2.0}) {
    if (unit * step <= length) return float(unit * step);
  }
  return float(unit);
}

Typical OrdinarySphere(const CQwellDoc& doc, const InsertPlace& place) {
  Typical t = TypicalSphere(doc, [](const CQWSimpleSphere&) { return true; });
  if (!t.found && place.pixel > 0.0f) t.radius = RoundLength(kRadiusPixels * place.pixel);
  return t;
}

float Capped(double mass) { return float(std::min(mass, kMostMass)); }

// The acceleration the world's constant fields give every body together.
Vec3 WorldGravity(const CQWCompoundObject& c) {
  Vec3 sum;
  for (const auto& child : c.children) {
    if (const auto* field = dynamic_cast<const CConstantAccn*>(child.get())) {
      sum += field->acceleration;
    } else if (const CQWCompoundObject* inner = CQWCompoundObject::FromObject(child.get())) {
      sum += WorldGravity(*inner);
    }
  }
  return sum;
}

// A gravitating body like the world's own, or one that pulls at its surface as the world's
// gravity does, or as dense as the sun of "3 body orbit".
Typical GravitatingSphere(const CQwellDoc& doc, const InsertPlace& place) {
  Typical t = TypicalSphere(doc, [](const CQWSimpleSphere& s) { return s.gravitates() != 0; });
  if (t.found) return t;
  t = OrdinarySphere(doc, place);
  const double r = t.radius, g = doc.world ? WorldGravity(*doc.world).Length() : 0.0;
  t.mass = Capped(g > 0.0 ? g * r * r / CQWSimpleObject::kGravitationalConstantInDouble : kGravityDensity * r * r * r);
  return t;
}

void Copy(const Typical& t, CQWSimpleSphere& s) {
  s.radius() = t.radius;
  s.mass() = t.mass;
  s.stiffness = t.stiffness;
  s.elasticity = t.elasticity;
}

CQWObject* AddSoftSphere(CQWCompoundObject& world, const Typical& t, const Vec3& at) {
  auto sphere = std::make_unique<CQWSimpleSphere>();
  Copy(t, *sphere);
  sphere->position() = at;
  return world.Add(std::move(sphere));
}

CQWObject* AddImpactSphere(CQWCompoundObject& world, const Typical& t, const Vec3& at, bool fixed) {
  CQWImpulseSphere* ball =
      AddBall(world, {.position = at, .radius = t.radius, .mass = t.mass, .elasticity = t.elasticity, .fixed = fixed});
  ball->stiffness = t.stiffness;
  return ball;
}

CQWObject* AddLabel(CQWCompoundObject& world, const Typical& t, const Vec3& at) {
  auto label = std::make_unique<CQWTextOnlyObject>();
  label->name = "Label";
  label->position() = at;
  label->radius() = t.radius;
  return world.AddDecoration(std::move(label));
}

// The drag that slows the world's typical body as the default air slows a ball of "balls1".
CQWObject* AddAirFriction(CQWCompoundObject& world, const Typical& t) {
  const double r = t.radius;
  auto air = std::make_unique<CAirFriction>();
  air->coefficient = float(std::max(-kDragPerDensity * double(t.mass) / (r * r * r), -1e38));
  return world.Add(std::move(air));
}

// A chain along the view's horizontal, both ends fixed, of spheres half the typical radius. Its
// springs are 20 m² stiff: spheres of the typical mass keep it from sagging to the floor.
CQWObject* AddRope(CQWCompoundObject& world, const Typical& t, const InsertPlace& place) {
  const float a = t.radius / 2.0f;
  auto rope = std::make_unique<CQWRope>(kRopeSpheres, a, std::min(t.mass, kMostMemberMass), 0.0f, 0.0f, 0.0f);
  // Built along x from the origin; laid across the view, its middle sphere at the place.
  const float middle = 2.0f * a * float(kRopeSpheres / 2);
  const int along = ViewComponents(place.axis).u;
  for (const auto& child : rope->children) {
    CQWSimpleObject* body = child->AsBody();
    Vec3 p = place.at;
    SetComponentAt(p, along, ComponentAt(p, along) + body->position().x - middle);
    body->position() = p;
  }
  return world.Add(std::move(rope));
}

CQWObject* AddBrick(CQWCompoundObject& world, const Typical& t, const Vec3& at) {
  const float mass = 6.0f * std::min(t.mass, kMostMemberMass);
  CQWObject* brick =
      world.Add(std::make_unique<CBrick2DMonolith>(CBrick2DMonolith::Shape::Block, t.radius, mass, at.x, at.y, at.z));
  // Built from its corner; its centre of mass goes to the place.
  brick->SetPosition(at);
  return brick;
}

// A body with a moon in a container that steps the pair in sub-steps, as the solar worlds keep
// the Earth and the Moon: the moon a quarter of the body's radius and an 81st of its mass, on a
// circular orbit five radii out in the view's plane, the pair's centre of mass at rest at the place.
CQWObject* AddContainer(CQWCompoundObject& world, const Typical& body, const InsertPlace& place) {
  auto pair = std::make_unique<CQWContainerObject>();
  const double m1 = body.mass, m2 = body.mass / 81.0, d = 5.0 * body.radius;
  const double speed = std::sqrt(CQWSimpleObject::kGravitationalConstantInDouble * (m1 + m2) / d);
  const double share = m2 / (m1 + m2);
  const Vec3 out = FromPlane(1.0f, 0.0f, place.axis), along = FromPlane(0.0f, 1.0f, place.axis);
  AddGravitySphere(*pair, {place.at - out * float(d * share), body.radius, float(m1), along * float(-speed * share)});
  AddGravitySphere(*pair, {place.at + out * float(d * (1.0 - share)), body.radius / 4.0f, float(m2),
                           along * float(speed * (1.0 - share))});
  // Merging would end the orbit the pair is there to show.
  for (const auto& member : pair->children) static_cast<CQWGravitySphere&>(*member).SetMergeable(0);
  return world.Add(std::move(pair));
}

CQWObject* AddBondBetweenSelected(CQwellDoc& doc) {
  const std::vector<CQWObject*> ends = doc.SelectedObjects();
  doc.selection->BondSelected(true);
  return doc.world->FindBond(ends[0], ends[1]);
}

CQWObject* Build(CQwellDoc& doc, InsertKind kind, const InsertPlace& place) {
  CQWCompoundObject& world = *doc.world;
  const Vec3& at = place.at;
  switch (kind) {
    case kSphere: return AddSoftSphere(world, OrdinarySphere(doc, place), at);
    case kImpactSphere: return AddImpactSphere(world, OrdinarySphere(doc, place), at, false);
    case kFixedSphere: {
      // Like the world's fixed spheres where it has some, as the big fixed balls of "balls1".
      Typical t = TypicalSphere(doc, [](const CQWSimpleSphere& s) { return s.free() == 0; });
      if (!t.found) t = OrdinarySphere(doc, place);
      return AddImpactSphere(world, t, at, true);
    }
    case kGravitySphere: {
      const Typical t = GravitatingSphere(doc, place);
      CQWGravitySphere* body = AddGravitySphere(world, {at, t.radius, t.mass, {}});
      body->stiffness = t.stiffness;
      return body;
    }
    // Upright in the view, across its horizontal; bodies stay on whichever side they are.
    case kWall: return AddWall(world, ViewComponents(place.axis).u, 0, at);
    case kAcceleration: return AddConstantAcceleration(world, {0.0f, kGravity, 0.0f})->AsBody();
    case kAirFriction: return AddAirFriction(world, OrdinarySphere(doc, place));
    case kLabel: return AddLabel(world, OrdinarySphere(doc, place), at);
    case kBond: return AddBondBetweenSelected(doc);
    case kRope: return AddRope(world, OrdinarySphere(doc, place), place);
    case kBrick: return AddBrick(world, OrdinarySphere(doc, place), at);
    case kContainer: return AddContainer(world, GravitatingSphere(doc, place), place);
  }
  return nullptr;
}

}  // namespace

std::span<const InsertKindInfo> InsertKinds() { return kKinds; }

const InsertKindInfo& InfoOf(InsertKind kind) { return kKinds[int(kind)]; }

std::optional<InsertKind> InsertKindNamed(std::string_view name) {
  for (const InsertKindInfo& info : kKinds) {
    if (name == info.name) return info.kind;
  }
  return std::nullopt;
}

bool CanInsert(const CQwellDoc& doc, InsertKind kind) {
  if (!doc.world || doc.isPlaceholder) return false;
  if (kind != kBond) return true;
  const std::vector<CQWObject*>& selected = doc.SelectedObjects();
  return selected.size() == 2 && selected[0]->AsBody() && selected[1]->AsBody() &&
         !doc.world->FindBond(selected[0], selected[1]);
}

CQWObject* Insert(CQwellDoc& doc, InsertKind kind, const InsertPlace& place) {
  if (!CanInsert(doc, kind)) return nullptr;
  doc.edits->Begin();
  CQWObject* made = Build(doc, kind, place);
  if (!made) {
    doc.edits->Abandon();
    return nullptr;
  }
  DocumentMouse::ClearSelection(doc);
  made->SetSelected(true);
  doc.edits->CommitJoined(made);
  doc.UpdateAllViews(Hint::Everything);
  return made;
}

void PlaceInserted(CQwellDoc& doc, CQWObject* inserted, const Vec3& p) {
  CQWObject* const objects[] = {inserted};
  std::string ignored;
  doc.edits->Begin();
  SetObjectProperty(doc, objects, "position", p, &ignored);
  doc.edits->CommitJoined(inserted);
}

}  // namespace qw
