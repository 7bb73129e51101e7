#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "app/shell_document.h"
#include "doc/document_view.h"
#include "link/data_handles.h"

namespace qw {

class CQwellDoc;
class DataBars;
class MainFrame;
class SimulationClock;

// A simulation document as the shell sees it; it is also the document's host in the program.
class SimulationDocument final : public ShellDocument, public DocumentHost {
 public:
  // Builds the built-in world at GlobalContext().newWorldIndex.
  SimulationDocument(MainFrame& frame, SimulationClock& clock, QPointer<DataBars> bars);
  // Takes a document read from a file.
  SimulationDocument(MainFrame& frame, SimulationClock& clock, QPointer<DataBars> bars, std::unique_ptr<CQwellDoc> doc);
  ~SimulationDocument() override;

  CQwellDoc& Doc() { return *doc_; }
  const CQwellDoc& Doc() const { return *doc_; }
  // The program's clock runs this document.
  bool RunsTheClock() const;
  // Seconds of the program's millisecond clock, for the mouse's throws.
  double Seconds() const;

  // ShellDocument.
  bool UpdateCommand(int id, CommandState& state) override;
  void RunCommand(int id) override;
  std::string PathName() const override;
  bool SaveModified(const std::string& name) override;
  // Saves to path (asking for one when empty); false after a failure was reported.
  bool Save(const std::string& path);
  DocumentStatus Status() const override;
  std::vector<std::string> CameraNames() const override;
  bool IsPlaying() const override;
  void SetPlaying(bool playing) override;

  // The web-page windows that follow the document.
  LinkedWindows& Linked() { return linked_; }
  // The frame's panes, and then the data bars, show the document as it is now; a throttled
  // refresh within the frame's interval of the last does nothing.
  void RefreshShown(bool throttle);

  // The time scaling the document came with: the middle of the speed slider.
  double OwnTimeScaling() const { return ownTimeScaling_; }
  // Sets the time scaling as the time page does, through the one validation of the settings,
  // and has the clock take it at once; false, with what is wrong in *why, when it is refused.
  // A run control, not an edit: no undo step.
  bool SetTimeScaling(double scaling, std::string* why);

  // The plane views' rotate-and-resize frame: one setting for the whole program.
  static bool& RotateResize();

  // The program's clipboard format for copied objects: the object stream of EditingCommands.
  static constexpr const char* kObjectsMimeType = "application/x-quarkwell-objects";

  // DocumentHost.
  void PostRewind(CQwellDoc* doc) override;
  void RefreshFrame(CQwellDoc* doc, bool force) override;
  void BindTimer(CQwellDoc* doc) override;
  bool AskPlayersNames(CQwellDoc* doc) override;

 private:
  // The editing commands, with the clipboard, the colour dialog and the active view.
  bool UpdateEditingCommand(int id, CommandState& state);
  void RunEditingCommand(int id);
  // Insert: in the middle of the active view, which then takes a click to place it.
  void RunInsertCommand(int id);
  // One main step, pausing first.
  void Step();

  MainFrame& frame_;
  SimulationClock& clock_;
  QPointer<DataBars> bars_;
  std::unique_ptr<CQwellDoc> doc_;
  LinkedWindows linked_;
  double ownTimeScaling_;
  // Posted commands are delivered through this object, so none arrives after the document died.
  QObject mailbox_;
};

}  // namespace qw
