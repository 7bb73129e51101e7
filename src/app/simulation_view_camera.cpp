// The camera commands of a simulation view.
#include "app/command_ids.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "view/camera_commands.h"

namespace qw {

// Each id other than kLookFrom is treated as "Look at", so the caller has to pass just these two.
// The answer is true even when the command is disabled.
bool SimulationView::UpdateCameraCommand(int id, CommandState& state) {
  const CameraCommands::State s =
      id == cmd::kLookFrom ? CameraCommands::LookFromState(model_) : CameraCommands::LookAtState(model_);
  state.enabled = s.enabled;
  state.checked = s.checked;
  return true;
}

void SimulationView::RunCameraCommand(int id) {
  const bool changed = id == cmd::kLookFrom ? CameraCommands::LookFrom(model_, document_->Doc())
                                            : CameraCommands::LookAt(model_, document_->Doc());
  // A command that changed nothing causes no update.
  if (changed) OnUpdate(Hint::Everything, nullptr);
}

}  // namespace qw
