#pragma once

namespace qw {

class CQwellDoc;
class CQwellView;

// "Look from" (place the camera on the selection) and "Look at" (point it towards the
// selection) for the camera of a camera view. Each toggles: a camera already attached lets go.
namespace CameraCommands {

struct State {
  bool enabled = false;
  bool checked = false;
};

// Disabled in plane views; in camera views enabled while the camera is attached or something
// is selected, checked while it is attached.
State LookFromState(const CQwellView& view);
State LookAtState(const CQwellView& view);
// True when the camera changed (the view repaints); a beep and false when there was nothing
// to attach to.
bool LookFrom(CQwellView& view, CQwellDoc& doc);
bool LookAt(CQwellView& view, CQwellDoc& doc);

}  // namespace CameraCommands

}  // namespace qw
