#include "core/track_item.h"

#include <algorithm>

#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "platform/context.h"
#include "view/qwell_view.h"

namespace qw {

TrackItem::TrackItem(CQWSimpleObject* body, int trackLength, int flagValue, TrackItem* partner)
    : DrawItem(body),
      body_(body),
      pointFlags_(std::size_t(trackLength > 0 ? trackLength : 0)),
      flagValue_(flagValue),
      partner_(partner) {}

template <class KeyOf>
void TrackItem::FlagPoints(float r, KeyOf keyOf) {
  const CQwellView* view = GlobalContext().currentView;
  if ((view && !view->showOrbits) || !body_->track) return;
  TrackRing& ring = *body_->track;
  ring.RewindRead();
  float nearest = 0.0f, farthest = 0.0f;
  std::size_t i = 0;
  for (Vec3 p; i < pointFlags_.size() && ring.NextPoint(p, true); ++i) {
    const float key = keyOf(p);
    pointFlags_[i] = partner_->pointFlags_[i] = key < r ? 1 : 0;
    nearest = i == 0 ? key : std::min(nearest, key);
    farthest = i == 0 ? key : std::max(farthest, key);
  }
  if (i == 0) return;
  depth = farthest;
  partner_->depth = nearest;
}

void TrackItem::ComputePlaneKey(int axis, bool positiveSide) {
  if (!partner_) return;
  DrawItem::ComputePlaneKey(axis, positiveSide);
  partner_->DrawItem::ComputePlaneKey(axis, positiveSide);
  bodyDepth = partner_->bodyDepth = body_->SurfaceCoordinate(axis, positiveSide);
  const CQWObject* reference = body_->trackReference;
  const float r = reference ? reference->SurfaceCoordinate(axis, positiveSide) : 0.0f;
  FlagPoints(r, [&](const Vec3& p) {
    const float e = Component(p, axis);
    return positiveSide ? e : -e;
  });
}

void TrackItem::ComputeCameraKey(const Vec3& lookFrom) {
  if (!partner_) return;
  DrawItem::ComputeCameraKey(lookFrom);
  partner_->DrawItem::ComputeCameraKey(lookFrom);
  bodyDepth = partner_->bodyDepth = body_->DistanceFromSurface(lookFrom);
  const CQWObject* reference = body_->trackReference;
  const float r = reference ? reference->DistanceFromSurface(lookFrom) : lookFrom.Length();
  FlagPoints(r, [&](const Vec3& p) { return (p - lookFrom).Length(); });
}

void TrackItem::DrawInCamera(DrawContext* dc, const CameraCall& call) {
  body_->DrawTrackInCamera(dc, call, flagValue_, pointFlags_.data());
}

void TrackItem::DrawInPlane(DrawContext* dc, const Xform2* mapping, int) {
  body_->DrawTrackInPlane(dc, mapping, flagValue_, pointFlags_.data());
}

}  // namespace qw
