#pragma once

#include <vector>

#include "core/vec3.h"
#include "doc/qwell_doc.h"

namespace qw::bench {

// The gas of the built-in gas worlds at any size: 22 molecules of radius 1/17.5 to a unit
// box, moving at unit speed. Lengths and speeds are multiplied by scale; the motion is the
// same, measured in radii.
float GasRadius(float scale = 1.0f);
// The side of the box that holds count molecules in dims dimensions.
float GasBoxSide(int count, int dims, float scale = 1.0f);

// Where the molecules start, in the box from the origin to its side: on a jittered lattice,
// moving in fixed pseudo-random directions (in the x–y plane for 2D, along x for 1D).
struct Molecule {
  Vec3 position;
  Vec3 velocity;
};
std::vector<Molecule> GasMolecules(int count, int dims, float scale = 1.0f);

// A document of that gas as impact spheres of mass 1, in a compound of their own inside six
// fixed wall planes (the z walls a little apart in 2D and 1D), which become the document's walls.
// With substeps the compound is a container that steps the gas in that many sub-steps.
void BuildGasBox(CQwellDoc& doc, int count, int dims, float scale = 1.0f, int substeps = 0);

}  // namespace qw::bench
