// What the program publishes for page authors: every open document with what a control can
// reach in it (the objects with their remote ids and the parameters each answers, the
// document's settings and time settings, the traces, displays, views and cameras), each with
// the number a control's record names it by, its unit in the document's units, its range and
// its present value. GET /api/documents.json serves it; `qwell-sim tree` prints a file's.
#pragma once

#include <string>

namespace qw {

class CQwellDoc;
class JsonText;
class LinkHost;

// The form of the text, raised when a member changes meaning.
constexpr int kDocumentTreeSchema = 1;
// Objects listed beyond these are only those that answer pages; the rest are counted.
constexpr int kMaxListedObjects = 500;

// {"schema", "documents": [...]} for the open documents, in the order a record finds them.
std::string DocumentsJson(LinkHost& host);
// The same for one document of that title.
std::string DocumentJson(const std::string& title, CQwellDoc& doc);
// What changes with an edit but not with time: names, ids, ranges, the lists. Two documents
// with the same outline publish the same tree but for their values.
std::string DocumentOutlineKey(CQwellDoc& doc);

}  // namespace qw
