// The camera commands of a simulation view.
#include "app/command_ids.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "view/camera_commands.h"

namespace qw {

bool SimulationView::UpdateCameraCommand(int id, CommandState& state) {
  CameraCommands::State s;
  if (id == cmd::kLookFrom) {
    s = CameraCommands::LookFromState(model_);
  } else if (id == cmd::kLookAt) {
    s = CameraCommands::LookAtState(model_);
  } else {
    // The camera sheet that this command opens comes later; for now it only says whether the
    // view has a camera to edit.
    s.enabled = !model_.IsPlaneView();
  }
  state.enabled = s.enabled;
  state.checked = s.checked;
  return true;
}

void SimulationView::RunCameraCommand(int id) {
  const bool changed = id == cmd::kLookFrom ? CameraCommands::LookFrom(model_, document_->Doc())
                                            : CameraCommands::LookAt(model_, document_->Doc());
  if (changed) OnUpdate(Hint::Everything, nullptr);
}

}  // namespace qw
