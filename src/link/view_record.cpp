/*
 * Copies the parts of a control record that concern a view into that view, and carries out single
 * view commands given as a type and a value. ViewControl handles the types that change the view
 * itself first, so they work without a camera; the remaining types need one and are refused
 * otherwise. Its result tells the caller whether the view or the camera changed.
 */
#include "link/view_record.h"

#include <cmath>

#include "doc/camera.h"
#include "doc/setting_table.h"
#include "link/control_record.h"
#include "view/qwell_view.h"

namespace qw {

void ApplyViewOptions(CQwellView& view, const ControlRecord& r) {
  if (!r.bReadArrowLog) return;
  view.sqrtSizes = r.bLogRadius;
  view.sizeScale = r.propRadius;
  view.sizeScale2 = r.propRadius2;
  view.arrowLimitBase = r.ArrowMax;
  view.arrowCompression = r.LogScale;
  view.showOrbits = r.bDrawOrbits;
  view.eraseMoving = r.bRedraw;
  view.planetSwitches[0] = r.bShowPlanetDetail;
  view.planetSwitches[1] = r.bShowPlanetAxis;
  view.planetSwitches[2] = r.bShowPlanetShadow;
  view.planetSwitches[3] = r.bShowPlanetLatLong;
  view.showLabels = r.bDrawLabels;
}

void ApplyGeometry(CQwellView& view, const ControlRecord& r) {
  view.fitHeight = r.bWindowHeight;
  view.referenceExtent = r.nWindowWidth;
}

void ApplyBackground(CQwellView& view, const ControlRecord& r) {
  if (r.bUseBGColour) view.backgroundColour = r.colour;
}

ViewControlResult ViewControl(CQwellView& view, int type, float value) {
  switch (type) {
    case 0:
      // The mouse maps through the zoom: it must stay one a point can be mapped back through.
      if (!InRange(FieldRange::kPositive, value)) return ViewControlResult::Refused;
      view.viewZoom = value;
      return ViewControlResult::ViewChanged;
    case 3: view.sizeScale = value; return ViewControlResult::ViewChanged;
    case 4: view.sizeScale2 = value; return ViewControlResult::ViewChanged;
    case 5: view.vectorScale = value; return ViewControlResult::ViewChanged;
    default: break;
  }
  constexpr float kPi = 3.1415927f;
  CCamera* camera = view.viewIndex >= 3 ? view.Camera() : nullptr;
  if (!camera) return ViewControlResult::Refused;
  // The middle of the slider is angle zero: 0 gives minus pi, 0.5 gives 0 and 1 gives pi. The
  // finite test on this angle serves type 2 as well, whose angle is half as large.
  const float azimuth = (value - 0.5f) * 2.0f * kPi;
  // A value far beyond the slider's 0 to 1 turns the camera by no finite angle.
  if ((type == 1 || type == 2) && !std::isfinite(azimuth)) return ViewControlResult::Refused;
  switch (type) {
    case 1: camera->orbitAzimuth = azimuth; break;
    // Elevation covers half the range of azimuth, from minus pi/2 at 0 to pi/2 at 1.
    case 2: camera->orbitElevation = (value - 0.5f) * kPi; break;
    case 20:
    case 21:
    case 22:
      // Types 20, 21 and 22 become axes 0, 1 and 2; the value is not used.
      camera->planeAxis = type - 20;
      camera->planeView = 1;
      view.UpdateAxis();
      break;
    default: return ViewControlResult::Refused;
  }
  return ViewControlResult::CameraChanged;
}

}  // namespace qw
