#pragma once

#include "core/vec3.h"
#include "doc/insert_objects.h"

namespace qw {

class CQwellDoc;
class CQwellView;

// Where Insert puts what it adds in a view of a client size: the middle of the view, or the
// point a click names.
namespace InsertPlacement {

// The world point under a pixel of a plane view, at the depth the view looks at: that of the
// object it is centred on, else of the view origin.
Vec3 PointAt(const CQwellDoc& doc, const CQwellView& view, int width, int height, float x, float y);
// The middle of a plane view, or what a camera looks at, with the view's axis and the size of
// its pixels there.
InsertPlace CentreOf(const CQwellDoc& doc, const CQwellView& view, int width, int height);

}  // namespace InsertPlacement

}  // namespace qw
