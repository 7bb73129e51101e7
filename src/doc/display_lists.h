#pragma once

namespace qw {

class CQwellDoc;

// The four lists of data displays of a document, as the graph sheet edits them: each list has
// a current display, and keeps at least one.
enum class DisplayList { Energy = 0, Distribution = 1, Graph = 2, Attractor = 3 };

int DisplayCount(const CQwellDoc& doc, DisplayList list);
// The list's current index (the first distribution bar's for the distributions); it may name
// no display.
int& CurrentDisplay(CQwellDoc& doc, DisplayList list);
// Appends a copy of the current display and makes it current; false (nothing changed) when the
// current index names none.
bool AddDisplay(CQwellDoc& doc, DisplayList list);
// Deletes the current display unless it is the last one; the index goes down by one unless it
// is 0.
bool DeleteDisplay(CQwellDoc& doc, DisplayList list);
// Moves the current index by d when the result names a display.
bool StepDisplay(CQwellDoc& doc, DisplayList list, int d);

}  // namespace qw
