#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/command_target.h"
#include "core/view_parameters.h"

// The seam between the program shell and the simulation document.
//
// The shell (frame, menus, tool bars, status bar, MDI children) knows a document only through
// the three interfaces below. To connect the real document:
//
//   * wrap it in a ShellDocument. Commands reach it through UpdateCommand/RunCommand with the
//     numbers of app/command_ids.h: Rewind (32781), the editing and display commands, Save
//     (57603), Save As (57604), and the simulated-time pane (32818, whose update sets `text`).
//     Play (32783) and Pause (32782) are the frame's: they set the active document's play
//     state (SetPlaying); a document that pauses itself just clears its own state and the
//     editing bar follows at the next update.
//   * derive its view widget from ShellView; view commands (32780 view mode, 32773 tracks,
//     32854 orbits, 32809 mouse control, 32793/32794 look from/at, printing) are routed to the
//     active view first, then to its document.
//   * implement DocumentProvider and hand it to QwellApp in main.cpp instead of the placeholder.
//
// Update hints go from the document to its views directly (the document keeps its views); the
// shell is not involved. The clock binds through MainFrame::activeDocumentChanged, and the
// document refreshes the status panes with MainFrame::RefreshFrame after its steps; the rest of
// that refresh (traces, data bars, linked texts, data handles) is the caller's, done only when
// RefreshFrame answers true.
namespace qw {

// What the status bar shows of a document.
struct DocumentStatus {
  double simTime = 0.0;
  int timeUnitIndex = 8;
  std::string timeLabel;
  float pace = 0.0f;       // the pace meter's average: achieved simulated seconds per second
  std::string statusText;  // a game's score line, usually empty
  bool reloading = false;  // while set the frame shows nothing new
};

class ShellDocument : public CommandTarget {
 public:
  // The file the document was read from or saved to; empty for a new document.
  virtual std::string PathName() const = 0;
  virtual DocumentStatus Status() const = 0;
  // Names of the document's cameras in list order, for the view-mode list.
  virtual std::vector<std::string> CameraNames() const = 0;
  // Called before the last window of the document closes and before the program ends: may ask
  // to save, naming the document as its windows' titles do. False keeps the document open.
  virtual bool SaveModified(const std::string& /*name*/) { return true; }
  // Each document plays and pauses on its own. A document without a clock keeps the state here.
  virtual bool IsPlaying() const { return playing_; }
  virtual void SetPlaying(bool playing) { playing_ = playing; }

 private:
  bool playing_ = true;
};

// The widget an MDI child shows. The child window owns it and deletes it before letting go
// of the document, so a view may use its document in its destructor.
class ShellView : public QWidget, public CommandTarget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  ~ShellView() override;
  // 0 front, 1 side, 2 top, 3 + k camera k.
  virtual int ViewIndex() const = 0;
  // The view-mode list's choice.
  virtual void SetViewIndex(int index) = 0;
  // Draws in the program's picture style from now on.
  virtual void SetPictureStyle(const PictureStyle&) {}
  // Space is held down over the view (the frame plays or pauses when it comes up): a drag may
  // pan the view meanwhile.
  virtual void HoldSpace(bool /*held*/) {}
  // A drag took the held Space since it went down; its release then neither plays nor pauses.
  virtual bool SpaceWasUsed() const { return false; }
};

// Makes documents and their views.
class DocumentProvider {
 public:
  virtual ~DocumentProvider() = default;
  // A new document of the built-in world GlobalContext().newWorldIndex; null on failure.
  virtual std::shared_ptr<ShellDocument> NewDocument() = 0;
  // A document read from a file; null after the failure has been reported to the user.
  virtual std::shared_ptr<ShellDocument> OpenDocument(const std::string& path) = 0;
  // A view of `document`; the caller takes ownership.
  virtual ShellView* CreateView(const std::shared_ptr<ShellDocument>& document) = 0;
};

}  // namespace qw
