#pragma once

#include <QIODevice>
#include <QJsonObject>

namespace qw {

class CQwellDoc;

// Writes the document as JSON, indented as QJsonDocument indents it: versions, title,
// simulated time, every item of its file record by its code name, the object tree of the world
// and the proxy store, the cameras, the traces with the values they recorded at the present
// time, and the data displays, with the members of more beside them. The object tree is
// written an object at a time, so a world of any size is never held as JSON. False when the
// device would not take it.
bool WriteDocumentJson(QIODevice& device, const CQwellDoc& doc, const QJsonObject& more = {});

}  // namespace qw
