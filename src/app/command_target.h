#pragma once

#include <optional>
#include <string>

namespace qw {

// What an update callback decides about one command. A command nobody claims stays disabled:
// a failed precondition greys the command out instead of reporting an error.
struct CommandState {
  bool enabled = false;
  bool checked = false;
  // Only for status panes: the text to show; unset leaves the pane as it is.
  std::optional<std::string> text;
};

// Something commands are routed to before the frame sees them: the active view, then its document.
class CommandTarget {
 public:
  virtual ~CommandTarget() = default;
  // True when this target handles `id`; it then fills `state`. False passes the command on.
  virtual bool UpdateCommand(int id, CommandState& state) = 0;
  // Runs `id`. Called only after UpdateCommand claimed it and said enabled, so handlers need
  // not check their preconditions again.
  virtual void RunCommand(int id) = 0;
};

}  // namespace qw
