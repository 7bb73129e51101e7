// Steering a simulation view with the mouse: the wheel zooms a plane view about the pointer
// and takes a camera nearer or farther; a middle drag (or a left one with Space held) pans; in
// a camera view a left drag orbits what the camera looks at and a Shift drag pans. All of it
// goes through what the document saves, the plane views' zoom and origin and the cameras' own
// fields, each gesture one step of Undo. And the click that places what Insert just added.
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "app/main_frame.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "core/plane_axis.h"
#include "doc/camera.h"
#include "doc/edit_history.h"
#include "doc/qwell_doc.h"
#include "view/camera_gestures.h"
#include "view/insert_placement.h"
#include "view/plane_navigation.h"

namespace qw {

namespace {

// A notch of the wheel magnifies a plane view by a quarter, or takes a camera a fifth of the
// way to what it looks at.
constexpr double kWheelZoom = 1.25;
constexpr double kWheelDolly = 0.8;
// An orbit turns the camera by this much per pixel dragged: half a turn across 314 pixels.
constexpr float kOrbitPerPixel = 0.01f;
constexpr double kWheelNotch = 120.0;

}  // namespace

void SimulationView::wheelEvent(QWheelEvent* event) {
  CQwellDoc& doc = document_->Doc();
  const double notches = event->angleDelta().y() / kWheelNotch;
  if (notches == 0.0 || gesture_ != Gesture::None || !doc.world || doc.reloading || doc.isPlaceholder) {
    ShellView::wheelEvent(event);
    return;
  }
  event->accept();
  const QPointF at = event->position();
  CCamera* camera = model_.IsPlaneView() ? nullptr : model_.Camera();
  const std::optional<Vec3> target = camera ? CameraGestures::Target(*camera, doc) : std::nullopt;
  doc.edits->Begin();
  const bool changed = camera ? target && CameraGestures::Dolly(*camera, *target, float(std::pow(kWheelDolly, notches)))
                              : PlaneNavigation::Zoom(doc, model_, width(), height(), float(at.x()), float(at.y()),
                                                      float(std::pow(kWheelZoom, notches)));
  // A turn of the wheel, notch after notch, is one step.
  doc.edits->CommitJoined(this);
  if (!changed) return;
  doc.UpdateAllViews(Hint::Everything);
  AnnounceSteered();
}

bool SimulationView::BeginSteering(QMouseEvent* event) {
  CQwellDoc& doc = document_->Doc();
  if (!doc.world || doc.reloading || doc.isPlaceholder) return false;
  const Qt::MouseButton button = event->button();
  const bool plane = model_.IsPlaneView();
  Gesture gesture = Gesture::None;
  if (button == Qt::MiddleButton || (button == Qt::LeftButton && spaceHeld_)) {
    gesture = Gesture::Pan;
  } else if (!plane && button == Qt::LeftButton && !mouseController_) {
    gesture = event->modifiers() & Qt::ShiftModifier ? Gesture::Pan : Gesture::Orbit;
  }
  if (gesture == Gesture::None) return false;
  if (spaceHeld_) spaceUsed_ = true;
  if ((plane && !PlaneNavigation::CanPan(model_)) || (!plane && !model_.Camera())) return true;
  // An orbit swings about what the camera looks at as the drag begins.
  if (gesture == Gesture::Orbit) {
    pivot_ = CameraGestures::Target(*model_.Camera(), doc);
    if (!pivot_) return true;
  }
  setFocus(Qt::MouseFocusReason);
  gesture_ = gesture;
  gestureButton_ = button;
  steerPixel_ = event->position().toPoint();
  steerStart_ = CapturePose();
  doc.edits->Begin();
  ShowCursor(event->modifiers(), steerPixel_);
  return true;
}

void SimulationView::Steer(QPoint pixel) {
  const QPoint by = pixel - steerPixel_;
  steerPixel_ = pixel;
  if (by.isNull()) return;
  CQwellDoc& doc = document_->Doc();
  CCamera* camera = model_.IsPlaneView() ? nullptr : model_.Camera();
  bool changed = false;
  if (gesture_ == Gesture::Orbit && camera) {
    // The world turns with the pointer: the eye goes the other way.
    changed = CameraGestures::Orbit(*camera, *pivot_, -kOrbitPerPixel * float(by.x()), kOrbitPerPixel * float(by.y()));
  } else if (camera) {
    const float length = CameraGestures::PixelAtTarget(*camera, doc, model_, width(), height());
    changed = CameraGestures::Pan(*camera, -length * float(by.x()), length * float(by.y()));
  } else {
    changed = PlaneNavigation::Pan(doc, model_, width(), height(), float(by.x()), float(by.y()));
  }
  if (changed) doc.UpdateAllViews(Hint::Everything);
}

void SimulationView::EndSteering(bool cancelled) {
  CQwellDoc& doc = document_->Doc();
  if (cancelled) {
    RestorePose(steerStart_);
    doc.edits->Abandon();
    doc.UpdateAllViews(Hint::Everything);
  } else {
    doc.edits->Commit();
  }
  AnnounceSteered();
}

SimulationView::Pose SimulationView::CapturePose() const {
  const CQwellDoc& doc = document_->Doc();
  Pose pose;
  pose.planeViewZoom = doc.planeViewZoom;
  pose.viewOrigin = doc.viewOrigin;
  if (const CCamera* camera = model_.Camera()) {
    pose.hasCamera = true;
    pose.lookFrom = camera->lookFrom;
    pose.lookAtPoint = camera->lookAtPoint;
    pose.direction = camera->direction;
    pose.zoom = camera->zoom;
    pose.objectOffset = camera->objectOffset;
    pose.orbitRadius = camera->orbitRadius;
    pose.orbitAzimuth = camera->orbitAzimuth;
    pose.orbitElevation = camera->orbitElevation;
  }
  return pose;
}

void SimulationView::RestorePose(const Pose& pose) {
  CQwellDoc& doc = document_->Doc();
  doc.planeViewZoom = pose.planeViewZoom;
  doc.viewOrigin = pose.viewOrigin;
  CCamera* camera = model_.Camera();
  if (!camera || !pose.hasCamera) return;
  camera->lookFrom = pose.lookFrom;
  camera->lookAtPoint = pose.lookAtPoint;
  camera->direction = pose.direction;
  camera->zoom = pose.zoom;
  camera->objectOffset = pose.objectOffset;
  camera->orbitRadius = pose.orbitRadius;
  camera->orbitAzimuth = pose.orbitAzimuth;
  camera->orbitElevation = pose.orbitElevation;
}

void SimulationView::HoldSpace(bool held) {
  spaceHeld_ = held;
  if (held) spaceUsed_ = false;
  ShowCursor(Qt::NoModifier, pointer_);
  ShowMouseHint();
}

void SimulationView::focusOutEvent(QFocusEvent* event) {
  // Its release goes elsewhere now.
  spaceHeld_ = false;
  ShellView::focusOutEvent(event);
}

InsertPlace SimulationView::InsertPlaceHere() const {
  return InsertPlacement::CentreOf(document_->Doc(), model_, width(), height());
}

void SimulationView::AwaitPlacing(CQWObject* inserted, const char* title) {
  if (!model_.IsPlaneView()) return;
  placing_ = inserted;
  placingTitle_ = QString::fromUtf8(title).remove(QLatin1Char('&')).toLower();
  setFocus();
  ShowCursor(Qt::NoModifier, pointer_);
  ShowMouseHint();
}

void SimulationView::PlaceAt(QPoint pixel) {
  CQwellDoc& doc = document_->Doc();
  // The click names the place across the view; the depth is the insertion's own.
  const Vec2 at = ProjectToPlane(
      InsertPlacement::PointAt(doc, model_, width(), height(), float(pixel.x()), float(pixel.y())), model_.axis, true);
  Vec3 p = placing_->Position();
  SetInPlane(p, at.u, at.v, model_.axis);
  PlaceInserted(doc, std::exchange(placing_, nullptr), p);
  doc.UpdateAllViews(Hint::Everything);
  if (doc.host) doc.host->RefreshFrame(&doc, true);
  ShowMouseHint();
}

void SimulationView::StopPlacing() {
  placing_ = nullptr;
  ShowCursor(Qt::NoModifier, pointer_);
  ShowMouseHint();
}

void SimulationView::AnnounceSteered() {
  if (auto* frame = qobject_cast<MainFrame*>(window())) emit frame->viewSteered(this);
}

}  // namespace qw
