#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace qw {

class CQWObject;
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
  CQWObject* object_;
};

// A draw list owns its items; objects add and remove their own.
using DrawList = std::vector<std::unique_ptr<DrawItem>>;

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
