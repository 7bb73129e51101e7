#pragma once

namespace qw {

class CQwellDoc;

// What the game asks of the program that shows it; the program installs its own, and
// without one the game asks nobody (a headless run).
class SnookerUi {
 public:
  // The "Choose a ball" dialog: the value of the colour chosen (1 red ... 7 black), the
  // preselected value when the user just closes it.
  virtual int ChooseBall(CQwellDoc& doc, int preselected) = 0;
  // The view index (0 to 2 plane views, 3 + k camera k) of the document's active view;
  // -1 when none of its views is active.
  virtual int ActiveViewIndex(const CQwellDoc& doc) = 0;
  // While the player aims, the view whose mouse controller is the game's table keeps the
  // mouse and hides the pointer; false lets any view of doc that holds it go.
  virtual void HoldMouse(CQwellDoc& doc, bool hold) = 0;

 protected:
  ~SnookerUi() = default;
};

// The program's; null by default.
SnookerUi* GetSnookerUi();
void SetSnookerUi(SnookerUi* ui);

}  // namespace qw
