#pragma once

#include <QJsonObject>

namespace qw {

class CQwellDoc;

// The document as JSON: versions, title, simulated time, every item of its file record by its
// code name, the object tree of the world and the proxy store, the cameras, the traces with
// the values they recorded at the present time, and the data displays.
QJsonObject DocumentToJson(const CQwellDoc& doc);

}  // namespace qw
