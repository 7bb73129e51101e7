#pragma once

#include <QJsonObject>

namespace qw {

class CQwellDoc;

// The document as JSON: versions, title, simulated time, every item of its file record by its
// code name, the object tree of the world and the proxy store, the cameras, the traces with
// their current values, and the data displays. Reading the traces' values may measure them.
QJsonObject DocumentToJson(CQwellDoc& doc);

}  // namespace qw
