#pragma once

#include <QJsonObject>

namespace qw {

class CQwellDoc;

// The document as JSON: versions, simulated time, every setting by its code name, and the
// object tree of the world.
QJsonObject DocumentToJson(const CQwellDoc& doc);

}  // namespace qw
