// The mouse in a simulation view: picking and selecting, the rubber band, moving and copying
// the selection while the simulation stands still, and grabbing bodies while it runs; and the
// keys that go with them.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QStatusTipEvent>
#include <cmath>

#include "app/main_frame.h"
#include "app/qt_text.h"
#include "app/selection_frame.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "compound/compound_object.h"
#include "compound/selection_set.h"
#include "core/box3.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "core/simple_sphere.h"
#include "doc/document_mouse.h"
#include "doc/edit_history.h"
#include "doc/qwell_doc.h"
#include "view/plane_view_painter.h"

namespace qw {

namespace {

// The flags the mouse controller reads: 1 left button, 2 right, 4 Shift, 8 Ctrl, 16 middle.
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys) {
  // The buttons are those still held, so on a release the bit of the released button is already
  // clear. A left drag with Ctrl held gives 1 | 8 = 9.
  return (buttons & Qt::LeftButton ? 1u : 0u) | (buttons & Qt::RightButton ? 2u : 0u) |
         (keys & Qt::ShiftModifier ? 4u : 0u) | (keys & Qt::ControlModifier ? 8u : 0u) |
         (buttons & Qt::MiddleButton ? 16u : 0u);
}

// A pasted copy's step across the view: clear of what it was copied from, as in other programs.
constexpr int kPastePixels = 16;

// Used both to claim the arrows from the window's shortcuts and to turn them into nudges, so the
// two places agree on which keys count.
bool IsArrow(int key) {
  return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

// Gives the mouse up if this view holds a controller, otherwise asks the world for one. A world
// that offers none leaves the pointer null, and just the refresh happens.
void SimulationView::ToggleMouseControl() {
  CQwellDoc& doc = document_->Doc();
  if (mouseController_) {
    // The member is cleared before the call, so whatever SetTouched(0) sets off already finds this
    // view without a controller.
    std::exchange(mouseController_, nullptr)->SetTouched(0);
  } else if (doc.world) {
    mouseController_ = doc.world->GetMouseController();
    if (mouseController_) mouseController_->SetTouched(1);
  }
  OnUpdate(Hint::Everything, nullptr);
}

// Calling this while control is already held does not toggle it off. The focus is taken in any
// case, since the controller gets its keys through this view's key events.
void SimulationView::TakeMouseControl() {
  if (!mouseController_) ToggleMouseControl();
  setFocus();
}

// The view keeps plain pointers to world objects, so each must be cleared when its object dies. A
// velocity gesture stays open after that: its moves then do nothing and its release commits.
void SimulationView::OnObjectDying(CQWObject* obj) {
  // The controller is held by its remote interface, so it must be turned back into its object
  // before the two can be compared.
  if (mouseController_ && CQWObject::FromRemote(mouseController_) == obj) mouseController_ = nullptr;
  if (velocityObject_ == obj) velocityObject_ = nullptr;
  if (placing_ == obj) placing_ = nullptr;
}

// Returns true when the view should handle the event itself, which includes having no controller.
// On false the controller has used the event up, and the handlers here return at once.
bool SimulationView::PassToController(QEvent* event) {
  if (!mouseController_) return true;
  QWRemoteTarget& c = *mouseController_;
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The repeat argument is 1 for a fresh key press and 2 for one that comes from holding the key
    // down.
    const unsigned code = unsigned(key->key()), repeat = key->isAutoRepeat() ? 2u : 1u;
    return event->type() == QEvent::KeyPress ? c.OnKeyDown(code, repeat, key->nativeScanCode())
                                             : c.OnKeyUp(code, repeat, key->nativeScanCode());
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint p = mouse->position().toPoint();
  const unsigned flags = MouseFlags(mouse->buttons(), mouse->modifiers());
  const bool right = mouse->button() == Qt::RightButton;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      return right ? c.OnRButtonDown(flags, p.x(), p.y()) : c.OnLButtonDown(flags, p.x(), p.y());
    case QEvent::MouseButtonRelease:
      return right ? c.OnRButtonUp(flags, p.x(), p.y()) : c.OnLButtonUp(flags, p.x(), p.y());
    case QEvent::MouseMove: return c.OnMouseMove(flags, p.x(), p.y());
    // Other event types, a double click for example, are not forwarded and stay with the view.
    default: return true;
  }
}

// The gate for editing with the mouse or the arrows. It also vouches for doc.world, which
// ApplyFrame and Nudge use without a test of their own.
bool SimulationView::MouseEdits() const {
  const CQwellDoc& doc = document_->Doc();
  return model_.IsPlaneView() && model_.editEnabled && doc.world && !doc.isPlaceholder && !doc.reloading;
}

Xform2 SimulationView::LogicalMapping() {
  return PlaneViewPainter::PlaneMapping(document_->Doc(), model_, width(), height());
}

// Takes a pixel back to logical units by inverting the mapping. The result is rounded to the
// nearest integer, so 2.6 becomes 3 and -2.6 becomes -3, where a plain cast would cut both towards
// zero.
Point SimulationView::LogicalPoint(QPoint pixel) const {
  Xform2 toLogical = PlaneViewPainter::LogicalToPixels(width(), height());
  toLogical.Inverse();
  Vec2 p{float(pixel.x()), float(pixel.y())};
  toLogical.Apply(p.u, p.v);
  return {int(std::lround(p.u)), int(std::lround(p.v))};
}

// Finding a velocity handle and dragging it both use this product, so the arrow is measured alike
// in the two.
float SimulationView::VelocityScale() const { return document_->Doc().velocityScale * model_.vectorScale; }

// The hit test gets the same pixel twice, in logical units and in plane coordinates. Null means
// that no handle lies there.
CQWObject* SimulationView::VelocityHandleAt(QPoint pixel) {
  const Xform2 m = LogicalMapping();
  const Point p = LogicalPoint(pixel);
  const Vec2 plane = PlanePoint(pixel);
  return DocumentMouse::PressedVelocityHandle(document_->Doc(), p.x, p.y, m, VelocityScale(), plane.u, plane.v, model_);
}

// Inverts the plane-to-pixel mapping afresh at each call, so a change of zoom, origin or window
// size counts from the next point on.
Vec2 SimulationView::PlanePoint(QPoint pixel) const {
  Xform2 m = PlaneViewPainter::PixelMapping(document_->Doc(), model_, width(), height());
  m.Inverse();
  Vec2 p{float(pixel.x()), float(pixel.y())};
  m.Apply(p.u, p.v);
  return p;
}

// The frame in pixels around the whole selection, or nothing when there is none to show: the
// option is off, the simulation runs, editing is barred, or no selected member has a proper box.
std::optional<QRectF> SimulationView::SelectionFrameRect() const {
  const CQwellDoc& doc = document_->Doc();
  if (!SimulationDocument::RotateResize() || doc.IsPlaying() || !MouseEdits() || doc.selection->MemberCount() == 0) {
    return std::nullopt;
  }
  Box3 box;
  bool any = false;
  for (CQWObject* m : doc.selection->Members()) {
    Box3 b;
    m->GetBoundingBox(&b, false);
    if (b.IsImproper()) continue;
    // The first proper box is copied, not joined, so the result does not depend on what a fresh
    // Box3 holds.
    if (any) {
      box.Union(b);
    } else {
      box = b;
    }
    any = true;
  }
  if (!any) return std::nullopt;
  const Rect2 r = BoxToRect(box, model_.axis);
  const Xform2 m = PlaneViewPainter::PixelMapping(doc, model_, width(), height());
  Vec2 a{r.lowU, r.lowV}, b{r.highU, r.highV};
  m.Apply(a.u, a.v);
  m.Apply(b.u, b.v);
  return SelectionFrame::Around(QRectF(QPointF(a.u, a.v), QPointF(b.u, b.v)));
}

// Turns the dragged frame into one transform of the selection. Until this call the drag has
// changed just the frame's rectangle, not the world.
void SimulationView::ApplyFrame() {
  const QRectF from = frameStart_, to = frameNow_;
  // An unmoved frame leaves no step in the history, and a frame without width or height would make
  // the scale below divide by zero.
  if (from == to || from.width() == 0 || from.height() == 0) return;
  // The pixel change, seen in the plane: the plane to pixels, the change, and back.
  Xform2 change;
  // Scale and shift are chosen so that the old edges land on the new ones. With left 100 and width
  // 50 stretched to width 100, a is 2 and tx is 100 - 200 = -100, so x = 100 stays at 100 and x =
  // 150 goes to 200.
  change.a = float(to.width() / from.width());
  change.d = float(to.height() / from.height());
  change.tx = float(to.left() - from.left() * double(change.a));
  change.ty = float(to.top() - from.top() * double(change.d));
  CQwellDoc& doc = document_->Doc();
  const Xform2 m = PlaneViewPainter::PixelMapping(doc, model_, width(), height());
  Xform2 back = m, pixels, plane;
  back.Inverse();
  m.Then(change, pixels);
  pixels.Then(back, plane);
  doc.edits->Begin();
  doc.world->TransformInPlane(plane, model_.axis);
  doc.edits->Commit();
  doc.UpdateAllViews(Hint::Everything);
}

// The order of the tests matters: a gesture under way outranks what lies below the pointer. The
// pixel is used just in the last branch, where nothing is being dragged.
void SimulationView::ShowCursor(Qt::KeyboardModifiers modifiers, QPoint pixel) {
  CQwellDoc& doc = document_->Doc();
  Qt::CursorShape shape = Qt::ArrowCursor;
  if (!document_->RunsTheClock()) {
    // A click makes this document the one the clock runs.
    shape = Qt::PointingHandCursor;
  } else if (gesture_ == Gesture::Move) {
    shape = doc.mouseDrag.copying ? Qt::DragCopyCursor : Qt::SizeAllCursor;
  } else if (gesture_ == Gesture::Frame) {
    shape = SelectionFrame::CursorFor(framePart_);
  } else if (gesture_ == Gesture::Pan || gesture_ == Gesture::Orbit) {
    shape = Qt::ClosedHandCursor;
  } else if (gesture_ == Gesture::Velocity || placing_) {
    shape = Qt::CrossCursor;
  } else if (spaceHeld_ && model_.IsPlaneView()) {
    shape = Qt::OpenHandCursor;
  } else if (gesture_ == Gesture::None && MouseEdits() && !doc.IsPlaying()) {
    const Vec2 p = PlanePoint(pixel);
    // Frame, velocity handle and object are tried in the same order as in mousePressEvent, so the
    // cursor foretells what a press would do. Change the two together.
    const std::optional<QRectF> frame = SelectionFrameRect();
    const int part = frame ? SelectionFrame::PartAt(*frame, pixel) : SelectionFrame::kNone;
    if (part != SelectionFrame::kNone) {
      shape = SelectionFrame::CursorFor(part);
    } else if (VelocityHandleAt(pixel)) {
      shape = Qt::CrossCursor;
    } else if (DocumentMouse::HitObject(doc, p.u, p.v, model_)) {
      shape = modifiers & Qt::ControlModifier ? Qt::DragCopyCursor : Qt::SizeAllCursor;
    }
  }
  // This runs at every idle mouse move, so the cursor is set just when its shape differs.
  if (cursor().shape() != shape) setCursor(shape);
}

// The first case that fits wins, and an empty string means there is nothing to say. The picking
// uses pointer_, so callers that have a new position must store it first.
QString SimulationView::MouseHint() {
  CQwellDoc& doc = document_->Doc();
  if (!doc.world || doc.reloading) return {};
  if (!document_->RunsTheClock()) return QStringLiteral("Click to run this simulation");
  if (placing_) return QStringLiteral("Click where the %1 goes; Esc leaves it here").arg(placingTitle_);
  if (mouseController_) return ToQString(mouseController_->MouseHint(true));
  // Here the controller is offered but not yet taken, so it is asked with false, whereas the one
  // this view holds is asked with true.
  if (const QWRemoteTarget* offered = doc.world->GetMouseController(); offered && doc.IsPlaying()) {
    return ToQString(offered->MouseHint(false));
  }
  if (gesture_ == Gesture::Pan || (spaceHeld_ && model_.IsPlaneView())) return QStringLiteral("Drag to move the view");
  if (gesture_ == Gesture::Orbit) return QStringLiteral("Drag to swing the camera round what it looks at");
  if (!model_.IsPlaneView()) {
    return QStringLiteral(
        "Drag to swing the camera round what it looks at, Shift+drag to move it, wheel: nearer or "
        "farther");
  }
  if (!MouseEdits()) return {};
  const Vec2 p = PlanePoint(pointer_);
  CQWObject* obj = DocumentMouse::HitObject(doc, p.u, p.v, model_, false);
  if (doc.IsPlaying()) {
    if (!obj) return {};
    const CQWSimpleObject* body = obj->AsBody();
    if (!body || !body->free()) return QStringLiteral("Drag to move it; pause to edit it");
    return obj->IsKindOf(CQWSimpleSphere::StaticClass()) ? QStringLiteral("Drag to pull the ball; pause to move it")
                                                         : QStringLiteral("Drag to pull it; pause to move it");
  }
  // The frame is tested before the handle and the object, because a press there would take hold of
  // the frame first.
  if (const std::optional<QRectF> frame = SelectionFrameRect();
      frame && SelectionFrame::PartAt(*frame, pointer_) != SelectionFrame::kNone) {
    return QStringLiteral("Drag the frame to resize, or inside it to move, the selection");
  }
  if (VelocityHandleAt(pointer_)) return QStringLiteral("Drag to change the velocity");
  if (obj) return QStringLiteral("Click to select, drag to move, Ctrl+drag to copy");
  return {};
}

// Sends the hint as a status tip event from this widget. An empty tip withdraws one shown earlier.
void SimulationView::ShowMouseHint() {
  // A drag may carry the pointer outside the view, and the mouse grab keeps the hint up meanwhile.
  const bool pointed = underMouse() || QWidget::mouseGrabber() == this;
  const QString hint = pointed ? MouseHint() : QString();
  const QString status = ToQString(document_->Doc().statusText).trimmed();
  // The tip covers the status line: it carries it along, after the hint, which is what the user
  // needs while the pointer is here.
  const QString tip = hint.isEmpty() ? QString() : status.isEmpty() ? hint : hint + QStringLiteral("    ") + status;
  // Nothing is sent when an empty tip would follow no tip, or when the same tip is already up.
  // Without this test every mouse move would send an event.
  if (tip.isEmpty() ? !hintShown_ : hintShown_ && tip == shownHint_) return;
  hintShown_ = !tip.isEmpty();
  shownHint_ = tip;
  QStatusTipEvent shown(tip);
  QCoreApplication::sendEvent(this, &shown);
}

void SimulationView::OnPlayStateChanged() {
  update();
  ShowMouseHint();
}

void SimulationView::enterEvent(QEnterEvent* event) {
  // A button's prompt may have covered the hint meanwhile.
  hintShown_ = false;
  // The position is stored before the hint is worked out, because MouseHint picks at pointer_.
  pointer_ = event->position().toPoint();
  ShowMouseHint();
  ShellView::enterEvent(event);
}

void SimulationView::leaveEvent(QEvent* event) {
  // Once the pointer is outside and no grab is held, this yields an empty tip and so clears the
  // hint.
  ShowMouseHint();
  ShellView::leaveEvent(event);
}

// Accepting it keeps Qt from passing the request to the parent widget. The right button serves for
// gestures here.
void SimulationView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

// The press is offered in a fixed order: the controller, steering, placing an inserted object,
// taking mouse control, then grabbing in a running world or editing in one that stands still. The
// first taker ends it.
void SimulationView::mousePressEvent(QMouseEvent* event) {
  pointer_ = event->position().toPoint();
  // The result is kept until the hint is refreshed, since the controller may change its hint
  // through the very press it uses up.
  const bool go = PassToController(event);
  ShowMouseHint();
  if (!go) return;
  // BeginSteering can return true without starting a gesture, which still uses the press up. While
  // an object waits to be placed, steering is not tried, so that a click can place it.
  if (gesture_ == Gesture::None && !placing_ && BeginSteering(event)) {
    ShowMouseHint();
    return;
  }
  CQwellDoc& doc = document_->Doc();
  if (placing_ && gesture_ == Gesture::None && event->button() == Qt::LeftButton && MouseEdits()) {
    setFocus(Qt::MouseFocusReason);
    PlaceAt(event->position().toPoint());
    ShowCursor(event->modifiers(), event->position().toPoint());
    return;
  }
  // A world that offers the mouse to one of its objects (the snooker table) takes it at a click
  // while it runs.
  if (!mouseController_ && event->button() == Qt::LeftButton && gesture_ == Gesture::None && doc.world &&
      doc.IsPlaying() && !doc.reloading && doc.world->GetMouseController()) {
    setFocus(Qt::MouseFocusReason);
    ToggleMouseControl();
    ShowMouseHint();
    return;
  }
  // A second button during a gesture changes nothing.
  if (gesture_ != Gesture::None || !MouseEdits()) return;
  const Qt::MouseButton button = event->button();
  if (button != Qt::LeftButton && button != Qt::RightButton) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint pixel = event->position().toPoint();
  const Vec2 p = PlanePoint(pixel);
  // The pixel and Shift are remembered from the press, because a click or a move is judged by
  // where and how it began. The button is kept so that just its own release ends the gesture.
  pressPixel_ = pixel;
  pressShift_ = event->modifiers() & Qt::ShiftModifier;
  gestureButton_ = button;
  if (doc.IsPlaying()) {
    // A press that grabs nothing leaves the gesture at None, so later moves just update the
    // cursor.
    const bool grabbed = DocumentMouse::GrabAt(doc, p.u, p.v, model_, button == Qt::LeftButton, model_.ZoomFactor(),
                                               document_->Seconds());
    if (grabbed) gesture_ = Gesture::Grab;
    return;
  }
  if (const std::optional<QRectF> frame = SelectionFrameRect()) {
    framePart_ = SelectionFrame::PartAt(*frame, pixel);
    if (framePart_ != SelectionFrame::kNone) {
      gesture_ = Gesture::Frame;
      // Both rectangles start equal, so a release without a drag makes ApplyFrame return early.
      frameStart_ = frameNow_ = *frame;
      return;
    }
  }
  if (CQWObject* handle = VelocityHandleAt(pixel)) {
    gesture_ = Gesture::Velocity;
    velocityObject_ = handle;
    // The velocity at the press is the base for each later DragVelocity call, and what a cancelled
    // gesture puts back.
    pressVelocity_ = handle->AsBody()->Velocity();
    // This edit stays open across mouse events. The release commits it, and EndGesture either
    // abandons or commits it, so every way out of the gesture must close it.
    doc.edits->Begin();
    return;
  }
  if (DocumentMouse::HitObject(doc, p.u, p.v, model_)) {
    // A click until the pointer moves.
    gesture_ = Gesture::Click;
    return;
  }
  if (!pressShift_) DocumentMouse::ClearSelection(doc);
  gesture_ = Gesture::Band;
  // The band is made at first need and reused. As a child of the view it is deleted along with it.
  if (!band_) band_ = new QRubberBand(QRubberBand::Rectangle, this);
  band_->setGeometry(QRect(pixel, QSize()));
  band_->show();
}

void SimulationView::mouseDoubleClickEvent(QMouseEvent* event) {
  // On an object the second click opens its properties, instead of taking it out of the
  // selection again; elsewhere it is a press like any other.
  if (event->button() == Qt::LeftButton && !mouseController_ && gesture_ == Gesture::None && MouseEdits()) {
    CQwellDoc& doc = document_->Doc();
    const Vec2 p = PlanePoint(event->position().toPoint());
    if (CQWObject* obj = DocumentMouse::HitObject(doc, p.u, p.v, model_)) {
      // The first click of the pair may have just taken the object out of the selection, so it is
      // selected again before its properties are asked for.
      if (!obj->IsSelected()) DocumentMouse::SelectObject(doc, obj, true);
      if (auto* frame = qobject_cast<MainFrame*>(window())) emit frame->objectPropertiesRequested();
      return;
    }
  }
  ShellView::mouseDoubleClickEvent(event);
}

void SimulationView::mouseMoveEvent(QMouseEvent* event) {
  pointer_ = event->position().toPoint();
  const bool go = PassToController(event);
  ShowMouseHint();
  if (!go) return;
  const QPoint pixel = pointer_;
  if (gesture_ == Gesture::None) {
    ShowCursor(event->modifiers(), pixel);
    return;
  }
  // The release went elsewhere (another window took the pointer): the gesture is lost.
  if (!(event->buttons() & gestureButton_)) {
    EndGesture(true);
    return;
  }
  CQwellDoc& doc = document_->Doc();
  const Vec2 p = PlanePoint(pixel);
  switch (gesture_) {
    case Gesture::Click: {
      // Moves within the pressed pixel keep the gesture a click.
      if (pixel == pressPixel_) return;
      // The drag begins at the pressed point, not the present one, and then falls through to
      // DragTo, so the distance covered before this event is not lost.
      const Vec2 press = PlanePoint(pressPixel_);
      if (!DocumentMouse::BeginDragAt(doc, press.u, press.v, model_, pressShift_)) {
        gesture_ = Gesture::None;
        return;
      }
      gesture_ = Gesture::Move;
      [[fallthrough]];
    }
    case Gesture::Move:
      // Ctrl is read again at each move, so the user can switch between moving and copying halfway
      // through.
      doc.mouseDrag.copying = event->modifiers() & Qt::ControlModifier;
      DocumentMouse::DragTo(doc, p.u, p.v, document_->Seconds());
      ShowCursor(event->modifiers(), pixel);
      return;
    case Gesture::Grab: DocumentMouse::DragTo(doc, p.u, p.v, document_->Seconds()); return;
    case Gesture::Pan:
    case Gesture::Orbit: Steer(pixel); return;
    // Dragging up or to the left puts the second corner before the first. From (50, 50) to (20,
    // 30) the width and height come out negative until normalized() swaps the edges.
    case Gesture::Band: band_->setGeometry(QRect(pressPixel_, pixel).normalized()); return;
    case Gesture::Frame:
      // Each step is worked out from the starting frame and the whole offset since the press, so
      // rounding does not build up from move to move.
      frameNow_ = SelectionFrame::Dragged(frameStart_, framePart_, pixel - pressPixel_);
      update();
      return;
    case Gesture::Velocity:
      if (velocityObject_) {
        // The offset runs from the press to the pointer in logical units and goes with the
        // velocity at the press. Passing just the last step would lose the earlier part of the
        // drag.
        const Point to = LogicalPoint(pixel), from = LogicalPoint(pressPixel_);
        const Xform2 m = LogicalMapping();
        velocityObject_->DragVelocity(to.x - from.x, to.y - from.y, &m, VelocityScale(), model_, pressVelocity_);
        doc.UpdateAllViews(Hint::Everything);
        if (doc.host) doc.host->RefreshFrame(&doc, false);
      }
      return;
    case Gesture::None: return;
  }
}

void SimulationView::mouseReleaseEvent(QMouseEvent* event) {
  pointer_ = event->position().toPoint();
  const bool go = PassToController(event);
  ShowMouseHint();
  if (!go) return;
  // Letting go of a second button does not end the gesture; its own button must be released.
  if (gesture_ == Gesture::None || event->button() != gestureButton_) return;
  CQwellDoc& doc = document_->Doc();
  // The gesture is cleared before it is carried out, so that the handlers and the ShowCursor call
  // at the end see the view as idle.
  const Gesture gesture = std::exchange(gesture_, Gesture::None);
  switch (gesture) {
    case Gesture::Click: ClickAtPress(); break;
    case Gesture::Move:
      doc.mouseDrag.copying = event->modifiers() & Qt::ControlModifier;
      DocumentMouse::EndDrag(doc);
      if (doc.host) doc.host->RefreshFrame(&doc, true);
      break;
    case Gesture::Grab: DocumentMouse::ReleaseHeld(doc, document_->Seconds()); break;
    case Gesture::Pan:
    case Gesture::Orbit: EndSteering(false); break;
    case Gesture::Frame:
      ApplyFrame();
      update();
      break;
    case Gesture::Velocity:
      velocityObject_ = nullptr;
      doc.edits->Commit();
      if (doc.host) doc.host->RefreshFrame(&doc, true);
      break;
    case Gesture::Band: {
      const QRect r = band_->geometry();
      band_->hide();
      // QRect counts both corner pixels, so a band dragged back to its start is 1 by 1 and selects
      // nothing. A band that is thin in just one direction still counts.
      if (r.width() > 1 || r.height() > 1) {
        const Vec2 a = PlanePoint(r.topLeft()), b = PlanePoint(r.bottomRight());
        // The plane's v grows upwards while pixel rows grow downwards, so the band's top left
        // corner can hold the larger v. Sorting both coordinates gives a proper rectangle.
        const Rect2 plane{std::min(a.u, b.u), std::max(a.u, b.u), std::min(a.v, b.v), std::max(a.v, b.v)};
        DocumentMouse::SelectInRect(doc, plane, model_);
      }
      break;
    }
    case Gesture::None: break;
  }
  ShowCursor(event->modifiers(), event->position().toPoint());
  ShowMouseHint();
}

// Uses the place and the Shift state of the press, so letting go of Shift before the button does
// not change the outcome.
void SimulationView::ClickAtPress() {
  const Vec2 press = PlanePoint(pressPixel_);
  DocumentMouse::ClickAt(document_->Doc(), press.u, press.v, model_, pressShift_);
}

// Closes a gesture that gets no ordinary release: on Escape, when the view is hidden, or when the
// button turns out to be up already. It must leave neither the band nor an open edit behind.
void SimulationView::EndGesture(bool cancelled) {
  const Gesture gesture = std::exchange(gesture_, Gesture::None);
  if (band_) band_->hide();
  if (gesture == Gesture::Frame) update();
  CQwellDoc& doc = document_->Doc();
  if (gesture == Gesture::Velocity) {
    // A body that died on the way has nothing to put back; its death stays an edit.
    if (cancelled && velocityObject_) {
      // The old velocity is put back first, and then the open edit is dropped, so no step is left
      // for Undo.
      velocityObject_->SetVelocity(pressVelocity_);
      doc.edits->Abandon();
      doc.UpdateAllViews(Hint::Everything);
    } else {
      doc.edits->Commit();
    }
    velocityObject_ = nullptr;
  }
  // A click or a band has started no drag in the document, so there is nothing of theirs to
  // cancel.
  if (cancelled && (gesture == Gesture::Move || gesture == Gesture::Grab)) DocumentMouse::Cancel(doc);
  if (gesture == Gesture::Pan || gesture == Gesture::Orbit) EndSteering(cancelled);
}

Vec3 SimulationView::PasteStep() const {
  // Subtracting two mapped points cancels the view's origin and leaves just the step. At 0.1 plane
  // units per pixel, 16 pixels come to 1.6 units, at any place in the view.
  const Vec2 from = PlanePoint({0, 0}), to = PlanePoint({kPastePixels, kPastePixels});
  return FromPlane(to.u - from.u, to.v - from.v, model_.axis);
}

// du and dv count grid steps, here -1, 0 or 1. The caller must have checked MouseEdits, since
// doc.world is used untested.
void SimulationView::Nudge(int du, int dv) {
  CQwellDoc& doc = document_->Doc();
  if (doc.IsPlaying() || doc.selection->MemberCount() == 0) return;
  // One grid step: the power of ten nearest below ten pixels' worth of the plane.
  const Xform2 m = PlaneViewPainter::PixelMapping(doc, model_, width(), height());
  // One pixel's length in plane units. At 40 pixels per unit it is 0.025, ten pixels are 0.25, the
  // logarithm is about -0.6 and its floor -1, so the step is 0.1, or four pixels. A step thus
  // spans between one and ten pixels at any zoom.
  const double pixel = 1.0 / std::hypot(double(m.a), double(m.c));
  const float step = float(std::pow(10.0, std::floor(std::log10(10.0 * pixel))));
  // The plane's v grows upwards, as on the screen.
  doc.edits->Begin();
  doc.world->MoveSelected(FromPlane(float(du) * step, float(dv) * step, model_.axis));
  doc.edits->Commit();
  doc.UpdateAllViews(Hint::Everything);
}

bool SimulationView::event(QEvent* event) {
  // Escape ends a gesture here before the window's Escape leaves the exhibit mode.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of firing
    // a shortcut. The arrows are claimed even when nothing can be nudged; Escape is claimed just
    // while there is something to end.
    if ((key->key() == Qt::Key_Escape && (gesture_ != Gesture::None || placing_)) || IsArrow(key->key())) {
      event->accept();
      return true;
    }
  }
  return ShellView::event(event);
}

void SimulationView::keyPressEvent(QKeyEvent* event) {
  if (!PassToController(event)) return;
  const int key = event->key();
  // A gesture under way is ended before a pending placement, so with both it takes a second Escape
  // to stop the placing.
  if (key == Qt::Key_Escape && gesture_ != Gesture::None) {
    EndGesture(true);
  } else if (key == Qt::Key_Escape && placing_) {
    StopPlacing();
  } else if (IsArrow(key) && gesture_ == Gesture::None && MouseEdits()) {
    Nudge(key == Qt::Key_Left    ? -1
          : key == Qt::Key_Right ? 1
                                 : 0,
          key == Qt::Key_Down ? -1
          : key == Qt::Key_Up ? 1
                              : 0);
  } else if (key == Qt::Key_Control && gesture_ == Gesture::Move) {
    // The dragged picture shows whether the release copies.
    document_->Doc().mouseDrag.copying = true;
    // The key comes without a mouse move, so the views must be told to redraw here.
    document_->Doc().UpdateAllViews(Hint::Everything);
  } else {
    // Keys not used above go on to the base class, and the cursor is left as it is.
    ShellView::keyPressEvent(event);
    return;
  }
  // A key event carries no position, so the pointer is looked up on the screen and mapped into the
  // view.
  ShowCursor(event->modifiers(), mapFromGlobal(QCursor::pos()));
}

void SimulationView::keyReleaseEvent(QKeyEvent* event) {
  if (!PassToController(event)) return;
  if (event->key() == Qt::Key_Control && gesture_ == Gesture::Move) {
    document_->Doc().mouseDrag.copying = false;
    document_->Doc().UpdateAllViews(Hint::Everything);
  }
  // Unlike a handled press, a release goes on to the base class even after it was used here.
  ShowCursor(event->modifiers(), mapFromGlobal(QCursor::pos()));
  ShellView::keyReleaseEvent(event);
}

void SimulationView::hideEvent(QHideEvent* event) {
  // A hidden view cannot count on seeing the release, so an unfinished gesture is undone and its
  // open edit closed first.
  if (gesture_ != Gesture::None) EndGesture(true);
  ShellView::hideEvent(event);
}

}  // namespace qw
