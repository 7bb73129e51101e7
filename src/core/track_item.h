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
  void ComputePlaneKey(int axis, bool positiveSide) override;
  void ComputeCameraKey(const Vec3& lookFrom) override;

  void DrawInCamera(DrawContext* dc, const CameraCall& call) override;
  void DrawInPlane(DrawContext* dc, const Xform2* mapping, int flag) override;

  float bodyDepth = 0.0f;

 private:
  // Flags every track point by its key against the reference key r, in both items, and
  // gives each item the extreme key of its part.
  template <class KeyOf>
  void FlagPoints(float r, KeyOf keyOf);

  CQWSimpleObject* body_;
  std::vector<int> pointFlags_;
  int flagValue_;
  TrackItem* partner_;
};

}  // namespace qw
