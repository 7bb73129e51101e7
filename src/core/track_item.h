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

  // The items carry the keys and point flags; painting the points is not theirs yet.
  void DrawInCamera(DrawContext* dc, const CameraCall& call) override;
  void DrawInPlane(DrawContext* dc, const Xform2* mapping, int flag) override;

  float bodyDepth = 0.0f;

 private:
  CQWSimpleObject* body_;
  std::vector<int> pointFlags_;
  int flagValue_;
  TrackItem* partner_;
};

}  // namespace qw
