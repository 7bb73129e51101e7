/*
 * Turns scroll bar actions into changes of a value. A drag runs from begin on press, through
 * OnAction for each move, to OnReleased, while a step does all three inside one OnAction. The
 * linear kind maps the thumb directly to a fraction; the log and angle kinds go through drag_,
 * which holds the state of the drag between moves.
 */
#include "sheets/sheet_slider.h"

namespace qw {

namespace {

// Linear also maps to Log here, but OnAction and OnReleased leave drag_ unused for that kind.
DragSlider::Kind DragKind(SheetSlider::Kind kind) {
  return kind == SheetSlider::Kind::Angle ? DragSlider::Kind::Angle : DragSlider::Kind::Log;
}

}  // namespace

SheetSlider::SheetSlider(Kind kind, std::function<double()> value, std::function<void(double)> apply, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent),
      kind_(kind),
      drag_(DragKind(kind)),
      value_(std::move(value)),
      apply_(std::move(apply)) {
  setRange(SliderRange::kMin, SliderRange::kMax);
  setPageStep(20);
  setMinimumWidth(160);
  connect(this, &QAbstractSlider::actionTriggered, this, &SheetSlider::OnAction);
  connect(this, &QAbstractSlider::sliderPressed, this, [this] {
    if (begin) begin();
  });
  connect(this, &QAbstractSlider::sliderReleased, this, &SheetSlider::OnReleased);
  Reset();
}

void SheetSlider::Reset() {
  // The thumb the user holds stays where it is.
  if (isSliderDown()) return;
  Place(kind_ == Kind::Linear ? ThumbOfFraction(value_()) : SliderRange::kMid);
}

void SheetSlider::Place(int p) {
  // Moving the thumb from here must not count as the user's move.
  const QSignalBlocker quiet(this);
  setSliderPosition(p);
}

// Qt emits actionTriggered after moving the slider position but before updating the value, so
// sliderPosition() is already the new place and a Place call here decides where the thumb ends up.
void SheetSlider::OnAction(int action) {
  // A step is a drag of its own: it starts, moves and ends at once.
  const bool step = action != SliderMove;
  if (step && begin) begin();
  double stepFactor = 0.0;
  const bool log = kind_ == Kind::Log;
  const double line = kind_ == Kind::Linear ? kLinearLine : log ? DragSlider::kLogLine : DragSlider::kAngleLine;
  const double page = kind_ == Kind::Linear ? kLinearPage : log ? DragSlider::kLogPage : DragSlider::kAnglePage;
  switch (action) {
    // Steps scale the present value. With a line of 0.1, a value of 5 goes up to 5.5, and a step
    // back down gives 4.95, not 5.
    case SliderSingleStepAdd: stepFactor = 1.0 + line; break;
    case SliderSingleStepSub: stepFactor = 1.0 - line; break;
    case SliderPageStepAdd: stepFactor = 1.0 + page; break;
    case SliderPageStepSub: stepFactor = 1.0 - page; break;
    default: break;
  }
  const int p = action == SliderToMinimum   ? SliderRange::kMin
                : action == SliderToMaximum ? SliderRange::kMax
                                            : sliderPosition();
  if (kind_ == Kind::Linear) {
    const double fraction = stepFactor != 0.0 ? value_() * stepFactor : FractionAt(p);
    apply_(fraction);
    Place(ThumbOfFraction(fraction));
  } else {
    // The start value is read at the first move, not at the press. An angle starts from 0 because
    // apply expects the change of angle.
    if (!drag_.Dragging()) drag_.Begin(kind_ == Kind::Angle ? 0.0 : value_());
    apply_(stepFactor != 0.0 ? drag_.Multiply(stepFactor) : drag_.SetFromPosition(p));
    if (step) drag_.End();
    Place(drag_.Thumb());
  }
  if (step && end) end();
}

// Log and angle thumbs return to the centre for the next drag; a linear thumb stays, as its place
// shows the value.
void SheetSlider::OnReleased() {
  if (kind_ != Kind::Linear) {
    drag_.End();
    Place(SliderRange::kMid);
  }
  if (end) end();
}

}  // namespace qw
