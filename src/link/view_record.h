#pragma once

namespace qw {

class CQwellView;
struct ControlRecord;

// The parts of a control record a view takes.
// The view options, only when the record's bReadArrowLog is set.
void ApplyViewOptions(CQwellView& view, const ControlRecord& r);
// fitHeight and referenceExtent.
void ApplyGeometry(CQwellView& view, const ControlRecord& r);
// The background colour, only when the record's bUseBGColour is set.
void ApplyBackground(CQwellView& view, const ControlRecord& r);

// What a control's ViewControl type changes of a view or its camera.
enum class ViewControlResult { Refused, ViewChanged, CameraChanged };
// Types 0, 3, 4, 5 set the view's zoom, sizes and vector scale; 1, 2 orbit the view's camera
// and 20 to 22 turn it into a plane view along an axis. A plane view has no camera to change.
ViewControlResult ViewControl(CQwellView& view, int type, float value);

}  // namespace qw
