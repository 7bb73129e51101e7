/*
 * Resolves a view index into the axis, camera, centre and zoom that a painter asks for. Cameras,
 * zoom and the reference object are looked up in the document at each call, while the display
 * settings are copied once by InitFromDocument. The axis is stored too, so UpdateAxis must run
 * again after the index or the camera's plane settings change.
 */
#include "view/qwell_view.h"

#include <algorithm>

#include "doc/camera.h"
#include "doc/qwell_doc.h"

namespace qw {

void CQwellView::InitFromDocument(const CQwellDoc& doc) {
  editEnabled = doc.viewEditEnabled;
  sqrtSizes = doc.viewSqrtSizes;
  sizeScale = doc.viewSizeScale;
  sizeScale2 = doc.viewSizeScale2;
  arrowLimitBase = doc.viewArrowLimitBase;
  arrowCompression = doc.viewArrowCompression;
  showOrbits = doc.viewShowOrbits;
  eraseMoving = doc.viewEraseMoving;
  showLabels = doc.showObjectLabels;
  ownBackground_ = doc.colours[3];
  backgroundColour = style.Background(ownBackground_);
  viewIndex = doc.savedViewIndex;
  document = &doc;
  // Comes last because a camera view finds its axis through both viewIndex and document.
  UpdateAxis();
}

void CQwellView::UpdateAxis() {
  switch (viewIndex) {
    case 0: axis = 2; break;
    case 1: axis = 0; break;
    case 2: axis = 1; break;
    default: {
      const CCamera* camera = Camera();
      axis = camera && camera->planeView ? std::clamp(camera->planeAxis, 0, 2) : 2;
      break;
    }
  }
}

CCamera* CQwellView::Camera() const {
  if (viewIndex < 3 || !document || document->cameras.empty()) return nullptr;
  // With two cameras, index 4 gives k = 1, the second; index 5 gives k = 2, past the end, and
  // falls back to the first.
  const std::size_t k = std::size_t(viewIndex - 3);
  return (k < document->cameras.size() ? document->cameras[k] : document->cameras.front()).get();
}

bool CQwellView::IsPlaneView() const {
  if (viewIndex < 3) return true;
  const CCamera* camera = Camera();
  // Without cameras there is nothing to look through: the front view stands in.
  return !camera || camera->planeView != 0;
}

int CQwellView::PlaneListIndex() const {
  switch (axis) {
    case 0: return 1;
    case 1: return 2;
    default: return 0;
  }
}

bool CQwellView::LooksBackwards() const {
  const CCamera* camera = Camera();
  return camera && camera->forward == 0;
}

// Axis 2 gives true and turns false looking backwards; axes 0 and 1 do the opposite.
bool CQwellView::PlaneKeySign() const { return (axis == 2) != LooksBackwards(); }

CQWObject* CQwellView::CentreTarget() const {
  if (viewIndex < 3) return document ? document->referenceObject : nullptr;
  CCamera* camera = Camera();
  return camera ? camera->GetLookAtTarget() : nullptr;
}

void CQwellView::SetStyle(const PictureStyle& s) {
  // Saved only while no projector style is in force; otherwise switching between two projector
  // styles would store the projector's background as the view's own.
  if (!style.projector) ownBackground_ = backgroundColour;
  style = s;
  backgroundColour = s.Background(ownBackground_);
}

float CQwellView::ZoomFactor() const {
  const CCamera* camera = Camera();
  if (camera) return camera->zoom * viewZoom;
  return (document ? document->planeViewZoom : 1.0f) * viewZoom;
}

}  // namespace qw
