#include "view/camera_commands.h"

#include "compound/selection_set.h"
#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "view/qwell_view.h"

namespace qw::CameraCommands {

namespace {

CCamera* CameraOf(const CQwellView& view) { return view.IsPlaneView() ? nullptr : view.Camera(); }

// Mode and pointer must both agree: a camera in object mode with a null object counts as free, so
// LookFrom attaches it instead of letting go.
bool PlacedOnObject(const CCamera& c) { return c.lookFromMode == LookFromObject && c.lookFromObject; }
bool LooksAtObject(const CCamera& c) { return c.lookAtMode == LookAtObject && c.lookAtObject; }

bool HasSelection(const CQwellView& view) { return view.document && !view.document->SelectedObjects().empty(); }

// What the camera attaches to: the one selected object, or the selection as a whole, which
// stands for its members' centre of mass and follows the selection as it changes.
CQWObject* SelectionTarget(const CQwellDoc& doc) {
  const auto& selected = doc.SelectedObjects();
  if (selected.empty()) return nullptr;
  return selected.size() == 1 ? selected.front() : doc.selection.get();
}

State StateFor(const CQwellView& view, bool (*attached)(const CCamera&)) {
  const CCamera* camera = CameraOf(view);
  if (!camera) return {};
  const bool on = attached(*camera);
  // An attached camera keeps the command enabled with nothing selected, since letting go needs no
  // target.
  return {on || HasSelection(view), on};
}

void Beep() { GlobalContext().notifier->Tone(2000, 200); }

}  // namespace

State LookFromState(const CQwellView& view) { return StateFor(view, PlacedOnObject); }
State LookAtState(const CQwellView& view) { return StateFor(view, LooksAtObject); }

bool LookFrom(CQwellView& view, CQwellDoc& doc) {
  CCamera* camera = CameraOf(view);
  if (!camera) return false;
  if (PlacedOnObject(*camera)) {
    // The eye stays at the last point it was computed at.
    camera->lookFromObject = nullptr;
    camera->lookFromMode = LookFromPoint;
    return true;
  }
  CQWObject* target = SelectionTarget(doc);
  if (!target) {
    Beep();
    return false;
  }
  // Pointer and mode change together, because PlacedOnObject tests both.
  camera->lookFromObject = target;
  camera->lookFromMode = LookFromObject;
  return true;
}

bool LookAt(CQwellView& view, CQwellDoc& doc) {
  CCamera* camera = CameraOf(view);
  if (!camera) return false;
  // Tested before the selection is looked at, so letting go never beeps.
  if (LooksAtObject(*camera)) {
    camera->SetLookAtObject(nullptr);
    return true;
  }
  CQWObject* target = SelectionTarget(doc);
  if (!target) {
    Beep();
    return false;
  }
  camera->SetLookAtObject(target);
  return true;
}

}  // namespace qw::CameraCommands
