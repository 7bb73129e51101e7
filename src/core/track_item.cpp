#include "core/track_item.h"

#include "core/simple_object.h"

namespace qw {

TrackItem::TrackItem(CQWSimpleObject* body, int trackLength, int flagValue, TrackItem* partner)
    : DrawItem(body),
      body_(body),
      pointFlags_(std::size_t(trackLength > 0 ? trackLength : 0)),
      flagValue_(flagValue),
      partner_(partner) {}

void TrackItem::DrawInCamera(DrawContext*, const CameraCall&) {}

void TrackItem::DrawInPlane(DrawContext*, const Xform2*, int) {}

}  // namespace qw
