#pragma once

#include "core/camera_call.h"
#include "core/plane_call.h"
#include "core/vec3.h"
#include "platform/draw_context.h"

namespace qw {

// Where compound parts (bonds, centre markers, lines) land in the views. Every conversion
// goes through the device-point helpers, so the coordinate-overflow flag tells whether a
// figure may be painted.

// A world point projected on the plane of the view and taken through the mapping.
Vec2 ToPlaneView(const Vec3& p, const PlaneCall& call);

// A world segment in a plane view, with the given pen; nothing when an end is off the device.
void DrawPlaneSegment(DrawContext* dc, const PlaneCall& call, const Vec3& a, const Vec3& b, const Pen& pen);

// A world segment seen through a camera, with the given pen; nothing when an end is behind
// the eye or off the device.
void DrawCameraSegment(DrawContext* dc, const CameraCall& call, const Vec3& a, const Vec3& b, const Pen& pen);

}  // namespace qw
