/*
 * Keeps the objects of a view in painting order. Each item takes its depth and its first or last
 * flag from its object, and SortDrawList orders the list by them, so the keys must be computed
 * before sorting. Removal only empties slots, and Closed squeezes them out before the list is
 * read.
 */
#include "core/draw_item.h"

#include "core/qw_object.h"
#include "core/simple_object.h"

namespace qw {

void DrawItem::DrawInCamera(DrawContext* dc, const CameraCall& call) { object_->Draw3D(dc, call); }

void DrawItem::DrawInPlane(DrawContext* dc, const PlaneCall& call, int flag) { object_->DrawPlaneView(dc, call, flag); }

void DrawItem::ComputePlaneKey(const ViewParameters& view, bool positiveSide) {
  depth = object_->SurfaceCoordinate(view.axis, positiveSide);
  const CQWSimpleObject* body = object_->AsBody();
  drawFirst = body && body->fieldKind() == kFieldLike;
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
  // Depth counts only between unflagged items: two draw-last or two draw-first items never precede
  // each other, so they keep their order.
  return !x.drawFirst && !y.drawLast && (y.drawFirst || x.drawLast || x.depth < y.depth);
}

}  // namespace

void DrawList::push_back(std::unique_ptr<DrawItem> item) {
  DrawItem*& first = byObject_[item->Object()];
  item->nextOfObject_ = first;
  first = item.get();
  item->slot_ = items_.size();
  items_.push_back(std::move(item));
}

void DrawList::Remove(const CObject* obj) {
  const auto it = byObject_.find(obj);
  if (it == byObject_.end()) return;
  for (DrawItem* item = it->second; item;) {
    // The reset below deletes the item, and its link with it.
    DrawItem* next = item->nextOfObject_;
    items_[item->slot_].reset();
    ++gaps_;
    item = next;
  }
  byObject_.erase(it);
  // Of five slots, two gaps stay, but a third outnumbers the two items left and closes them all.
  if (gaps_ > size()) Closed();
}

void DrawList::clear() {
  items_.clear();
  gaps_ = 0;
  byObject_.clear();
}

DrawList::Items& DrawList::Closed() const {
  if (gaps_ == 0) return items_;
  std::erase(items_, nullptr);
  gaps_ = 0;
  Renumber();
  return items_;
}

void DrawList::Renumber() const {
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->slot_ = i;
}

void SortDrawList(DrawList& drawList) {
  DrawList::Items& list = drawList.Closed();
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
  // Sorting moved items without touching slot_, by which Remove finds them.
  drawList.Renumber();
}

bool ResortSchedule::Due(std::size_t count, int interval) {
  // A changed count makes the same call due, whatever was left of the countdown.
  if (count != lastCount) countdown = 0;
  if (countdown-- > 0) return false;
  countdown = interval;
  lastCount = count;
  return true;
}

}  // namespace qw
