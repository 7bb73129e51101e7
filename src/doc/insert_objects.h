#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "core/vec3.h"

namespace qw {

class CQWObject;
class CQwellDoc;

// What Insert adds to a world: single bodies, a wall, the two fields, a label, a bond between
// two selected bodies, and a rope, a brick and a container as the built-in worlds build them.
enum class InsertKind {
  kSphere,
  kImpactSphere,
  kFixedSphere,
  kGravitySphere,
  kWall,
  kAcceleration,
  kAirFriction,
  kLabel,
  kBond,
  kRope,
  kBrick,
  kContainer,
};

struct InsertKindInfo {
  InsertKind kind;
  // As the runner's --insert names it.
  const char* name;
  // As the Insert menu shows it, with its mnemonic.
  const char* title;
  // It stands somewhere, so a click may place it; fields act everywhere and a bond between
  // its ends.
  bool placed;
};
// In the order of the Insert menu.
std::span<const InsertKindInfo> InsertKinds();
const InsertKindInfo& InfoOf(InsertKind kind);
std::optional<InsertKind> InsertKindNamed(std::string_view name);

// Where an insertion goes, as the view it is made in sees it.
struct InsertPlace {
  Vec3 at;
  // The view's axis (2 front, 0 side, 1 top): a wall stands upright in the view, and a rope
  // and the orbit of a container's moon lie across it.
  int axis = 2;
  // The length of one of the view's pixels in the world; 0 without a view. A world without
  // spheres has its first ones sized by it.
  float pixel = 0.0f;
};

// A bond needs two selected bodies with no bond between them; everything else can always be
// inserted.
bool CanInsert(const CQwellDoc& doc, InsertKind kind);
// Adds one of the kind at the place, sized and massed like the world's own bodies, selects it
// alone and makes one undo step of it. Null, and nothing changed, when it cannot be inserted.
CQWObject* Insert(CQwellDoc& doc, InsertKind kind, const InsertPlace& place);
// Moves what Insert just added to p (a compound by its centre of mass), within the same undo
// step: the click that places an insertion.
void PlaceInserted(CQwellDoc& doc, CQWObject* inserted, const Vec3& p);

}  // namespace qw
