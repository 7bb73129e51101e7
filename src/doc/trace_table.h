#pragma once

#include <string>
#include <string_view>

namespace qw {

class CQwellDoc;

// The traces of a document over a run as comma-separated values (RFC 4180): a header row,
// "time" and then each trace's name, and one row per sample, the simulated time and then
// each trace's value. Numbers use '.' whatever the locale, in the shortest form that reads
// back to the same value; a value that is not finite leaves its field empty. Rows end in CRLF.
std::string TraceTableHeader(const CQwellDoc& doc);
// The row of the document's present time: the samples the traces recorded at that time, read
// and not measured again (a measurement would move a difference trace's baseline or run a
// heater). A trace with no sample at that time leaves its field empty.
std::string TraceTableRow(const CQwellDoc& doc);
// A field as it must be written: quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace qw
