#pragma once

#include <QPointer>
#include <QWidget>

#include "snooker/snooker_ui.h"

namespace qw {

class CQwellDoc;
class MainFrame;
class WorldHost;

// "Choose a ball", asked when a player has potted a red. Answers the value of the colour
// chosen (1 red ... 7 black); the preselected one when the dialog is just closed.
int ChooseBall(QWidget* parent, int preselected);

// What the snooker game asks of the program: the nomination dialog, the view the player looks
// through, and the mouse held by that view while the player aims.
class SnookerWindows final : public SnookerUi {
 public:
  explicit SnookerWindows(MainFrame& frame);
  ~SnookerWindows();
  SnookerWindows(const SnookerWindows&) = delete;
  SnookerWindows& operator=(const SnookerWindows&) = delete;

  int ChooseBall(WorldHost& host, int preselected) override;
  int ActiveViewIndex(const WorldHost& host) override;
  void HoldMouse(WorldHost& host, bool hold) override;

 private:
  // The open document whose world host is host; null for none. Not while the frame closes its
  // windows.
  const CQwellDoc* DocumentOf(const WorldHost& host) const;
  // The active view when it shows the document of host; null otherwise.
  QWidget* ActiveViewOf(const WorldHost& host) const;

  MainFrame& frame_;
  // A view closed while it holds the mouse leaves this null.
  QPointer<QWidget> holding_;
};

}  // namespace qw
