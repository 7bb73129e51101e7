#pragma once

namespace qw {

class CQwellDoc;

// What suits the crash worlds (kinds 20 to 25) and the gas worlds (30 to 35), given to a new
// document after its defaults: settings, the displays' traces and copies, and for a gas its
// camera. Trace i of a display set is the i-th of the document's traces, counting from 1.
void ApplyCrashSettings(CQwellDoc& doc, int kind);
void ApplyGasSettings(CQwellDoc& doc, int kind);
// The astronomical worlds: the solar worlds (12, 15, 17), centred, with their cameras (24 for
// the geocentric one, 6 for the comet's), and the satellites of the Earth (14).
void ApplySolarSettings(CQwellDoc& doc, int kind);
void ApplySatelliteSettings(CQwellDoc& doc);

}  // namespace qw
