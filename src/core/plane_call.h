#pragma once

#include "core/view_parameters.h"
#include "core/xform2.h"

namespace qw {

// What a plane view hands to object drawing: the mapping from the view's plane to the window,
// and the view's parameters (its axis among them).
struct PlaneCall {
  Xform2 mapping;
  const ViewParameters* view = &ViewParameters::Defaults();
  // The view shows a camera that looks backwards: the plane is seen from behind, mirrored,
  // and what faces away from an ordinary plane view faces this one.
  bool fromBehind = false;
  // The selection is being dragged and is drawn apart, at its would-be place: compounds leave
  // their selected members out.
  bool skipsSelected = false;

  const ViewParameters& View() const { return *view; }
  int Axis() const { return view->axis; }
};

}  // namespace qw
