#pragma once

#include <vector>

#include "core/vec3.h"
#include "doc/camera.h"

namespace qw {

class CQWObject;
class CQwellDoc;
class CQwellView;
struct ViewParameters;

// A body as a picture must hold it: where it is drawn and the radius the view shows it with.
// The ends of a drawn edge are bodies of no size.
struct FramedBody {
  Vec3 centre;
  float radius = 0.0f;
};

// What matters of a world in a picture: its bodies, each member of its groups, and the edges
// a gas box draws. Infinite planes, labels and fields hold no place.
std::vector<FramedBody> BodiesOf(CQWObject& root, const ViewParameters& view);
// What a camera is meant to show: the whole world, the body it looks at alone, or that body with
// the others of its group (the Earth with the Moon). Empty for a camera that keeps its framing.
std::vector<FramedBody> BodiesToFrame(CQwellDoc& doc, const CQwellView& view, FramingSubject subject);

// The share of the picture's width and height left free on each side.
constexpr float kFramingMargin = 0.06f;

// Frames the view of a picture of width × height pixels on the subject, with the margin:
// a plane view through the document's base transform of its axis (scale and place, the
// plane-view zoom kept), a camera through its zoom, a camera that looks along a direction
// also turned towards the subject (and brought nearer or farther when it stands far off).
// False, changing nothing, when there is nothing to frame: no body, a camera that keeps its
// framing, or a picture without pixels.
bool FrameView(CQwellDoc& doc, CQwellView& view, int width, int height, FramingSubject subject);

}  // namespace qw
