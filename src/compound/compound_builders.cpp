// The builders of the built-in worlds: rows, rings, wheels and bonded blocks of impact
// spheres added to a compound.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/impulse_sphere.h"
#include "platform/portable_math.h"

namespace qw {

namespace {

// Sounds below this intensity are never heard.
constexpr float kSilent = 1e20f;

CQWImpulseSphere* AddSphere(CQWCompoundObject& c, const Vec3& position, float radius, float mass) {
  auto sphere = std::make_unique<CQWImpulseSphere>();
  sphere->position = position;
  sphere->radius = radius;
  sphere->mass = mass;
  return c.Add(std::move(sphere));
}

}  // namespace

void CQWCompoundObject::AddSphereRow(float x0, float y, float z, int count, float radius, float mass, float spacing,
                                     int displaySizeMode) {
  for (int i = 0; i < count; ++i) {
    CQWImpulseSphere* s = AddSphere(*this, {x0 + float(i) * spacing, y, z}, radius, mass);
    s->displaySizeMode = displaySizeMode;
    s->velocity = {1.0f, 0.0f, 0.0f};
  }
}

void CQWCompoundObject::AddSphereRing(int count, float a, float totalMass, float x, float y, float z, bool withCentre,
                                      COLORREF colour, bool sounds) {
  // A ring without rim spheres still shares the mass with its hub alone.
  const float m = totalMass / float(count > 0 ? count + 1 : 1);
  const float threshold = sounds ? 0.0f : kSilent;
  if (withCentre) {
    CQWImpulseSphere* hub = AddSphere(*this, {x, y, z}, a / 2.0f, m);
    hub->free = 0;
    hub->stiffness = 200.0f * m * m / 36.0f;
    hub->elasticity = 0.8f;
    hub->colour = colour;
    hub->soundThreshold = threshold;
  }
  if (count < 1) return;
  const float ringRadius = float(2.0 * double(a) * count / std::numbers::pi);
  for (int i = 0; i < count; ++i) {
    // The first sphere straight above the centre, the others following clockwise.
    const double angle = 2.0 * std::numbers::pi * i / count;
    const float sx = float(math::Sin(angle)), cy = float(math::Cos(angle));
    CQWImpulseSphere* rim = AddSphere(*this, {x + ringRadius * sx, y + ringRadius * cy, z}, a, m);
    rim->stiffness = 50000.0f * m * m / 36.0f;
    rim->elasticity = 0.2f;
    rim->damping = 0.5f;
    rim->colour = colour;
    rim->soundThreshold = threshold;
  }
}

void CQWCompoundObject::AddWheel(int count1, int count2, float a, float totalMass, float x, float y, float z, float dz,
                                 COLORREF colour) {
  AddSphereRing(count1, a, totalMass, x, y, z, true, colour, false);
  AddSphereRing(count2, a, totalMass, x, y, z + dz, false, colour, false);
}

CQWSimpleObject* CQWCompoundObject::AddBondedBlock(int rows, int columns, float a, float radiusFactor, float totalMass,
                                                   float x0, float y, float z0, float vx, float vy, float vz,
                                                   float elasticity, float stiffness, float damping,
                                                   float bondStiffness, float bondDamping, bool yieldsInTension,
                                                   bool yieldsInCompression, float compressionYieldRatio,
                                                   float tensionYieldRatio, COLORREF colour, float rowSpacing) {
  if (rows < 1 || columns < 1) return nullptr;
  const float m = totalMass / float(rows * columns);
  const auto tune = [&](CQWBond* bond) {
    bond->damping = bondDamping;
    bond->yieldsInTension = yieldsInTension ? 1 : 0;
    bond->yieldsInCompression = yieldsInCompression ? 1 : 0;
    bond->compressionYieldRatio = compressionYieldRatio;
    bond->tensionYieldRatio = tensionYieldRatio;
  };
  std::vector<CQWImpulseSphere*> previousRow, row;
  CQWSimpleObject* reference = nullptr;
  for (int w = 0; w < rows; ++w) {
    row.clear();
    // Middle rows carry the most load, so their bonds across rows are the stiffest.
    const int depth = w < rows - w ? w : rows - w;
    const float across = bondStiffness * float(std::sqrt(double(depth)));
    for (int k = 0; k < columns; ++k) {
      CQWImpulseSphere* s =
          AddSphere(*this, {x0 + a * rowSpacing * float(w), y, z0 + a * float(k)}, a * radiusFactor, m);
      s->velocity = {vx, vy, vz};
      s->elasticity = elasticity;
      s->stiffness = stiffness;
      s->damping = damping;
      s->colour = colour;
      if (k > 0) tune(MakeBond(s, row.back(), bondStiffness, true));
      if (w > 0) {
        tune(MakeBond(s, previousRow[std::size_t(k)], across, true));
        if (k > 0) tune(MakeBond(s, previousRow[std::size_t(k - 1)], across, true));
        if (k < columns - 1) tune(MakeBond(s, previousRow[std::size_t(k + 1)], across, true));
      }
      if (w == rows / 2 && k == columns / 2) reference = s;
      row.push_back(s);
    }
    previousRow.swap(row);
  }
  return reference;
}

}  // namespace qw
