#pragma once

#include <sys/types.h>
#include <QString>

#include "launcher/browser_command.h"

namespace qw::launcher {

// The browser as a child process. It stays the child until Quit reaps it, so its id cannot
// pass to another process while this holds it. Destroying this leaves the browser running.
class BrowserProcess {
 public:
  // False with the reason when the program could not be started.
  bool Start(const BrowserCommand& command, QString* error);
  pid_t Id() const { return pid_; }
  bool Running();
  // Asks the browser to end, waits for it a few seconds and then ends it outright.
  void Quit();

 private:
  pid_t pid_ = 0;
};

}  // namespace qw::launcher
