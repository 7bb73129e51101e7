/*
 * Builds the header and the rows of a comma-separated table from the traces' recorded samples.
 * Both walk doc.traces in the same order, so adding or removing a trace between them would shift
 * the columns.
 */
#include "doc/trace_table.h"

#include <cmath>

#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "platform/number_text.h"

namespace qw {

namespace {

constexpr const char* kRowEnd = "\r\n";

template <class T>
std::string Number(T v) {
  return std::isfinite(v) ? ShortestNumberText(v) : std::string();
}

}  // namespace

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the field is doubled: a"b is written as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string TraceTableHeader(const CQwellDoc& doc) {
  std::string row = "time";
  for (const auto& t : doc.traces) row += "," + CsvField(t->name);
  return row + kRowEnd;
}

std::string TraceTableRow(const CQwellDoc& doc) {
  std::string row = Number(doc.simTime);
  for (const auto& t : doc.traces) {
    // Call this before simTime moves on, since only a newest sample of exactly that time is found.
    const std::optional<float> recorded = t->samples.NewestAt(doc.simTime);
    row += "," + (recorded ? Number(*recorded) : std::string());
  }
  return row + kRowEnd;
}

}  // namespace qw
