#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <memory>
#include <optional>

#include "app/shell_document.h"
#include "app/view_printing.h"
#include "core/object_death_listener.h"
#include "core/remote_target.h"
#include "core/vec3.h"
#include "core/xform2.h"
#include "doc/document_view.h"
#include "doc/insert_objects.h"
#include "platform/device_types.h"
#include "view/framing_follower.h"
#include "view/qwell_view.h"

class QRubberBand;

namespace qw {

class SimulationDocument;
class WorldHost;

// The widget of a simulation view: it keeps the picture in an image, repaints it through the
// plane-view painter when the document says something changed, and shows it.
class SimulationView final : public ShellView, public DocumentView, public PrintableView, private ObjectDeathListener {
  Q_OBJECT

 public:
  explicit SimulationView(std::shared_ptr<SimulationDocument> document);
  ~SimulationView() override;

  bool UpdateCommand(int id, CommandState& state) override;
  void RunCommand(int id) override;
  int ViewIndex() const override { return model_.viewIndex; }
  void SetViewIndex(int index) override;
  void SetPictureStyle(const PictureStyle& style) override;
  void OnUpdate(int hint, CQWObject* hintObject) override;
  void OnCameraDeleted(int deleted) override;
  void TakeMouseControl() override;

  const QImage& Picture() const { return picture_; }
  // The object that took the mouse over ("Take mouse control"); null while the view has it.
  // The view shows the world of this host.
  bool Shows(const WorldHost& host) const;
  QWRemoteTarget* MouseController() const { return mouseController_; }
  const CQwellView& Model() const { return model_; }
  CQwellView& Model() { return model_; }
  // Paints the picture now, at the widget's size.
  void Repaint();
  // Frames everything in the world ("Fit World"); the view keeps it framed as it is resized
  // until the user zooms or pans.
  void FitWorld();
  // The document was played or paused: the selection frame and what the mouse does change.
  void OnPlayStateChanged();
  // The picture, painted first when the document changed it or the size is new.
  const QImage& CurrentPicture();

  // A step down and to the right on the screen, in the world: how far each pasted copy lands
  // from the one before.
  Vec3 PasteStep() const;

  // Where Insert puts what it adds: the middle of the view.
  InsertPlace InsertPlaceHere() const;
  // In a plane view, the next click puts what Insert just added where it falls, within the
  // insertion's step of Undo; Escape leaves it where it is. title names it in the status bar.
  void AwaitPlacing(CQWObject* inserted, const char* title);
  bool AwaitsPlacing() const { return placing_ != nullptr; }

  // ShellView: Space held down lets a drag pan a plane view.
  void HoldSpace(bool held) override;
  bool SpaceWasUsed() const override { return spaceUsed_; }

  QSize PictureSize() const override { return size(); }
  void PaintPrinted(QPaintDevice& page, const QTransform& toPage, double hairline) override;
  QImage ExportedPicture() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The clock follows the view that takes the focus, as well as the active window.
  void focusInEvent(QFocusEvent* event) override;
  // The mouse and the keys that edit (src/app/simulation_view_mouse.cpp).
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // On an object: its properties; elsewhere the second press of a double-click.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // The wheel zooms a plane view about the pointer and takes a camera nearer or farther
  // (src/app/simulation_view_steering.cpp).
  void wheelEvent(QWheelEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // The view has no menu of its own; a right click, the cue's above all, opens none behind it.
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // "Look from" and "Look at" (src/app/simulation_view_camera.cpp).
  bool UpdateCameraCommand(int id, CommandState& state);
  void RunCameraCommand(int id);

  void OnObjectDying(CQWObject* obj) override;
  // The view framed itself anew: the others of its document draw again, and so does it.
  void ReframedOthers();
  // Attaches the world's mouse controller, or lets go of the one attached.
  void ToggleMouseControl();
  // Hands a mouse or key event to the mouse controller first; false when it consumed the event.
  bool PassToController(QEvent* event);

  // What a press started, until its button comes up. Pan and Orbit steer the view.
  enum class Gesture { None, Click, Move, Grab, Band, Velocity, Frame, Pan, Orbit };
  bool MouseEdits() const;
  // The velocity handles work in the view's logical units, about two to a pixel: the plane's
  // mapping to them, with the arrow limit set for it, and a pixel in them.
  Xform2 LogicalMapping();
  Point LogicalPoint(QPoint pixel) const;
  float VelocityScale() const;
  // The velocity handle a press at pixel would take (PressedVelocityHandle).
  CQWObject* VelocityHandleAt(QPoint pixel);
  // The rotate-and-resize frame around the selection, in pixels; none while it is not shown.
  std::optional<QRectF> SelectionFrameRect() const;
  // Moves and resizes the selection as the frame went from frameStart_ to frameNow_.
  void ApplyFrame();
  Vec2 PlanePoint(QPoint pixel) const;
  // Click and Shift-click at the press: select alone, add or take away one.
  void ClickAtPress();
  // Ends the gesture; cancelled, nothing it moved stays moved.
  void EndGesture(bool cancelled);
  void Nudge(int du, int dv);

  // Steering the view (src/app/simulation_view_steering.cpp): a middle drag, or a left one
  // with Space held, pans; in a camera view a left drag orbits and a Shift one pans. True
  // when the press began such a drag.
  bool BeginSteering(QMouseEvent* event);
  void Steer(QPoint pixel);
  // Ends the drag as one step of Undo; cancelled, the view goes back to where it was.
  void EndSteering(bool cancelled);
  // The zoom, origin and camera fields a drag changes, to put back when it is cancelled.
  struct Pose {
    float planeViewZoom = 0.0f;
    Vec3 viewOrigin;
    bool hasCamera = false;
    Vec3 lookFrom, lookAtPoint, direction;
    float zoom = 0.0f, objectOffset = 0.0f, orbitRadius = 0.0f, orbitAzimuth = 0.0f, orbitElevation = 0.0f;
  };
  Pose CapturePose() const;
  void RestorePose(const Pose& pose);
  // The click that places an insertion.
  void PlaceAt(QPoint pixel);
  void StopPlacing();
  // The frame's pages show the view's new zoom, pan or camera.
  void AnnounceSteered();
  void ShowCursor(Qt::KeyboardModifiers modifiers, QPoint pixel);
  // What the mouse does at the pointer now, in words for the status bar; empty: nothing.
  QString MouseHint();
  // Shows the hint, followed by the document's status line, in the status bar while the pointer
  // is over the view or the view holds the mouse; a change of either is shown at once.
  void ShowMouseHint();

  std::shared_ptr<SimulationDocument> document_;
  Gesture gesture_ = Gesture::None;
  Qt::MouseButton gestureButton_ = Qt::NoButton;
  QPoint pressPixel_;
  // Where the pointer was last seen over the view.
  QPoint pointer_;
  // The status bar's text for the mouse as last shown, while it shows.
  QString shownHint_;
  bool hintShown_ = false;
  bool pressShift_ = false;
  QRubberBand* band_ = nullptr;
  QWRemoteTarget* mouseController_ = nullptr;
  // The body whose velocity arrow is being dragged, and its velocity at the press.
  CQWObject* velocityObject_ = nullptr;
  Vec3 pressVelocity_;
  // The part of the frame being dragged, and the frame at the press and now.
  int framePart_ = -1;
  QRectF frameStart_, frameNow_;
  CQwellView model_;
  // A view of a new document keeps itself framed on the world until the user zooms or pans.
  FramingFollower framing_;
  QImage picture_;
  bool stale_ = true;
  // Where the last steering move was, and what an orbit swings about.
  QPoint steerPixel_;
  std::optional<Vec3> pivot_;
  Pose steerStart_;
  CQWObject* placing_ = nullptr;
  QString placingTitle_;
  bool spaceHeld_ = false;
  bool spaceUsed_ = false;
  // The next repaint starts from the background; ticks with "Leave tracks" paint over the old picture.
  bool erasePending_ = true;
  // "Leave tracks" keeps the bodies' paths in a layer of their own, under arrows and labels drawn
  // afresh each time; unless the arrows are to leave tracks too.
  bool arrowTracks_ = false;
  QImage trails_;
  bool PathsOnlyLeaveTracks() const { return !model_.eraseMoving && !arrowTracks_; }
};

}  // namespace qw
