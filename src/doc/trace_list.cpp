/*
 * Looks up, copies and deletes the traces a document owns, and picks an object for one to measure.
 * The document holds each trace through an owning pointer, and the raw pointers given out here
 * stay valid until that trace is deleted.
 */
#include "doc/trace_list.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "compound/bond.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"

namespace qw {

// Only addresses are compared and trace itself is never read, so a pointer to a deleted trace may
// be passed.
CParamTrace* ValidTrace(const CQwellDoc& doc, const CParamTrace* trace) {
  for (const auto& t : doc.traces) {
    if (t.get() == trace) return t.get();
  }
  return doc.traces.empty() ? nullptr : doc.traces.front().get();
}

// Settings are copied one by one; recorded samples and the difference baseline are not, so the
// copy begins its own history. A setting added to CParamTrace must be added here too.
CParamTrace* AddTraceCopy(CQwellDoc& doc, const CParamTrace* source) {
  auto copy = std::make_unique<CParamTrace>(source ? source->name + "new" : "new");
  if (source) {
    CParamTrace& t = *copy;
    t.SetObject(source->Object());
    t.referenceObject = source->referenceObject;
    t.kind = source->kind;
    t.component = source->component;
    t.max = source->max;
    t.min = source->min;
    t.offset = source->offset;
    t.triggerRising = source->triggerRising;
    t.spareFlag = source->spareFlag;
    t.visible = source->visible;
    t.difference = source->difference;
    t.relativeToCentreOfMass = source->relativeToCentreOfMass;
    t.reciprocal = source->reciprocal;
    t.triggerLevel = source->triggerLevel;
    t.energyDisplayIndex = source->energyDisplayIndex;
    t.colour = source->colour;
  }
  doc.traces.push_back(std::move(copy));
  return doc.traces.back().get();
}

void DeleteTrace(CQwellDoc& doc, CParamTrace* trace) {
  const auto it =
      std::find_if(doc.traces.begin(), doc.traces.end(), [trace](const auto& t) { return t.get() == trace; });
  // The trace must belong to doc, because erasing the end iterator is undefined.
  assert(it != doc.traces.end());
  // This has to come before the erase, while the pointer still refers to a living trace.
  doc.ForgetInContents(trace);
  doc.traces.erase(it);
}

CQWObject* PickFromSelection(const CQwellDoc& doc) {
  if (CQWBond* bond = doc.selection->FirstBond()) return bond;
  return doc.selection->FirstMember();
}

}  // namespace qw
