/*
 * Splits a body's recorded track into a near and a far part that paint as separate draw items. The
 * item that has a partner does the key work for both: it tests each point against the reference's
 * key and writes flags and depths into itself and its partner. Drawing passes those flags to the
 * body, so the keys must be computed first.
 */
#include "core/track_item.h"

#include <algorithm>

#include "core/plane_axis.h"
#include "core/simple_object.h"

namespace qw {

TrackItem::TrackItem(CQWSimpleObject* body, int trackLength, int flagValue, TrackItem* partner)
    : DrawItem(body),
      body_(body),
      pointFlags_(std::size_t(trackLength > 0 ? trackLength : 0)),
      flagValue_(flagValue),
      partner_(partner) {}

template <class KeyOf>
void TrackItem::FlagPoints(const ViewParameters& view, float r, KeyOf keyOf) {
  if (!view.showOrbits || !body_->track) return;
  TrackRing& ring = *body_->track;
  ring.RewindRead();
  float nearest = 0.0f, farthest = 0.0f;
  std::size_t i = 0;
  // Both flag arrays share this index, so the two items must be built with the same track length.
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

void TrackItem::ComputePlaneKey(const ViewParameters& view, bool positiveSide) {
  if (!partner_) return;
  DrawItem::ComputePlaneKey(view, positiveSide);
  // The qualified call is needed: the partner's own override returns at once when it has no
  // partner.
  partner_->DrawItem::ComputePlaneKey(view, positiveSide);
  const int axis = view.axis;
  bodyDepth = partner_->bodyDepth = body_->SurfaceCoordinate(axis, positiveSide);
  const CQWObject* reference = body_->trackReference;
  const float r = reference ? reference->SurfaceCoordinate(axis, positiveSide) : 0.0f;
  FlagPoints(view, r, [&](const Vec3& p) {
    const float e = Component(p, axis);
    return positiveSide ? e : -e;
  });
}

void TrackItem::ComputeCameraKey(const Vec3& lookFrom, const ViewParameters& view) {
  if (!partner_) return;
  DrawItem::ComputeCameraKey(lookFrom, view);
  partner_->DrawItem::ComputeCameraKey(lookFrom, view);
  bodyDepth = partner_->bodyDepth = body_->DistanceFromSurface(lookFrom, view);
  const CQWObject* reference = body_->trackReference;
  // Without a reference the world origin divides the track: from an eye at (0, 0, 10) r is 10, so
  // (0, 0, 4) with key 6 gets flag 1 and (0, 0, -3) with key 13 gets 0.
  const float r = reference ? reference->DistanceFromSurface(lookFrom, view) : lookFrom.Length();
  FlagPoints(view, r, [&](const Vec3& p) { return (p - lookFrom).Length(); });
}

void TrackItem::DrawInCamera(DrawContext* dc, const CameraCall& call) {
  body_->DrawTrackInCamera(dc, call, flagValue_, pointFlags_.data());
}

void TrackItem::DrawInPlane(DrawContext* dc, const PlaneCall& call, int) {
  body_->DrawTrackInPlane(dc, call, flagValue_, pointFlags_.data());
}

}  // namespace qw
