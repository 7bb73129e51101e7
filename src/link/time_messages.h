#pragma once

#include <cstdint>

#include "doc/setting_table.h"

namespace qw {

struct DocumentSettings;

// The time settings a control may change (messages 773 to 777 and 784 to 786).
struct TimeMessage {
  int type = 0;
  // The record's parameterId taken as a whole number.
  std::int32_t n = 0;
  float value = 0.0f;
  float floatData = 0.0f;
  // Also rescale the time scaling.
  bool rescale = false;
};

bool IsTimeMessage(int type);

// Applies the message to the document's clock settings. Refused (false, nothing changed) when
// it would leave settings the clock cannot run with (ClockCanRun).
bool ApplyTimeMessage(DocumentSettings& s, const TimeMessage& m);

// Keeps the real time of a tick between 30 and 50 ms by changing clicksPerDraw; when no count up
// to kMaxClicksPerDraw reaches 30 ms (a zero time step), the count the decrease left stays.
void AdjustClicks(DocumentSettings& s);

}  // namespace qw
