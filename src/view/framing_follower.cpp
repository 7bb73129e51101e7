/*
 * Decides when a view is framed anew and when it is left alone. Update compares the settings that
 * place the picture with the snapshot kept from the last framing: a difference means something
 * else changed them, and following ends until Fit turns it on again. Otherwise a new size, another
 * view index or a new build count leads to Frame, which calls FrameView and takes the next
 * snapshot.
 */
#include "view/framing_follower.h"

#include <algorithm>
#include <cmath>

#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "view/framing.h"
#include "view/qwell_view.h"

namespace qw {

FramingFollower::FramingFollower(const CQwellDoc& doc) : follows_(doc.framesNewViews != 0), builds_(doc.builds) {}

// The tolerance is relative to the larger magnitude: 2.0 and 2.00001 match, since 0.00001 is below
// 0.00002, while 2.0 and 2.1 do not. Two zeros match.
bool FramingFollower::Placement::SameAs(const Placement& other) const {
  if (references != other.references) return false;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const float a = numbers[i], b = other.numbers[i];
    if (std::fabs(a - b) > 1e-5f * std::max(std::fabs(a), std::fabs(b))) return false;
  }
  return true;
}

// With a camera 21 of the 22 numbers are filled, without one 11, and the rest stay zero. The array
// must have room for every setting put here.
FramingFollower::Placement FramingFollower::PlacementOf(const CQwellDoc& doc, const CQwellView& view) {
  Placement p;
  std::size_t n = 0;
  const auto put = [&p, &n](float v) { p.numbers[n++] = v; };
  const auto putVector = [&put](const Vec3& v) { put(v.x), put(v.y), put(v.z); };
  put(view.viewZoom);
  const CCamera* camera = view.Camera();
  if (!camera) {
    const Xform2& base = doc.planeTransforms[std::size_t(std::clamp(view.axis, 0, 2))];
    for (float v : {base.a, base.b, base.c, base.d, base.tx, base.ty, doc.planeViewZoom}) put(v);
    putVector(doc.viewOrigin);
    p.references = {doc.referenceObject, nullptr, nullptr};
    return p;
  }
  for (float v : {camera->zoom, camera->focusDistance, camera->objectOffset, camera->orbitRadius, camera->orbitAzimuth,
                  camera->orbitElevation}) {
    put(v);
  }
  for (int v : {camera->lookFromMode, camera->lookAtMode, camera->planeView, camera->planeAxis, camera->forward}) {
    put(float(v));
  }
  // What moves with the world (an eye on a body, a direction towards one) is no setting.
  putVector(camera->HasEyeOfItsOwn() ? camera->lookFrom : Vec3{});
  putVector(camera->lookAtMode == LookAlongDirection ? camera->direction : Vec3{});
  putVector(camera->lookAtMode == LookAtPoint ? camera->lookAtPoint : Vec3{});
  p.references = {camera->lookFromObject, camera->lookAtObject, camera->lookFromCamera};
  return p;
}

bool FramingFollower::Frame(CQwellDoc& doc, CQwellView& view, Size size) {
  const CCamera* camera = view.Camera();
  const FramingSubject subject = wholeWorld_ || !camera ? FramingSubject::kWorld : camera->framing;
  const bool framed = FrameView(doc, view, size.cx, size.cy, subject);
  size_ = size;
  viewIndex_ = view.viewIndex;
  builds_ = doc.builds;
  // Taken after FrameView, so that the follower's own changes do not pass for the user's, and
  // taken even when nothing was framed.
  placed_ = PlacementOf(doc, view);
  return framed;
}

bool FramingFollower::Update(CQwellDoc& doc, CQwellView& view, Size size) {
  if (!follows_ || size.cx <= 0 || size.cy <= 0) return false;
  const bool rebuilt = doc.builds != builds_;
  // After a rebuild or a switch of view the snapshot describes another picture, so it is not
  // compared.
  if (placed_ && !rebuilt && view.viewIndex == viewIndex_) {
    if (!PlacementOf(doc, view).SameAs(*placed_)) {
      // Someone else moved the picture: from now on it is theirs.
      follows_ = false;
      return false;
    }
    if (size == size_) return false;
  }
  return Frame(doc, view, size);
}

bool FramingFollower::Fit(CQwellDoc& doc, CQwellView& view, Size size) {
  if (size.cx <= 0 || size.cy <= 0) return false;
  follows_ = true;
  wholeWorld_ = true;
  return Frame(doc, view, size);
}

}  // namespace qw
