#include "doc/document_tick.h"

#include "compound/compound_object.h"
#include "doc/qwell_doc.h"

namespace qw {

unsigned RunTick(CQwellDoc& doc, const TickWork& work) {
  if (!doc.world) return 0;
  unsigned taken = 0;
  if (work.steps == 0) {
    doc.SimulateStep(nullptr);
    doc.world->Step(0.0f);
  } else {
    doc.currentStepLength = doc.timeStep;
    if (doc.beginStepPerTick) doc.world->ClearForceArrows();
    // The position buffer computes frames ahead of the one shown, a pass for each.
    const int passes = doc.bufferPositions && !work.onePass ? doc.bufferSpeed : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (unsigned i = 0; i < work.steps; ++i, ++taken) doc.MainStep();
      if (!doc.bufferPositions || doc.substepsLeft > 0 || !doc.AdvanceHistory()) break;
    }
    if (doc.bufferPositions) doc.AdvanceHistoryTail();
    doc.StopIfUnstable();
  }
  if (work.refreshBars) {
    doc.inTick = 1;
    doc.RefreshDataBars(false);
    doc.inTick = 0;
  }
  // A change shown at once repaints everything: what it changed need not have moved.
  if (work.steps > 0 && doc.redrawOnlyWhatMoves) {
    doc.world->UpdateRedrawExtents();
    doc.UpdateAllViews(Hint::Incremental);
  } else {
    doc.UpdateAllViews(doc.useBufferScreen ? Hint::Buffered : Hint::Direct);
  }
  return taken;
}

}  // namespace qw
