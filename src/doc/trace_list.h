#pragma once

namespace qw {

class CParamTrace;
class CQWObject;
class CQwellDoc;

// The document's traces as the graph sheet edits them.

// trace when it is one of the document's traces, else the first trace (null without any): a
// page that remembers a trace never edits one that went away.
CParamTrace* ValidTrace(const CQwellDoc& doc, const CParamTrace* trace);
// Appends a copy of source's settings, named with "new" appended, and answers it; without a
// source a trace of the defaults named "new".
CParamTrace* AddTraceCopy(CQwellDoc& doc, const CParamTrace* source);
// Takes the trace out of the document and deletes it, after every display has let go of it.
void DeleteTrace(CQwellDoc& doc, CParamTrace* trace);
// What "Pick Obj." measures: null for an empty selection; else the first bond of the selection,
// failing that its first object.
CQWObject* PickFromSelection(const CQwellDoc& doc);

}  // namespace qw
