#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/vec3.h"
#include "platform/colour.h"

namespace qw {

class CQWObject;

// The quantities a built-in world has its document trace, numbered as the document numbers
// the kinds of its traces.
enum class TracedQuantity : int {
  kVelocity = 0,
  kAcceleration = 2,
  kDisplacement = 4,
  kKinetic = 8,
  kPotential = 9,
  kKineticPlusPotential = 10,
  kVolume = 14,
  kTemperature = 18,
  kChildCount = 19,
  kGasPressure = 21,
};
// What a vector quantity's trace reads of it; scalars ignore it.
enum class TracedComponent : int { kX = 0, kY = 1, kMagnitude = 3 };

// A trace a built-in world asks its document for.
struct TraceRequest {
  std::string name;
  TracedQuantity quantity;
  TracedComponent component;
  CQWObject* object;
  float min;
  float max;
  // The document's colour of the quantity when absent.
  std::optional<COLORREF> colour;
  // The plane whose applied pressure a pressure trace sets.
  CQWObject* referenceObject = nullptr;
};

// What a built-in world gives its document besides its objects, in the order made.
struct WorldExtras {
  std::vector<TraceRequest> traces;
  // The compound of a gas world's molecules.
  CQWObject* gas = nullptr;
  // The walls bounding the gas: low x, high x, low y, high y, low z, high z.
  std::array<CQWObject*, 6> gasWalls{};
  // The body that lights the planets.
  CQWObject* lightSource = nullptr;
  // A body whose energies a display of its own shows, before the document's default displays.
  CQWObject* energyObject = nullptr;
  // Where the document's cameras start, for a world whose size their defaults do not suit.
  struct CameraStart {
    Vec3 lookFrom;
    Vec3 direction;
    float zoom;
    float focusDistance;
  };
  std::optional<CameraStart> cameras;
};

}  // namespace qw
