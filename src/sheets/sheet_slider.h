#pragma once

#include <QScrollBar>
#include <functional>

#include "sheets/slider_steps.h"

namespace qw {

// A slider of the property pages: a scroll bar that changes a value itself. The log and angle
// kinds read the value at the start of each drag (value) and recentre when it ends; the linear
// kind shows a fraction from 0 to 1. apply receives the new value (log, linear) or the change
// of angle. A drag, or a step, is one undoable step: begin and end bracket it.
class SheetSlider final : public QScrollBar {
  Q_OBJECT

 public:
  enum class Kind { Log, Angle, Linear };

  SheetSlider(Kind kind, std::function<double()> value, std::function<void(double)> apply, QWidget* parent);

  // Places the thumb for the present value (the linear kind) or at the centre.
  void Reset();

  std::function<void()> begin;
  std::function<void()> end;

 private:
  void OnAction(int action);
  void OnReleased();
  void Place(int p);

  Kind kind_;
  DragSlider drag_;
  std::function<double()> value_;
  std::function<void(double)> apply_;
};

}  // namespace qw
