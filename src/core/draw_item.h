#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace qw {

class CObject;
class CQWObject;
class DrawList;
class DrawContext;
struct CameraCall;
struct PlaneCall;
struct Vec3;
struct ViewParameters;

// One element of a view's draw list: it stands for an object and forwards the view's
// painting requests to it. Each item computes its own sort key for the view being painted.
class DrawItem {
 public:
  explicit DrawItem(CQWObject* object) : object_(object) {}
  virtual ~DrawItem() = default;
  DrawItem(const DrawItem&) = delete;
  DrawItem& operator=(const DrawItem&) = delete;

  CQWObject* Object() const { return object_; }
  virtual void DrawInCamera(DrawContext* dc, const CameraCall& call);
  virtual void DrawInPlane(DrawContext* dc, const PlaneCall& call, int flag);

  // Key and flags for a plane view along the view's axis, seen from its positive side or not:
  // the object's surface coordinate; field-like bodies are drawn first.
  virtual void ComputePlaneKey(const ViewParameters& view, bool positiveSide);
  // Key and flags for a camera looking from a point: the object's distance from it as the
  // view shows it; a plane whose front faces the eye is drawn first, one whose back faces it last.
  virtual void ComputeCameraKey(const Vec3& lookFrom, const ViewParameters& view);

  float depth = 0.0f;
  bool drawFirst = false;
  bool drawLast = false;

 private:
  friend class DrawList;

  CQWObject* object_;
  // Kept by the list that holds the item: its place there, and the next item of its object.
  std::size_t slot_ = 0;
  DrawItem* nextOfObject_ = nullptr;
};

// A view's draw list: it owns its items, in the painter's order that SortDrawList gives them;
// objects add and remove their own. An index from objects to their items makes adding and
// removing an object cost the same however long the list is: a removed item leaves a gap,
// and the gaps close in one pass that keeps the order before the list is next read (or once
// they outnumber the items).
class DrawList {
 public:
  using Items = std::vector<std::unique_ptr<DrawItem>>;

  DrawList() = default;
  DrawList(const DrawList&) = delete;
  DrawList& operator=(const DrawList&) = delete;

  void push_back(std::unique_ptr<DrawItem> item);
  // Whether an item stands for obj.
  bool Lists(const CObject* obj) const { return byObject_.contains(obj); }
  // Deletes every item that stands for obj.
  void Remove(const CObject* obj);
  void clear();
  std::size_t size() const { return items_.size() - gaps_; }
  bool empty() const { return size() == 0; }

  // Reading closes the gaps; the items themselves do not change.
  Items::iterator begin() { return Closed().begin(); }
  Items::iterator end() { return Closed().end(); }
  Items::const_iterator begin() const { return Closed().begin(); }
  Items::const_iterator end() const { return Closed().end(); }
  Items::const_reverse_iterator rbegin() const { return Closed().rbegin(); }
  Items::const_reverse_iterator rend() const { return Closed().rend(); }
  const std::unique_ptr<DrawItem>& operator[](std::size_t i) const { return Closed()[i]; }
  const std::unique_ptr<DrawItem>& front() const { return Closed().front(); }
  const std::unique_ptr<DrawItem>& back() const { return Closed().back(); }

 private:
  friend void SortDrawList(DrawList& list);

  Items& Closed() const;
  void Renumber() const;

  mutable Items items_;
  mutable std::size_t gaps_ = 0;
  std::unordered_map<const CObject*, DrawItem*> byObject_;
};

// Sorts a list by the keys its items hold: draw-last items at the head, then ascending
// depth, then draw-first items at the tail. Painting walks from the tail to the head.
// One insertion pass; items of equal precedence keep their order.
void SortDrawList(DrawList& list);

// When a list is due for a new sort: every interval-th paint, and at once when its length changed.
struct ResortSchedule {
  int countdown = 0;
  std::size_t lastCount = 0;
  bool Due(std::size_t count, int interval);
};

}  // namespace qw
