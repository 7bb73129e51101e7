#pragma once

#include <memory>
#include <vector>

namespace qw {

class CQWObject;
class DrawContext;
struct CameraCall;
struct Vec3;
struct Xform2;

// One element of a view's draw list: it stands for an object and forwards the view's
// painting requests to it. The views sort items by depth; the keys are theirs to set.
class DrawItem {
 public:
  explicit DrawItem(CQWObject* object) : object_(object) {}
  virtual ~DrawItem() = default;
  DrawItem(const DrawItem&) = delete;
  DrawItem& operator=(const DrawItem&) = delete;

  CQWObject* Object() const { return object_; }
  // The depth and flags of a camera's painter's order, seen from the eye: the distance to the
  // object's surface; a one-sided plane is drawn first when the eye is on its side and last
  // when it is behind it.
  virtual void SetCameraKey(const Vec3& eye);
  virtual void DrawInCamera(DrawContext* dc, const CameraCall& call);
  virtual void DrawInPlane(DrawContext* dc, const Xform2* mapping, int flag);

  float depth = 0.0f;
  bool drawFirst = false;
  bool drawLast = false;

 private:
  CQWObject* object_;
};

// A draw list owns its items; objects add and remove their own.
using DrawList = std::vector<std::unique_ptr<DrawItem>>;

}  // namespace qw
