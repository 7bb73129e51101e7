#pragma once

#include "core/view_parameters.h"

namespace qw {

class CCamera;
class CQWObject;
class CQwellDoc;

// A view of a document's world: which plane or camera it shows and its display settings.
// The parameters objects read while they are painted are its base; the painters hand them on.
class CQwellView : public ViewParameters {
 public:
  // Takes the document's view defaults, as a new view does, and remembers the document.
  void InitFromDocument(const CQwellDoc& doc);
  // Derives the axis from the view index: front 2 (z), side 0 (x), top 1 (y); a camera's plane
  // axis when it shows a plane view, else 2.
  void UpdateAxis();
  // The camera of a view index of 3 or more (past the end of the list: the first camera); null
  // for the three plane views and for a document without cameras.
  CCamera* Camera() const;
  // Plane views are the three fixed ones and cameras set to show one.
  bool IsPlaneView() const;
  // The draw list (0 front, 1 side, 2 top) of a plane view along the view's axis.
  int PlaneListIndex() const;
  // The sign of a plane view's painter's order key: the front view counts along +z, the others
  // along the negative axis; a camera looking backwards turns it round.
  bool PlaneKeySign() const;
  // The view's camera looks backwards.
  bool LooksBackwards() const;
  // What a plane view centres on: the reference object of the three plane views, the target
  // of a camera; may be none.
  CQWObject* CentreTarget() const;
  // The plane-view zoom (or the camera's) times this view's own.
  float ZoomFactor() const;
  // Draws in the program's style: a projector's background replaces the view's own, which
  // comes back when the projector is left.
  void SetStyle(const PictureStyle& s);

  int viewIndex = 0;
  int editEnabled = 1;
  int fitHeight = 0;
  int referenceExtent = 0;
  float viewZoom = 1.0f;
  int eraseMoving = 1;
  // The document shown; set by InitFromDocument.
  const CQwellDoc* document = nullptr;

 private:
  // The background the view had before a projector's replaced it.
  COLORREF ownBackground_ = 0xFFFFFF;
};

}  // namespace qw
