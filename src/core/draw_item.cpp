#include "core/draw_item.h"

#include "core/qw_object.h"
#include "core/simple_object.h"

namespace qw {

void DrawItem::DrawInCamera(DrawContext* dc, const CameraCall& call) { object_->Draw3D(dc, call); }

void DrawItem::DrawInPlane(DrawContext* dc, const PlaneCall& call, int flag) { object_->DrawPlaneView(dc, call, flag); }

void DrawItem::ComputePlaneKey(const ViewParameters& view, bool positiveSide) {
  depth = object_->SurfaceCoordinate(view.axis, positiveSide);
  const CQWSimpleObject* body = object_->AsBody();
  drawFirst = body && body->fieldKind == kFieldLike;
  drawLast = false;
}

void DrawItem::ComputeCameraKey(const Vec3& lookFrom, const ViewParameters& view) {
  depth = object_->DistanceFromSurface(lookFrom, view);
  const int side = object_->SideOf(lookFrom);
  drawFirst = side == 1;
  drawLast = side == -1;
}

namespace {

bool Precedes(const DrawItem& x, const DrawItem& y) {
  return !x.drawFirst && !y.drawLast && (y.drawFirst || x.drawLast || x.depth < y.depth);
}

}  // namespace

void SortDrawList(DrawList& list) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (!Precedes(*list[i], *list[i - 1])) continue;
    std::unique_ptr<DrawItem> x = std::move(list[i]);
    std::size_t j = i;
    while (j > 0 && Precedes(*x, *list[j - 1])) {
      list[j] = std::move(list[j - 1]);
      --j;
    }
    list[j] = std::move(x);
  }
}

bool ResortSchedule::Due(std::size_t count, int interval) {
  if (count != lastCount) countdown = 0;
  if (countdown-- > 0) return false;
  countdown = interval;
  lastCount = count;
  return true;
}

}  // namespace qw
