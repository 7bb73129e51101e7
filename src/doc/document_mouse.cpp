/*
 * Turns pointer positions in a plane view into selections, moves, copies and grabs. Picking goes
 * through HitObject, which walks the draw list of the view's axis. Two kinds of drag share
 * doc.mouseDrag: BeginDrag, DragTo and EndDrag shift the selection by an offset that is drawn
 * first and applied at the end, while GrabAt, DragTo and ReleaseHeld act on doc.heldObject
 * directly or through doc.mouseLink. DragTo tells them apart by heldObject. Cancel ends either
 * kind, and a grab keeps one undo edit open from GrabAt until ReleaseHeld or Cancel.
 */
#include "doc/document_mouse.h"

#include <cmath>
#include <utility>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/rigid_group.h"
#include "compound/selection_set.h"
#include "core/float_sqrt.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "core/view_parameters.h"
#include "doc/edit_history.h"
#include "doc/editing_commands.h"
#include "doc/qwell_doc.h"

namespace qw::DocumentMouse {

namespace {

// The plane draw list of an axis: 0 front (z), 1 side (x), 2 top (y).
const DrawList& PlaneList(const CQwellDoc& doc, int axis) {
  const int index = axis == 2 ? 0 : axis == 0 ? 1 : 2;
  return doc.planeDrawLists[std::size_t(index)];
}

// Looks one level up only: a piece directly inside a rigid group gives the group, and an object
// with another kind of parent, or none, gives itself.
CQWObject* WholeBrickOf(CQWObject* obj) {
  CQWObject* parent = obj->GetParent();
  return parent && parent->IsKindOf(CBrick2DMonolith::StaticClass()) ? parent : obj;
}

Vec3 PlaneDisplacement(const Vec2& from, const Vec2& to, int axis) {
  return FromPlane(to.u - from.u, to.v - from.v, axis);
}

// An arrow shorter than this (about a pixel, in the views' logical units) shows nothing.
constexpr double kLeastDrawnArrow = 2.0;

// The achieved simulated seconds per second; 1 before the clock has measured any.
float Pace(const CQwellDoc& doc) {
  // Callers divide by this or by its root, so zero, negative, infinite and NaN averages all become
  // 1; NaN fails the first comparison.
  const float pace = doc.paceMeter.Average();
  return pace > 0.0f && std::isfinite(pace) ? pace : 1.0f;
}

void RecordTime(MouseDragState& s, double now) {
  s.timePrevious = s.time;
  s.time = now;
}

// Closes only an edit that GrabAt opened, so Cancel can call it when no grab is running.
void EndGrabEdit(CQwellDoc& doc, bool keep) {
  MouseDragState& s = doc.mouseDrag;
  if (!s.grabEditOpen) return;
  s.grabEditOpen = false;
  if (keep) {
    doc.edits->Commit();
  } else {
    doc.edits->Abandon();
  }
}

// The views are told to erase the link while it still sits in its compound, so this must come
// before RemoveBond. The document's pointer is cleared first, so a redraw finds no link there.
void RemoveMouseLink(CQwellDoc& doc) {
  if (!doc.mouseLink) return;
  CQWObject* link = doc.mouseLink;
  doc.mouseLink = nullptr;
  doc.UpdateAllViews(Hint::EraseObject, link);
  static_cast<CQWCompoundObject*>(link->GetParent())->RemoveBond(static_cast<CQWBond*>(link));
}

}  // namespace

void SelectObject(CQwellDoc& doc, CQWObject* obj, bool on) {
  obj->SetSelected(on);
  doc.UpdateAllViews(Hint::Everything);
}

void ClearSelection(CQwellDoc& doc) {
  if (doc.world) doc.world->SetSelected(false);
  // Bonds are selected through the tree, and the world passes the call to its children alone.
  const std::vector<CQWObject*> left = doc.selection->Members();
  // Runs over a copy of the members, so deselecting one may change the selection without
  // disturbing the loop.
  for (CQWObject* member : left) member->SetSelected(false);
  doc.UpdateAllViews(Hint::Everything);
}

void SelectInRect(CQwellDoc& doc, const Rect2& r, const ViewParameters& view) {
  if (doc.world) doc.world->SelectIfInRect(r.lowU, r.highU, r.lowV, r.highV, view);
  doc.UpdateAllViews(Hint::Everything);
}

CQWObject* HitObject(CQwellDoc& doc, float u, float v, const ViewParameters& view, bool wholeBrick) {
  for (const auto& item : PlaneList(doc, view.axis)) {
    // The first object in list order that reports a hit wins, so the order of the draw list
    // decides between overlapping objects.
    if (CQWObject* hit = item->Object()->HitTestPlane(u, v, view)) return wholeBrick ? WholeBrickOf(hit) : hit;
  }
  return nullptr;
}

void ClickAt(CQwellDoc& doc, float u, float v, const ViewParameters& view, bool shift) {
  if (CQWObject* obj = HitObject(doc, u, v, view)) {
    if (!obj->IsSelected() && !shift) ClearSelection(doc);
    SelectObject(doc, obj, !obj->IsSelected());
  }
}

CQWObject* BeginDragAt(CQwellDoc& doc, float u, float v, const ViewParameters& view, bool shift) {
  CQWObject* obj = HitObject(doc, u, v, view);
  if (!obj) return nullptr;
  // An object already selected leaves the selection alone, so dragging one of several selected
  // objects moves them all.
  if (!obj->IsSelected()) {
    if (!shift) ClearSelection(doc);
    SelectObject(doc, obj, true);
  }
  BeginDrag(doc, u, v, view.axis);
  return obj;
}

CQWObject* HitVelocityHandle(CQwellDoc& doc, int x, int y, const Xform2& mapping, float scale,
                             const ViewParameters& view) {
  if (!doc.showVelocity || !doc.velocityHandles || !doc.world) return nullptr;
  return doc.world->HitTestVelocityTip(x, y, &mapping, scale, view);
}

CQWObject* PressedVelocityHandle(CQwellDoc& doc, int x, int y, const Xform2& mapping, float scale, float u, float v,
                                 const ViewParameters& view) {
  if (HitObject(doc, u, v, view)) return nullptr;
  CQWObject* hit = HitVelocityHandle(doc, x, y, mapping, scale, view);
  const CQWSimpleObject* body = hit ? hit->AsBody() : nullptr;
  // Only a body has the centre and velocity needed to measure the arrow; another kind of hit is
  // returned as it is.
  if (!body) return hit;
  // The arrow's length in mapping's units, as drawn from the body's centre.
  Vec2 s = ProjectToPlane(body->position(), view.axis, true);
  Vec2 e = ProjectToPlane(body->position() + body->Velocity() * scale, view.axis, true);
  mapping.Apply(s.u, s.v);
  mapping.Apply(e.u, e.v);
  const double du = double(e.u - s.u), dv = double(e.v - s.v);
  // Compares squares, which needs no root: a projected arrow of (1, 1) gives 2, below 4, and is
  // refused, while (2, 0) gives 4 and is taken.
  return du * du + dv * dv >= kLeastDrawnArrow * kLeastDrawnArrow ? hit : nullptr;
}

// Leaves copying untouched, and opens no undo edit: that waits for EndDrag, when it is known
// whether anything changes.
void BeginDrag(CQwellDoc& doc, float u, float v, int axis) {
  MouseDragState& s = doc.mouseDrag;
  s.start = s.current = s.previous = {u, v};
  s.dragging = true;
  s.axis = axis;
  doc.selection->dragOffset = {};
}

void DragTo(CQwellDoc& doc, float u, float v, double now) {
  MouseDragState& s = doc.mouseDrag;
  s.previous = s.current;
  s.current = {u, v};
  if (doc.heldObject) {
    // Measured from the press rather than added step by step, so rounding does not build up and
    // returning the pointer returns the object.
    const Vec3 p = doc.mouseDrag.heldStart + PlaneDisplacement(s.start, s.current, s.axis);
    // With a link only its anchor follows the pointer, and the simulation pulls the body after it.
    if (doc.mouseLink) {
      doc.mouseLink->SetPosition(p);
    } else {
      doc.heldObject->SetPosition(p);
      doc.UpdateAllViews(Hint::Everything);
    }
    RecordTime(s, now);
  } else if (s.dragging) {
    doc.selection->dragOffset = PlaneDisplacement(s.start, s.current, s.axis);
    doc.UpdateAllViews(Hint::Everything);
  }
}

void EndDrag(CQwellDoc& doc) {
  MouseDragState& s = doc.mouseDrag;
  if (!s.dragging) return;
  s.dragging = false;
  const bool copying = std::exchange(s.copying, false);
  // The drawn offset is reset before the move is applied; otherwise the selection would be shown
  // displaced twice.
  const Vec3 offset = std::exchange(doc.selection->dragOffset, {});
  // A drag back to where it started moves nothing; a copy is made even there.
  if (doc.world && (copying || offset != Vec3{})) {
    doc.edits->Begin();
    if (copying) {
      EditingCommands::DuplicateSelection(doc, offset);
    } else {
      doc.world->MoveSelected(offset);
    }
    doc.edits->Commit();
  }
  doc.UpdateAllViews(Hint::Everything);
}

bool GrabAt(CQwellDoc& doc, float u, float v, const ViewParameters& view, bool leftButton, float zoom, double now) {
  if (doc.heldObject) return true;
  // Asks for the piece itself, not its group, because a link is attached to a single body.
  CQWObject* obj = HitObject(doc, u, v, view, false);
  if (!obj) return false;
  MouseDragState& s = doc.mouseDrag;
  doc.edits->Begin();
  s.grabEditOpen = true;
  s.axis = view.axis;
  s.heldStart = obj->Position();
  s.start = s.current = s.previous = {u, v};
  s.time = s.timePrevious = now;
  CQWSimpleObject* body = obj->AsBody();
  CQWObject* parent = obj->GetParent();
  if (body && body->free() && doc.IsPlaying() && leftButton && parent) {
    // The factor grows with mass, so heavy and light bodies answer a pull alike, and falls with
    // the root of the pace: mass 2, zoom 1, link factor 1 and pace 4 give 2 * 25000 / 2 = 25000.
    const float k = obj->GetMass() * zoom * doc.mouseLinkFactor * 25000.0f / SqrtF(Pace(doc));
    CQWBond* link = static_cast<CQWCompoundObject*>(parent)->MakeAnchorBond(body, s.heldStart, k, true);
    link->damping = 0.3f;
    doc.mouseLink = link;
  } else {
    // Without a link the whole rigid group is held, so the start position is taken again from the
    // group; the piece's own would make the group jump.
    obj = WholeBrickOf(obj);
    s.heldStart = obj->Position();
  }
  doc.heldObject = obj;
  return true;
}

void ReleaseHeld(CQwellDoc& doc, double now) {
  MouseDragState& s = doc.mouseDrag;
  if (doc.mouseLink) {
    // The link goes before the edit is committed below, so the finished undo step does not contain
    // it.
    RemoveMouseLink(doc);
  } else if (CQWObject* held = doc.heldObject) {
    held->ResetMotion();
    const double dt = s.time - s.timePrevious;
    if (dt > 0.0 && now - s.time <= kRestBeforeRelease) {
      // Converts real time to simulated time: 3 units in 0.02 s at pace 0.5 is 3 units in 0.01
      // simulated seconds, a velocity of 300. A grab without a drag step has dt 0 and throws
      // nothing.
      const float scale = float(1.0 / (dt * double(Pace(doc))));
      held->SetVelocity(PlaneDisplacement(s.previous, s.current, s.axis) * scale);
    }
  }
  doc.heldObject = nullptr;
  EndGrabEdit(doc, true);
}

void Cancel(CQwellDoc& doc) {
  MouseDragState& s = doc.mouseDrag;
  s.dragging = s.copying = false;
  doc.selection->dragOffset = {};
  if (doc.mouseLink) {
    RemoveMouseLink(doc);
  } else if (doc.heldObject) {
    // Puts back an object held directly; heldStart is the position of whatever GrabAt finally
    // held, group or piece.
    doc.heldObject->SetPosition(s.heldStart);
    doc.heldObject->ResetMotion();
  }
  doc.heldObject = nullptr;
  EndGrabEdit(doc, false);
  doc.UpdateAllViews(Hint::Everything);
}

}  // namespace qw::DocumentMouse
