/*
 * Builds bricks of spheres and moves a group of members as one body. Contacts and bonds act on
 * single members in Interact; Step then lets each member update its own velocity, sums the results
 * into one drift and one spin, and writes back to every body the velocity and position that this
 * common motion gives it. Selection, placement and removal likewise treat the members as a unit,
 * and a group left with fewer than two of them dissolves.
 */
#include "compound/rigid_group.h"

#include <cmath>
#include <memory>
#include <vector>

#include "compound/bond.h"
#include "core/impulse_sphere.h"
#include "core/world_host.h"
#include "platform/archive.h"
#include "platform/portable_math.h"

namespace qw {

QW_IMPLEMENT_SERIAL(CBrick2DMonolith, CQWCompoundObject, 1)

namespace {

// The rigid step works in double: its rotation must be orthogonal to far better than a
// float, or a spinning group would grow or shrink a little with every step.
struct D3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

D3 ToD3(const Vec3& v) { return {v.x, v.y, v.z}; }

}  // namespace

// Bar gives each large sphere the mass m, so the whole weighs 3m + 4m/64 = 3.0625m, while Block
// shares m among its six spheres. Both take a stiffness of 200 times the square of a main sphere's
// mass.
CBrick2DMonolith::CBrick2DMonolith(Shape shape, float a, float m, float x, float y, float z) {
  if (shape == Shape::Bar) {
    const float k = 200.0f * m * m;
    for (float dx : {-a, 0.0f, a}) AddBrickSphere(a, m, k, {x + dx, y, z});
    const float r = a / 4.0f, small = m / 64.0f;
    // The small spheres fill the corners of the bar's outline: with a = 1 they reach 1.75 + 0.25 =
    // 2 along x and 0.75 + 0.25 = 1 along y, level with the large spheres.
    const float cx = 1.75f * a, cy = 0.75f * a;
    AddBrickSphere(r, small, k, {x - cx, y + cy, z});
    AddBrickSphere(r, small, k, {x - cx, y - cy, z});
    AddBrickSphere(r, small, k, {x + cx, y + cy, z});
    AddBrickSphere(r, small, k, {x + cx, y - cy, z});
    return;
  }
  const float each = m / 6.0f;
  const float k = 200.0f * m * m / 36.0f;
  for (float dx : {a, 3.0f * a, 5.0f * a}) {
    AddBrickSphere(a, each, k, {x + dx, y + a, z});
    AddBrickSphere(a, each, k, {x + dx, y + 3.0f * a, z});
  }
}

void CBrick2DMonolith::AddBrickSphere(float radius, float mass, float stiffness, const Vec3& position) {
  auto sphere = std::make_unique<CQWImpulseSphere>();
  sphere->radius() = radius;
  sphere->mass() = mass;
  sphere->stiffness = stiffness;
  sphere->elasticity = 0.999f;
  sphere->hardCollisions() = 1;
  sphere->position() = position;
  Add(std::move(sphere));
}

void CBrick2DMonolith::Serialize(Archive& ar) {
  CQWCompoundObject::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(kVersion);
  } else {
    ar.ReadWord();  // carries nothing
  }
}

void CBrick2DMonolith::GroupSelected(bool group, int) {
  if (selected && !group) Dissolve();
}

bool CBrick2DMonolith::SelectIfInRect(float lo1, float hi1, float lo2, float hi2, const ViewParameters& view) {
  // The base call's answer is dropped; what counts is whether any member is selected after it.
  CQWCompoundObject::SelectIfInRect(lo1, hi1, lo2, hi2, view);
  bool any = false;
  for (const auto& c : children) any = any || c->IsSelected();
  if (!any) return false;
  for (auto& c : children) c->SetSelected(true);
  SetSelected(true);
  return true;
}

void CBrick2DMonolith::Interact(CQWObject* other) {
  if (!other) {
    // Members never meet each other, whatever their settings.
    for (std::size_t i = 0; i < bonds.size(); ++i) bonds[i]->Interact(nullptr);
    return;
  }
  CQWCompoundObject::Interact(other);
}

void CBrick2DMonolith::Step(float dt) {
  if (!IsFreeNow()) return;
  boxValid = 0;
  std::vector<CQWSimpleObject*> bodies;
  for (auto& c : children) {
    // Velocities are updated before the sums below, so that this step's changes to single members
    // enter the group's momentum.
    c->UpdateVelocity(dt);
    if (CQWSimpleObject* body = c->AsBody()) bodies.push_back(body);
  }

  double mass = 0.0;
  D3 momentum, moment;
  const CQWSimpleObject* pivot = nullptr;
  for (const CQWSimpleObject* b : bodies) {
    const double m = b->GetMass();
    const D3 v = ToD3(b->Velocity()), p = ToD3(b->Position());
    mass += m;
    momentum = {momentum.x + m * v.x, momentum.y + m * v.y, momentum.z + m * v.z};
    moment = {moment.x + m * p.x, moment.y + m * p.y, moment.z + m * p.z};
    if (!b->IsFreeNow()) pivot = b;
  }
  D3 centre, drift;
  // A pivot holds the centre in place and leaves drift at zero; with several fixed members the
  // last one serves. Otherwise masses 1 at x = 0 and 3 at x = 4, the second moving at 4, give
  // centre 3 and drift 3.
  if (pivot) {
    centre = ToD3(pivot->Position());
  } else if (mass != 0.0) {
    centre = {moment.x / mass, moment.y / mass, moment.z / mass};
    drift = {momentum.x / mass, momentum.y / mass, momentum.z / mass};
  } else {
    return;  // no mass to move: the members stay where they are
  }

  // Angular momentum about the reference point and moment of inertia about z through it.
  D3 spin;
  // Offsets along z are left out, and all three components share the inertia about z. A mass of 2
  // at 3 along x from a pivot, moving at 6 along y, gives spin.z 36, inertia 18 and omega.z 2.
  double inertia = 0.0;
  for (const CQWSimpleObject* b : bodies) {
    const double m = b->GetMass();
    const D3 p = ToD3(b->Position()), v = ToD3(b->Velocity());
    const double rx = p.x - centre.x, ry = p.y - centre.y;
    const double ux = v.x - drift.x, uy = v.y - drift.y, uz = v.z - drift.z;
    spin.x += m * (ry * uz);
    spin.y += m * (-rx * uz);
    spin.z += m * (rx * uy - ry * ux);
    inertia += m * (rx * rx + ry * ry);
  }
  D3 omega;
  if (inertia != 0.0) {
    const WorldHost* worldHost = GetHost();
    // The torque acts with the document's step even in sub-steps.
    const double h = worldHost ? double(worldHost->Settings().timeStep) : double(dt);
    omega = {(spin.x - double(torque.x) * h) / inertia, (spin.y - double(torque.y) * h) / inertia,
             (spin.z - double(torque.z) * h) / inertia};
  }
  // Without inertia about z (every member on the axis) the group only translates.

  const double phi = omega.z * double(dt);
  const double c = math::Cos(phi), s = math::Sin(phi);
  for (CQWSimpleObject* b : bodies) {
    const D3 p = ToD3(b->Position());
    const D3 r{p.x - centre.x, p.y - centre.y, p.z - centre.z};
    const double wx = omega.y * r.z - omega.z * r.y;
    const double wy = omega.z * r.x - omega.x * r.z;
    // The turning velocity is rotated by phi as well, so that it fits the offset at the end of the
    // step.
    const double wx2 = wx * c - wy * s, wy2 = wx * s + wy * c;
    // Rotating the offset keeps its length; moving along the tangent instead would stretch an
    // offset of 1 to about 1.005 at phi = 0.1.
    const double rx2 = r.x * c - r.y * s, ry2 = r.x * s + r.y * c;
    const double t = double(dt);
    b->SetVelocity({float(drift.x + wx2), float(drift.y + wy2), float(drift.z)});
    b->SetPosition({float(centre.x + drift.x * t + rx2), float(centre.y + drift.y * t + ry2),
                    float(centre.z + drift.z * t + r.z)});
  }
}

void CBrick2DMonolith::SetPosition(const Vec3& p) {
  Vec3 centre;
  GetCentreOfMass(&centre, true);
  const Vec3 shift = p - centre;
  for (auto& c : children) c->SetPosition(c->Position() + shift);
}

bool CBrick2DMonolith::ResetMotion() {
  bool any = false;
  // ResetMotion stands before the || so that it runs for every member, even once any is true.
  for (auto& c : children) any = c->ResetMotion() || any;
  return any;
}

bool CBrick2DMonolith::SetSelected(bool select) {
  CQWObject::SetSelected(select);
  return CQWCompoundObject::SetSelected(select);
}

bool CBrick2DMonolith::IsRigid() const { return true; }

bool CBrick2DMonolith::RemoveChild(CQWObject* obj) {
  if (!CQWCompoundObject::RemoveChild(obj)) return false;
  // This has to stay the last use of the group, which is why the return value is a literal.
  if (children.size() < 2) Dissolve();  // may delete this group
  return true;
}

}  // namespace qw
