#pragma once

#include <cstdint>

#include "core/rect2.h"
#include "core/vec3.h"
#include "core/xform2.h"

namespace qw {

class CQwellDoc;
class CQWObject;
struct ViewParameters;

// What a mouse drag in a plane view keeps in its document between the press and the release.
struct MouseDragState {
  // The axis of the view the drag started in.
  int axis = 2;
  // The held object's position when it was grabbed.
  Vec3 heldStart;
  // Plane coordinates of the press, of the last mouse position and of the one before.
  Vec2 start, current, previous;
  // Seconds of the last two drag steps.
  double time = 0.0, timePrevious = 0.0;
  // A move of the selection is in progress; with copying (Ctrl held) it copies instead.
  bool dragging = false;
  bool copying = false;
  // A grab is one undo step from the press to the release.
  bool grabEditOpen = false;
};

// The mouse's edits of a document: picking and selecting, moving and copying the selection,
// and grabbing a body while the simulation runs. Every change of the world is one undo step.
namespace DocumentMouse {

// A held body let go of after the pointer rested this long stays where it is.
constexpr double kRestBeforeRelease = 0.1;

void SelectObject(CQwellDoc& doc, CQWObject* obj, bool on);
void ClearSelection(CQwellDoc& doc);
// Selects what the plane rectangle (low u, high u, low v, high v) of view's axis touches.
void SelectInRect(CQwellDoc& doc, const Rect2& rect, const ViewParameters& view);
// The nearest object at (u, v) in the plane draw list of view's axis; with wholeBrick, a piece
// of a rigid group answers the group.
CQWObject* HitObject(CQwellDoc& doc, float u, float v, const ViewParameters& view, bool wholeBrick = true);

// The body whose velocity arrow ends at (x, y) of mapping's units, while velocities are shown
// and may be dragged; scale is the arrows' drawing scale.
CQWObject* HitVelocityHandle(CQwellDoc& doc, int x, int y, const Xform2& mapping, float scale,
                             const ViewParameters& view);

// The velocity handle a press at (x, y) of mapping's units, (u, v) of the plane, takes: none
// where an object is under the pointer (moving wins inside a body), nor the handle of a body
// whose arrow is not drawn, at rest or moving along the view's axis, which would sit unseen
// at its centre.
CQWObject* PressedVelocityHandle(CQwellDoc& doc, int x, int y, const Xform2& mapping, float scale, float u, float v,
                                 const ViewParameters& view);
// A click of a plane view at (u, v): the object there is selected alone, or with Shift added to
// the selection or taken out of it.
void ClickAt(CQwellDoc& doc, float u, float v, const ViewParameters& view, bool shift);
// A press at (u, v) that the pointer carried away: the object there joins the selection (alone
// unless Shift was held) and the drag of the selection begins. Null, nothing begun, when there
// is no object there.
CQWObject* BeginDragAt(CQwellDoc& doc, float u, float v, const ViewParameters& view, bool shift);

// Moving the selection while the simulation stands still: the selection is drawn displaced
// until EndDrag moves (or, copying, copies) it in one step.
void BeginDrag(CQwellDoc& doc, float u, float v, int axis);
// now: seconds of a clock that only moves forwards.
void DragTo(CQwellDoc& doc, float u, float v, double now);
void EndDrag(CQwellDoc& doc);

// Grabbing while the simulation runs: with the left button a body that can move is pulled by
// an elastic link; otherwise it is held on the mouse and stands still while it is dragged.
// False when there is nothing at (u, v). zoom: the view's zoom factor, which sets the link's
// stiffness.
bool GrabAt(CQwellDoc& doc, float u, float v, const ViewParameters& view, bool leftButton, float zoom, double now);
// Lets go: a held body is thrown with the pointer's last velocity, a linked one keeps its own.
void ReleaseHeld(CQwellDoc& doc, double now);

// Escape, a lost pointer or a closing view: whatever drag runs ends and nothing it moved
// stays moved; no undo step is left behind.
void Cancel(CQwellDoc& doc);

}  // namespace DocumentMouse

}  // namespace qw
