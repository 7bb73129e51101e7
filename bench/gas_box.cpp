/*
 * Builds the starting state of a gas at fixed density. The box side follows from the molecule
 * count, and the lattice spacing from that side. The document builder encloses the resulting
 * positions and velocities in walls and turns them into spheres. Equal arguments give equal gases,
 * so runs can be compared.
 */
#include "gas_box.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "compound/compound_object.h"
#include "compound/container_object.h"
#include "core/impulse_sphere.h"
#include "core/simple_plane.h"

namespace qw::bench {

namespace {

constexpr int kMoleculesPerUnitBox = 22;

float& Component(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

}  // namespace

float GasRadius(float scale) { return scale / 17.5f; }

float GasBoxSide(int count, int dims, float scale) {
  // 176 molecules in 3D fill 176 / 22 = 8 unit boxes, so the side is 2.
  return float(std::pow(double(count) / kMoleculesPerUnitBox, 1.0 / double(dims))) * scale;
}

std::vector<Molecule> GasMolecules(int count, int dims, float scale) {
  // Rounded up so that the lattice has a cell for every molecule: 1000 in 2D need 32 a row,
  // leaving 24 cells empty.
  const int perRow = int(std::ceil(std::pow(double(count), 1.0 / double(dims))));
  const float spacing = GasBoxSide(count, dims, scale) / float(perRow);
  std::uint64_t state = 12345;
  const auto random = [&state] {
    // The seed is fixed and the draws are sequential, so adding or reordering calls to random
    // changes the gas.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return double(state >> 11) / double(1ull << 53);
  };
  std::vector<Molecule> molecules(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Molecule& m = molecules[std::size_t(i)];
    // With 10 a row, molecule 234 gets cell 4, 3, 2.
    const int cell[3] = {i % perRow, i / perRow % perRow, i / (perRow * perRow)};
    for (int axis = 0; axis < dims; ++axis) {
      Component(m.position, axis) = (float(cell[axis]) + 0.5f) * spacing + float(random() - 0.5) * 0.2f * spacing;
    }
    // A direction uniform on the circle or the sphere.
    const double phi = 2.0 * 3.141592653589793 * random();
    // Drawing the cosine evenly, not the angle, keeps directions from crowding at the poles; zero
    // in 2D leaves no z part.
    const double cosTheta = dims == 3 ? 2.0 * random() - 1.0 : 0.0;
    const double sinTheta = std::sqrt(1.0 - cosTheta * cosTheta);
    const Vec3 direction =
        dims == 1 ? Vec3{random() < 0.5 ? -1.0f : 1.0f, 0, 0}
                  : Vec3{float(sinTheta * std::cos(phi)), float(sinTheta * std::sin(phi)), float(cosTheta)};
    m.velocity = direction * scale;
  }
  return molecules;
}

void BuildGasBox(CQwellDoc& doc, int count, int dims, float scale, int substeps) {
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  const float side = GasBoxSide(count, dims, scale);
  for (int axis = 0; axis < 3; ++axis) {
    for (int s : {1, -1}) {
      auto wall = std::make_unique<CQWSimplePlane>(axis, s);
      Vec3 at{side / 2, side / 2, 0.0f};
      Component(at, axis) = s > 0 ? 0.0f : side;
      if (axis == 2 && dims < 3) Component(at, axis) = s > 0 ? -scale : scale;
      wall->position() = at;
      wall->SetFree(0);
      wall->hardCollisions() = 1;
      doc.gasWalls[std::size_t(2 * axis + (s > 0 ? 0 : 1))] = doc.world->Add(std::move(wall));
    }
  }
  // The gas goes in after the walls because the pair-pass benchmarks take the world's last child
  // as the gas.
  CQWCompoundObject* gas = nullptr;
  if (substeps > 0) {
    auto container = std::make_unique<CQWContainerObject>();
    container->substeps = substeps;
    gas = doc.world->Add(std::move(container));
  } else {
    gas = doc.world->Add(std::make_unique<CQWCompoundObject>());
  }
  for (const Molecule& m : GasMolecules(count, dims, scale)) {
    auto molecule = std::make_unique<CQWImpulseSphere>();
    molecule->radius() = GasRadius(scale);
    molecule->mass() = 1.0f;
    molecule->position() = m.position;
    molecule->velocity() = m.velocity;
    gas->Add(std::move(molecule));
  }
}

}  // namespace qw::bench
