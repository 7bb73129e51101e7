#pragma once

#include <optional>

#include "core/vec3.h"

namespace qw {

class CCamera;
class CQwellDoc;
class CQwellView;

// What the mouse does to the camera of a camera view, through the camera's own fields: its
// eye (the stored point, the orbit, or the offset along the object it rides on), its
// direction, and the point it looks at. Each answers false, changing nothing, when the camera
// cannot move so: its eye rides on an object or takes it from another camera, or it looks along
// a body's motion and has nothing to turn about.
namespace CameraGestures {

// What the camera looks at: the object or point it is set to; looking along a direction, the
// point ahead at the depth of the centre of mass of the document's world (or at the focus
// distance, when that centre is not ahead); none while it looks along a motion.
std::optional<Vec3> Target(CCamera& camera, const CQwellDoc& doc);
// Swings the eye about a point (what it looks at, taken when the drag began), at the same
// distance: yaw about the vertical through the point (positive: the eye goes to its right),
// pitch over it (positive: the eye rises), in radians; a camera that looks along a direction
// turns to keep the point ahead. The eye stops short of straight above or below the point.
bool Orbit(CCamera& camera, const Vec3& about, float yaw, float pitch);
// Takes the eye towards a point (what it looks at), to factor times its distance (below 1 nearer).
bool Dolly(CCamera& camera, const Vec3& towards, float factor);
// Moves the eye and what it looks at across the view: right and up in world lengths.
bool Pan(CCamera& camera, float right, float up);
// The world length one pixel of the view spans at the depth of what the camera looks at;
// 0 without a target.
float PixelAtTarget(CCamera& camera, const CQwellDoc& doc, const CQwellView& view, int width, int height);

}  // namespace CameraGestures

}  // namespace qw
