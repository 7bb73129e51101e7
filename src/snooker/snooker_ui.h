#pragma once

namespace qw {

class WorldHost;

// What the game asks of the program that shows it, for the document that hosts the game; the
// program installs its own, and without one the game asks nobody (a headless run).
class SnookerUi {
 public:
  // The "Choose a ball" dialog: the value of the colour chosen (1 red ... 7 black), the
  // preselected value when the user just closes it.
  virtual int ChooseBall(WorldHost& host, int preselected) = 0;
  // The view index (0 to 2 plane views, 3 + k camera k) of the document's active view;
  // -1 when none of its views is active.
  virtual int ActiveViewIndex(const WorldHost& host) = 0;
  // While the player aims, the view whose mouse controller is the game's table keeps the
  // mouse and hides the pointer; false lets any view of the document that holds it go.
  virtual void HoldMouse(WorldHost& host, bool hold) = 0;

 protected:
  ~SnookerUi() = default;
};

// The program's; null by default.
SnookerUi* GetSnookerUi();
void SetSnookerUi(SnookerUi* ui);

}  // namespace qw
