#pragma once

#include "core/vec3.h"
#include "platform/colour.h"

namespace qw {

class CConstantAccn;
class CQWCompoundObject;
class CQWGravitySphere;
class CQWImpulseSphere;
class CQWSimpleObject;
class CQWSimplePlane;

// The builders of the built-in worlds, which Insert builds with too: single balls, walls,
// fields and gravitating bodies, and rows, rings, wheels and bonded blocks of impact spheres
// added to a compound.

// An impact sphere that collides by impulses; the body defaults unless told otherwise.
struct Ball {
  Vec3 position;
  float radius = 20.0f;
  float mass = 1.0f;
  float elasticity = 1.0f;
  bool fixed = false;
};
CQWImpulseSphere* AddBall(CQWCompoundObject& c, const Ball& ball);

// A fixed plane across axis at position that collides by impulses; side is where bodies stay
// (+1 the high side, -1 the low one, 0 either).
CQWSimplePlane* AddWall(CQWCompoundObject& c, int axis, int side, const Vec3& position);

// The same acceleration for every body: (0, g, 0) is gravity near a planet.
CConstantAccn* AddConstantAcceleration(CQWCompoundObject& c, const Vec3& acceleration);

// A sphere that gravitates, acts everywhere and merges on contact.
struct GravityBody {
  Vec3 position;
  float radius = 20.0f;
  float mass = 1.0f;
  Vec3 velocity;
};
CQWGravitySphere* AddGravitySphere(CQWCompoundObject& c, const GravityBody& body);

// count spheres from start along x, spacing apart, all moving at (1, 0, 0).
struct SphereRow {
  Vec3 start;
  int count = 0;
  float radius = 1.0f;
  float mass = 1.0f;
  float spacing = 2.0f;
  int displaySizeMode = 0;
};
void AddSphereRow(CQWCompoundObject& c, const SphereRow& row);

// A rim of count spheres of the radius, 2·radius·count/π from the centre, the first straight
// above it and the rest following clockwise; with a hub, a fixed sphere of half the radius at
// the centre. Rim and hub share the total mass equally.
struct SphereRing {
  int count = 0;
  float radius = 1.0f;
  float totalMass = 1.0f;
  Vec3 centre;
  bool withHub = false;
  COLORREF colour = 0xFFFFFF;
  bool sounds = false;
};
void AddSphereRing(CQWCompoundObject& c, const SphereRing& ring);

// A rim with a fixed hub, and a second rim of its own count without hub dz further along z;
// neither makes sounds.
struct Wheel {
  int count = 0;
  int secondCount = 0;
  float radius = 1.0f;
  float totalMass = 1.0f;
  Vec3 centre;
  float dz = 0.0f;
  COLORREF colour = 0xFFFFFF;
};
void AddWheel(CQWCompoundObject& c, const Wheel& wheel);

// rows × columns spheres in the x–z plane from origin: spacing apart along z within a row,
// rows spacing·rowSpacing apart along x, of radius spacing·radiusFactor, all at the velocity.
// Each is bonded to its neighbour in its row and to the three nearest in the row before; the
// bonds across rows are stiffer towards the middle rows, which carry the most load.
struct BondedBlock {
  int rows = 1;
  int columns = 1;
  float spacing = 1.0f;
  float radiusFactor = 0.5f;
  float rowSpacing = 1.0f;
  float totalMass = 1.0f;
  Vec3 origin;
  Vec3 velocity;
  float elasticity = 1.0f;
  float stiffness = 1.0f;
  float damping = 0.0f;
  COLORREF colour = 0xFFFFFF;
  float bondStiffness = 1.0f;
  float bondDamping = 0.0f;
  bool yieldsInTension = false;
  bool yieldsInCompression = false;
  float compressionYieldRatio = 1.0f;
  float tensionYieldRatio = 1.0f;
};
// Answers the sphere in the middle of the block; null for a block without spheres.
CQWSimpleObject* AddBondedBlock(CQWCompoundObject& c, const BondedBlock& block);

}  // namespace qw
