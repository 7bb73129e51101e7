#pragma once

namespace qw {

class CQWObject;
class CQwellDoc;

// Update hints from a document to its views.
namespace Hint {
constexpr int Everything = 0;
constexpr int ObjectRange = 1;  // one object changed; the hint object carries its box
constexpr int Incremental = 2;  // a tick drawn with "redraw only what moves"
constexpr int Buffered = 4;     // a tick drawn through the buffer screen
constexpr int EraseObject = 5;  // erase the hint object
constexpr int Direct = 6;       // a tick drawn directly
}  // namespace Hint

// A view of a document: it is told what changed and repaints as it sees fit.
class DocumentView {
 public:
  virtual void OnUpdate(int hint, CQWObject* hintObject) = 0;
  // The camera of view index deleted is about to go: a view of it, or of a later camera,
  // moves its index so that it keeps a camera to show.
  virtual void OnCameraDeleted(int) {}
  // The world's mouse controller, when it has one, is handed to this view, which also takes
  // the keyboard focus: the document's first view after Rewind, in a world that asks for it.
  virtual void TakeMouseControl() {}

 protected:
  ~DocumentView() = default;
};

// What a document asks of the program that shows it: the main frame, or a headless runner.
class DocumentHost {
 public:
  // Posts "Rewind simulation" for the document: it runs after the current step has finished.
  virtual void PostRewind(CQwellDoc* doc) = 0;
  // Refreshes the data bars, status panes and data handles shown for the document.
  virtual void RefreshFrame(CQwellDoc* doc, bool force) = 0;
  // Re-plans the clock after a change of the time settings.
  virtual void BindTimer(CQwellDoc* doc) = 0;
  // Shows "Who's playing?"; false when the user cancelled.
  virtual bool AskPlayersNames(CQwellDoc* doc) = 0;

 protected:
  ~DocumentHost() = default;
};

}  // namespace qw
