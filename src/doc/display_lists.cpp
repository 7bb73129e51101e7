/*
 * Edits any of a document's four display lists through one set of functions, picked by a
 * DisplayList value. WithList hands the chosen vector to a generic lambda, so one body serves four
 * display types, while CurrentDisplay returns a reference to the matching index in the document.
 * Adding, deleting and stepping change the index through that reference, which does not point into
 * the vectors and so survives their growth.
 */
#include "doc/display_lists.h"

#include <memory>
#include <vector>

#include "doc/attractor_display.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

// Calls f with the list's vector of displays.
template <class F>
decltype(auto) WithList(CQwellDoc& doc, DisplayList list, F&& f) {
  switch (list) {
    case DisplayList::Energy: return f(doc.energyDisplays);
    case DisplayList::Distribution: return f(doc.distributionDisplays);
    case DisplayList::Graph: return f(doc.graphDisplays);
    case DisplayList::Attractor: break;
  }
  return f(doc.attractorDisplays);
}

}  // namespace

int DisplayCount(const CQwellDoc& doc, DisplayList list) {
  // The cast only suits WithList's signature; the lambda reads the size and changes nothing.
  return WithList(const_cast<CQwellDoc&>(doc), list, [](auto& displays) { return int(displays.size()); });
}

int& CurrentDisplay(CQwellDoc& doc, DisplayList list) {
  switch (list) {
    case DisplayList::Energy: return doc.currentEnergy;
    case DisplayList::Distribution: return doc.currentDistribution;
    case DisplayList::Graph: return doc.currentGraph;
    case DisplayList::Attractor: break;
  }
  return doc.currentAttractor;
}

bool AddDisplay(CQwellDoc& doc, DisplayList list) {
  int& current = CurrentDisplay(doc, list);
  return WithList(doc, list, [&current](auto& displays) {
    const auto* source = EntryAt(displays, current);
    if (!source) return false;
    using Display = std::remove_cvref_t<decltype(*source)>;
    displays.push_back(std::make_unique<Display>(*source));
    current = int(displays.size()) - 1;
    return true;
  });
}

bool DeleteDisplay(CQwellDoc& doc, DisplayList list) {
  int& current = CurrentDisplay(doc, list);
  return WithList(doc, list, [&current](auto& displays) {
    if (displays.size() < 2 || !EntryAt(displays, current)) return false;
    displays.erase(displays.begin() + current);
    // Deleting index 2 of four leaves index 1 current; deleting index 0 leaves 0, now the former
    // second display.
    if (current > 0) --current;
    return true;
  });
}

bool StepDisplay(CQwellDoc& doc, DisplayList list, int d) {
  int& current = CurrentDisplay(doc, list);
  const int next = current + d;
  // With three displays and current at 2, a step of 1 gives 3 and is refused.
  if (next < 0 || next >= DisplayCount(doc, list)) return false;
  current = next;
  return true;
}

}  // namespace qw
