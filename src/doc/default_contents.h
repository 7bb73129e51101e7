#pragma once

namespace qw {

class CQwellDoc;

// The four cameras every new document starts with, "CameraA" to "CameraD", appended.
void AddDefaultCameras(CQwellDoc& doc);
// The traces "TraceA" to "TraceD" and one display of each kind, appended: the distribution
// and the graph follow TraceA, the attractor plots TraceA, TraceB and TraceC.
void AddDefaultTracesAndDisplays(CQwellDoc& doc);

}  // namespace qw
