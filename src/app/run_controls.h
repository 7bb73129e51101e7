#pragma once

#include <QObject>

class QAction;
class QLabel;
class QSlider;

namespace qw {

class MainFrame;
class ShellDocument;
class SimulationDocument;

// The run bar at the foot of the main window: one Play/Pause button, Step, the speed slider
// and the large clock, all following the active document.
class RunControls final : public QObject {
  Q_OBJECT

 public:
  // The slider's positions; the middle is the speed the document came with, each end a
  // hundred times slower or faster, on a logarithmic scale.
  static constexpr int kPositions = 200;
  static constexpr double kSpan = 100.0;
  // Shown or hidden between sessions.
  static constexpr const char* kClockKey = "LargeClock";

  explicit RunControls(MainFrame& frame);

  QSlider* SpeedSlider() const { return slider_; }
  QLabel* SpeedText() const { return speedText_; }
  QLabel* Clock() const { return clock_; }

  // The time scaling at a slider position for a document that came with base, and the
  // position nearest a time scaling.
  static double ScalingAt(int position, double base);
  static int PositionOf(double scaling, double base);

 private:
  SimulationDocument* Active() const;
  // The slider and the clock show the active document.
  void Follow();
  void ShowTime(const ShellDocument* document);
  void OnSlider(int position);
  void ShowClock(bool shown);

  MainFrame& frame_;
  QSlider* slider_;
  QLabel* speedText_;
  QLabel* clock_;
  QAction* clockPlace_ = nullptr;
};

}  // namespace qw
