#pragma once

#include <vector>

#include "core/draw_item.h"

namespace qw {

class CQWSimpleObject;

// A body with a track puts two of these in each draw list after its own item, so the part
// of the track nearer to the eye than the track's reference and the part beyond it can be
// painted at their own depths. Each track point carries a flag saying which part it is in.
class TrackItem : public DrawItem {
 public:
  // The near part (flag value 1) comes first; the far part (flag value 0) names it as partner.
  TrackItem(CQWSimpleObject* body, int trackLength, int flagValue, TrackItem* partner);

  CQWSimpleObject* Body() const { return body_; }
  int FlagValue() const { return flagValue_; }
  TrackItem* Partner() const { return partner_; }
  std::vector<int>& PointFlags() { return pointFlags_; }

  // Only the far item computes keys, for both parts, so the order in which the list asks
  // its items does not matter.
  void ComputePlaneKey(const ViewParameters& view, bool positiveSide) override;
  void ComputeCameraKey(const Vec3& lookFrom, const ViewParameters& view) override;

  void DrawInCamera(DrawContext* dc, const CameraCall& call) override;
  void DrawInPlane(DrawContext* dc, const PlaneCall& call, int flag) override;

  float bodyDepth = 0.0f;

 private:
  // Flags every track point by its key against the reference key r, in both items, and
  // gives each item the extreme key of its part; nothing while the view hides tracks.
  template <class KeyOf>
  void FlagPoints(const ViewParameters& view, float r, KeyOf keyOf);

  CQWSimpleObject* body_;
  std::vector<int> pointFlags_;
  int flagValue_;
  TrackItem* partner_;
};

}  // namespace qw
