#pragma once

#include <QString>

class QLabel;
class QStatusBar;

namespace qw {

// The three panes of the main window's status bar: 0 messages (prompts and the document's
// status line), 1 the simulated time, 2 the achieved time scaling. Prompts of menus and
// buttons cover pane 0 while they show.
class StatusPanes {
 public:
  static constexpr const char* kIdleText = "Ready";
  // Texts whose width the time and scaling panes keep free.
  static constexpr const char* kTimeSample = "NNNNNNNN Seconds since start of sim.";
  static constexpr const char* kPaceSample = "scaling: NNNNNNNNNNN";

  explicit StatusPanes(QStatusBar* bar);

  QString Text(int pane) const;
  void SetText(int pane, const QString& text);
  QLabel* Pane(int pane) const { return panes_[pane]; }

 private:
  QLabel* panes_[3];
};

}  // namespace qw
