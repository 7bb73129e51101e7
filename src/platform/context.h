#pragma once

#include <vector>

#include "platform/colour.h"

namespace qw {

class Clock;
class SettingsStore;
class SoundSink;
class Notifier;
class CQwellDoc;
class CQwellView;
class EmbeddedViewFrame;

// Process-wide state of the program, touched only on the user-interface thread.
// It lives in one object so that tests can reset it between cases.
struct Context {
  CQwellDoc* currentDocument = nullptr;
  CQwellView* currentView = nullptr;
  // The step length objects read during a step: the document's step, or a sub-step.
  float currentStepLength = 0.01f;
  bool globalPlay = true;
  int newWorldIndex = 0;
  // "Ask Players Names": game worlds ask for the players' names at their first step.
  bool askPlayersNamesOption = true;
  // Set by the device-point helpers when a coordinate is out of the device's range.
  bool coordinateOverflow = false;
  // Set while a compound writes copies of its members, so parent references are left out.
  bool copyingObjects = false;
  // Set while the selection is drawn separately from the world.
  bool drawSkipsSelected = false;
  // The fill of bodies' shadows on a floor in camera views; a game table may change it.
  COLORREF shadowColour = 0x00C8C8C8;
  std::vector<EmbeddedViewFrame*> embeddedFrames;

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

// Copies of objects leave their parent out of their records while this lives, on every way out.
class CopyingScope {
 public:
  CopyingScope() { GlobalContext().copyingObjects = true; }
  ~CopyingScope() { GlobalContext().copyingObjects = false; }
  CopyingScope(const CopyingScope&) = delete;
  CopyingScope& operator=(const CopyingScope&) = delete;
};

}  // namespace qw
