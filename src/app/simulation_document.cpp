/*
 * Ties one CQwellDoc to the frame, the shared clock, the data bars and the message boxes.
 * UpdateCommand and RunCommand sort an id the same way: editing commands first, then the insert
 * range, then a switch; a new command has to be added to both. The document calls back through its
 * host pointer, which both constructors set and the destructor clears. Those callbacks go on to
 * the clock, the frame or a dialog.
 */
#include "app/simulation_document.h"

#include <QTimer>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/data_bars.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/players_dialog.h"
#include "app/qt_text.h"
#include "app/simulation_view.h"
#include "doc/camera.h"
#include "doc/document_file.h"
#include "doc/editing_commands.h"
#include "doc/insert_objects.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/setting_table.h"
#include "doc/simulation_clock.h"
#include "doc/units.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {

SimulationDocument::SimulationDocument(MainFrame& frame, SimulationClock& clock, QPointer<DataBars> bars)
    : frame_(frame), clock_(clock), bars_(std::move(bars)), doc_(std::make_unique<CQwellDoc>()) {
  doc_->host = this;
  BuildNewDocument(*doc_, GlobalContext().newWorldIndex);
  // Read after the build, so it takes in whatever pace the built world sets.
  ownTimeScaling_ = doc_->timeScaling;
}

// ownTimeScaling_ reads the member doc_, since the move has already emptied the parameter. This
// relies on the header declaring doc_ before ownTimeScaling_, and on doc not being null.
SimulationDocument::SimulationDocument(MainFrame& frame, SimulationClock& clock, QPointer<DataBars> bars,
                                       std::unique_ptr<CQwellDoc> doc)
    : frame_(frame), clock_(clock), bars_(std::move(bars)), doc_(std::move(doc)), ownTimeScaling_(doc_->timeScaling) {
  doc_->host = this;
}

SimulationDocument::~SimulationDocument() {
  // The body runs while doc_ still exists, so the clock and the bars can let go of it by address.
  // The host is cleared last, before doc_ is destroyed, so its destructor finds no half-destroyed
  // host to call.
  clock_.UnbindTimer(doc_.get());
  if (bars_) bars_->ForgetDocument(doc_.get());
  doc_->host = nullptr;
}

bool SimulationDocument::UpdateCommand(int id, CommandState& state) {
  if (EditingCommands::Serves(id)) return UpdateEditingCommand(id, state);
  // Insert ids run in the order of InsertKinds(): kFirstInsert + 2 is entry 2.
  if (id >= cmd::kFirstInsert && id <= cmd::kLastInsert) {
    state.enabled = CanInsert(*doc_, InsertKinds()[std::size_t(id - cmd::kFirstInsert)].kind);
    return true;
  }
  switch (id) {
    case cmd::kRewind:
    case cmd::kFileSave:
    // Rewind and Save As are always enabled; only Save is off, and only for a placeholder
    // document.
    case cmd::kFileSaveAs: state.enabled = !doc_->isPlaceholder || id != cmd::kFileSave; return true;
    case cmd::kStep: state.enabled = doc_->world && !doc_->isPlaceholder; return true;
    case cmd::kTimePane:
      state.enabled = true;
      state.text = TimeText(doc_->simTime, doc_->timeUnitIndex, doc_->timeLabel, false);
      return true;
    default: return false;
  }
}

void SimulationDocument::RunCommand(int id) {
  if (EditingCommands::Serves(id)) {
    RunEditingCommand(id);
    return;
  }
  if (id >= cmd::kFirstInsert && id <= cmd::kLastInsert) {
    RunInsertCommand(id);
    return;
  }
  switch (id) {
    case cmd::kStep: Step(); break;
    case cmd::kRewind:
      doc_->Rewind();
      emit frame_.documentRewound(this);
      break;
    case cmd::kFileSave: Save(doc_->pathName); break;
    case cmd::kFileSaveAs: Save({}); break;
    default: break;
  }
}

std::vector<std::string> SimulationDocument::CameraNames() const {
  std::vector<std::string> names;
  for (const auto& camera : doc_->cameras) names.push_back(camera->name);
  return names;
}

std::string SimulationDocument::PathName() const { return doc_->pathName; }

bool SimulationDocument::Save(const std::string& path) {
  std::string target = path;
  if (target.empty()) {
    // The file's own place and name, or the window's name in the folder used last.
    const QString suggested =
        doc_->pathName.empty() ? frame_.DocumentName(this) + QStringLiteral(".qw") : ToQString(doc_->pathName);
    target = ToStdString(FileDialogs::AskSave(&frame_, QStringLiteral("Save As"),
                                              {QStringLiteral("Quarkwell Files (*.qw)")}, suggested));
    if (target.empty()) return false;
  }
  // The file opens in the view the document's window in front shows, maximized as it is.
  DocumentSaveOptions options;
  if (const ChildWindow* window = frame_.FrontWindowOf(this)) {
    options.childMaximized = window->isMaximized();
    // Set before the file is written; with no window in front the earlier index stays.
    if (const ShellView* view = window->View()) doc_->savedViewIndex = view->ViewIndex();
  }
  std::string error;
  if (SaveDocumentFile(*doc_, target, &error, options)) return true;
  GlobalContext().notifier->MessageBox(error, MessageButtons::Ok, MessageIcon::Error);
  return false;
}

// True means the caller may go on: nothing was modified, the save worked, or the user declined it.
// Cancel gives false, and so does Yes when the file dialog is cancelled or writing fails, so the
// changes are not lost.
bool SimulationDocument::SaveModified(const std::string& name) {
  if (!doc_->modified) return true;
  switch (GlobalContext().notifier->MessageBox("Save changes to " + name + "?", MessageButtons::YesNoCancel,
                                               MessageIcon::Question)) {
    case MessageAnswer::Yes: return Save(doc_->pathName);
    case MessageAnswer::No: return true;
    default: return false;
  }
}

DocumentStatus SimulationDocument::Status() const {
  return {doc_->simTime,    doc_->timeUnitIndex, doc_->timeLabel, doc_->paceMeter.Average(),
          doc_->statusText, doc_->reloading != 0};
}

void SimulationDocument::PostRewind(CQwellDoc* doc) {
  // Zero delay runs the rewind from the event loop, after the caller has returned. The doc pointer
  // is only compared, not followed.
  QTimer::singleShot(0, &mailbox_, [this, doc] {
    if (doc != doc_.get()) return;
    doc_->Rewind();
    emit frame_.documentRewound(this);
  });
}

void SimulationDocument::RefreshFrame(CQwellDoc*, bool) { RefreshShown(false); }

void SimulationDocument::RefreshShown(bool throttle) {
  // When the frame skips a throttled refresh the bars skip it too, so both show the same moment.
  if (!frame_.RefreshFrame(*this, throttle)) return;
  if (bars_) bars_->Refresh(*doc_);
}

void SimulationDocument::BindTimer(CQwellDoc* doc) { clock_.BindTimer(doc); }

bool SimulationDocument::RunsTheClock() const { return clock_.BoundDocument() == doc_.get(); }

double SimulationDocument::Seconds() const { return clock_.TimeSource().TickCount() / 1000.0; }

bool SimulationDocument::IsPlaying() const { return doc_->IsPlaying(); }

void SimulationDocument::Step() {
  // Pausing goes through SetPlaying so the views hear of it before the world moves.
  if (IsPlaying()) {
    SetPlaying(false);
    frame_.RebuildEditingBar();
  }
  clock_.Step(doc_.get());
}

bool SimulationDocument::SetTimeScaling(double scaling, std::string* why) {
  // A refused value returns here, leaving the modified flag and the clock untouched.
  if (!ChangeSetting(*doc_, Setting::kTimeScaling, scaling, why)) return false;
  doc_->modified = 1;
  // The clock plans its ticks from the new pace at once.
  if (RunsTheClock()) clock_.BindTimer(doc_.get());
  return true;
}

void SimulationDocument::RunInsertCommand(int id) {
  const InsertKindInfo& kind = InsertKinds()[std::size_t(id - cmd::kFirstInsert)];
  // The view counts only if this document is the active one. Otherwise the object goes to
  // viewOrigin and no placing click is awaited.
  auto* view = frame_.ActiveDocument() == this ? dynamic_cast<SimulationView*>(frame_.ActiveView()) : nullptr;
  const InsertPlace place = view ? view->InsertPlaceHere() : InsertPlace{doc_->viewOrigin};
  CQWObject* made = Insert(*doc_, kind.kind, place);
  if (made && view && kind.placed) view->AwaitPlacing(made, kind.title);
}

void SimulationDocument::SetPlaying(bool playing) {
  if (playing) {
    doc_->Play();
  } else {
    doc_->Pause();
  }
  for (DocumentView* view : doc_->Views()) {
    if (auto* shown = dynamic_cast<SimulationView*>(view)) shown->OnPlayStateChanged();
  }
}

bool SimulationDocument::AskPlayersNames(CQwellDoc* doc) {
  // The qualifier is needed: inside the class the plain name finds this one-argument member and
  // hides the free function.
  return qw::AskPlayersNames(&frame_, doc->playerNames[0], doc->playerNames[1]);
}

}  // namespace qw
