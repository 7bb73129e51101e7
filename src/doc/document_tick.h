#pragma once

namespace qw {

class CQwellDoc;

// What one tick asks of a document.
struct TickWork {
  // Main steps in each pass of the position buffer. None makes one step of no length: what
  // follows from a change (a page's parameter while the world is paused) is worked out and
  // shown, and no time passes.
  unsigned steps = 1;
  // The end of a tick of the program's clock: the traces sample and the data bars refresh.
  // The runner asks for it every few steps.
  bool refreshBars = true;
  // One pass of the position buffer whatever its speed: the Step command moves the shown
  // frame by one step.
  bool onePass = false;
};

// One tick of doc, as the program's clock, the runner and the link all run it: the steps,
// then the traces and bars, then the views are told what to redraw. Nothing in it waits for
// the user: the clock asks for the players' names before it ticks. Answers the main steps
// taken; none when the document has no world.
unsigned RunTick(CQwellDoc& doc, const TickWork& work);

}  // namespace qw
