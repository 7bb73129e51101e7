#pragma once

namespace qw {

class Clock;
class SettingsStore;
class SoundSink;
class Notifier;

// What is truly process-wide in the program, touched only on the user-interface thread:
// the services and a few options. Documents, views and play state are not here: two
// documents in one process never touch each other. It lives in one object so that tests
// can reset it between cases.
struct Context {
  int newWorldIndex = 0;
  // "Ask Players Names": game worlds ask for the players' names at their first step.
  bool askPlayersNamesOption = true;
  // Set by the device-point helpers when a coordinate is out of the device's range.
  bool coordinateOverflow = false;
  // Set while a compound writes copies of its members, so parent references are left out.
  bool copyingObjects = false;

  // Services; never null. They default to headless implementations owned by the context.
  Clock* clock = nullptr;
  SettingsStore* settings = nullptr;
  SoundSink* sound = nullptr;
  Notifier* notifier = nullptr;
};

// The one context of the process.
Context& GlobalContext();
// Back to the start-up state, with the default headless services.
void ResetGlobalContext();

// Copies of objects leave their parent out of their records while this lives, on every way
// out. Scopes nest: the outermost one ends the copying.
class CopyingScope {
 public:
  CopyingScope() : outer_(GlobalContext().copyingObjects) { GlobalContext().copyingObjects = true; }
  ~CopyingScope() { GlobalContext().copyingObjects = outer_; }
  CopyingScope(const CopyingScope&) = delete;
  CopyingScope& operator=(const CopyingScope&) = delete;

 private:
  bool outer_;
};

}  // namespace qw
