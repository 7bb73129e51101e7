/*
 * Starts the program and carries out its application-wide commands: new and opened documents,
 * recent files, help and leaving. Start parses the command line, loads the options, builds the
 * frame, registers the commands and only then opens documents, since each step uses what the one
 * before set up. Documents come from the provider and are handed to the frame as child windows.
 * Opened and saved paths pass through RememberFile, which keeps the stored list and the menu in
 * step.
 */
#include "app/qwell_app.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiArea>
#include <cstdio>

#include "app/about_dialog.h"
#include "app/app_options.h"
#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/command_line.h"
#include "app/data_directory.h"
#include "app/desktop_registration.h"
#include "app/file_dialogs.h"
#include "app/help_pages.h"
#include "app/link_web_files.h"
#include "app/main_frame.h"
#include "app/new_world_dialog.h"
#include "app/qt_text.h"
#include "app/shell_document.h"
#include "app/view_printing.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "platform/settings_store.h"

namespace qw {

// These function members are defaults that can be replaced before use. The dialogs read frame_
// when they are called, not here, where it is still null.
QwellApp::QwellApp(DocumentProvider& documents) : documents_(documents) {
  chooseWorld = [this](int preselected) { return NewWorldDialog::Ask(preselected, frame_.get()); };
  chooseFile = [this] {
    return FileDialogs::AskOpen(frame_.get(), QStringLiteral("Open"), QString::fromLatin1(kFileFilter));
  };
  servedPort = [] { return std::nullopt; };
  openUrl = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
}

QwellApp::~QwellApp() {
  // The frame goes first, while the members and the global services it may use still exist, and
  // whatever its teardown changes in the context is then written with the options.
  frame_.reset();
  WriteApplOptions(*GlobalContext().settings, GlobalContext());
}

// An empty result means that the program is up and the event loop should run. A number is the exit
// code to end with: 2 for a bad command line, 1 for a failure, 0 for a finished registration.
std::optional<int> QwellApp::Start(const QStringList& arguments) {
  std::vector<std::string> args;
  // Argument 0 is the program's own name.
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(ToStdString(arguments[i]));
  const CommandLine line = ParseCommandLine(args);
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s\n", line.error.c_str());
    return 2;
  }
  linkPort_ = line.linkPort;

  // Registration ends the run before any options are read or a window is made. When both switches
  // are given, registering wins.
  if (line.regServer || line.unregServer) {
    QString error;
    const bool done = line.regServer ? desktop_registration::Register(QCoreApplication::applicationFilePath(), &error)
                                     : desktop_registration::Unregister(&error);
    if (!done) std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return done ? 0 : 1;
  }

  Context& context = GlobalContext();
  ReadApplOptions(*context.settings, context);
  recent_.Load(*context.settings);

  frame_ = std::make_unique<MainFrame>(documents_);
  // The hook sees the frame before its commands are registered and its layout is restored.
  if (frameCreated) frameCreated(*frame_);
  RegisterCommands();
  printing_ = new ViewPrinting(*frame_);
  connect(frame_.get(), &MainFrame::filesDropped, this, [this](const QStringList& paths) {
    for (const QString& path : paths) OpenDocument(path);
  });
  // Embedding and automation have no container to serve here: the program starts as usual.
  frame_->RestoreLayout();

  // Printing from the command line is not offered; such a file is opened instead. Each file
  // named opens in a window of its own; the start fails only when none of them opens.
  bool opened = false;
  // The call stands left of the || so that it is made for every file; the other way round, the
  // first success would skip the rest. A file that opens followed by one that fails leaves opened
  // true.
  for (const std::string& file : line.files) opened = OpenDocument(ToQString(file)) || opened;
  if (line.files.empty() ? !NewDocument() : !opened) return 1;
  frame_->ShowRestored();
  // After the window, so that it is in front even where nothing keeps it on top.
  context.notifier->TimedPopup(std::string(" Quarkwell...\n ") + AboutDialog::kNotice, kStartupPopupMs);
  return std::nullopt;
}

// Needs the frame and the loaded recent list. Where a command has two functions, the first carries
// it out and the second reports its checked or enabled state.
void QwellApp::RegisterCommands() {
  CommandRegistry& c = frame_->Commands();
  c.SetHandler(cmd::kNewWithChoice, [this] { NewWithChoice(); });
  c.SetHandler(cmd::kFileOpen, [this] {
    const QString path = chooseFile();
    if (!path.isEmpty()) OpenDocument(path);
  });
  c.SetHandler(
      cmd::kAskPlayersNames, [] { GlobalContext().askPlayersNamesOption = !GlobalContext().askPlayersNamesOption; },
      [](CommandState& state) { state.checked = GlobalContext().askPlayersNamesOption; });
  c.SetHandler(cmd::kHelp, [this] { ShowHelp(); });
  c.SetHandler(cmd::kAbout, [this] { AboutDialog(frame_.get()).exec(); });
  c.SetHandler(cmd::kExit, [this] { frame_->close(); });
  // The recent file commands have consecutive ids, so slot i is kRecentFile1 + i. Each slot looks
  // up its entry when used, which lets the list change without registering again.
  for (int i = 0; i < recent_.Size(); ++i) {
    c.SetHandler(
        cmd::kRecentFile1 + i, [this, i] { OpenRecent(i); },
        [this, i](CommandState& state) { state.enabled = i < int(recent_.Entries().size()); });
  }
  // Save and Save As give a document its file name: remember it.
  connect(&c, &CommandRegistry::executed, this, [this](int id) {
    if (id != cmd::kFileSave && id != cmd::kFileSaveAs) return;
    if (const ShellDocument* document = frame_->ActiveDocument()) RememberFile(document->PathName());
  });
  SyncRecentFileActions();
}

void QwellApp::ShowHelp() {
  const QString data = DataDirectory();
  const std::optional<QUrl> address = HelpAddress(servedPort(), WebFiles::DefaultDirectory(), data);
  QString problem;
  if (!address) {
    // Either failure leaves its text in problem, and an empty text means the guide was opened. The
    // browser is tried only when there is an address.
    problem = QStringLiteral("The user guide is not installed: %1 is missing.")
                  .arg(data.isEmpty() ? QStringLiteral("share/quarkwell beside the program") : data + "/web/help");
  } else if (!openUrl(*address)) {
    problem = QStringLiteral("No web browser could be started to show the user guide. Its address is %1")
                  .arg(address->toString());
  }
  if (!problem.isEmpty()) {
    GlobalContext().notifier->MessageBox(ToStdString(problem), MessageButtons::Ok, MessageIcon::Warning);
  }
}

void QwellApp::NewWithChoice() {
  Context& context = GlobalContext();
  // The running simulation stands still while the dialog is open, and goes on afterwards.
  const ChildWindow* child = frame_->ActiveChild();
  // The shared pointer keeps the document alive through the modal dialog, so it can be resumed
  // afterwards whatever became of its window.
  const std::shared_ptr<ShellDocument> running = child ? child->SharedDocument() : nullptr;
  // Remembered so that a simulation the user had already paused is not set going by the resume
  // below.
  const bool wasPlaying = running && running->IsPlaying();
  if (running) running->SetPlaying(false);
  const std::optional<int> choice = chooseWorld(lastWorldChoice_);
  if (choice) {
    lastWorldChoice_ = *choice;
    // The choice stands in the context only for this one NewDocument call. Putting the old index
    // back keeps it from becoming the lasting setting; the next dialog is preselected from
    // lastWorldChoice_ instead.
    const int savedIndex = context.newWorldIndex;
    context.newWorldIndex = lastWorldChoice_;
    NewDocument();
    context.newWorldIndex = savedIndex;
  }
  if (running) running->SetPlaying(wasPlaying);
}

bool QwellApp::NewDocument() {
  std::shared_ptr<ShellDocument> document = documents_.NewDocument();
  if (!document) return false;
  frame_->AddChild(std::move(document));
  return true;
}

bool QwellApp::OpenDocument(const QString& path) {
  // Made absolute so that a relative name matches the path of a document already open, and so that
  // the recent list still works from another working directory.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const std::string file = ToStdString(absolute);
  // A file already open is brought to the front instead of being loaded twice. This counts as
  // success and leaves the recent list as it is.
  for (ChildWindow* child : frame_->Children()) {
    if (child->Document()->PathName() == file) {
      frame_->MdiArea()->setActiveSubWindow(child);
      return true;
    }
  }
  std::shared_ptr<ShellDocument> document = documents_.OpenDocument(file);
  if (!document) return false;
  frame_->AddChild(std::move(document));
  RememberFile(file);
  return true;
}

void QwellApp::OpenRecent(int index) {
  if (index >= int(recent_.Entries().size())) return;
  const std::string path = recent_.Entries()[std::size_t(index)];
  // A failed open returns before RememberFile, so the list has not moved and index still names the
  // same entry for the removal.
  if (!OpenDocument(ToQString(path))) {
    // A file that cannot be opened leaves the list.
    recent_.Remove(index);
    recent_.Save(*GlobalContext().settings);
    SyncRecentFileActions();
  }
}

void QwellApp::RememberFile(const std::string& path) {
  // A document without a file name has nothing to remember.
  if (path.empty()) return;
  recent_.Add(path);
  recent_.Save(*GlobalContext().settings);
  SyncRecentFileActions();
}

void QwellApp::SyncRecentFileActions() {
  const auto& entries = recent_.Entries();
  // Goes over all slots, not just the used ones, so that a slot freed by a removal is hidden
  // again. With two entries, slots 0 and 1 show their files and the others vanish.
  for (int i = 0; i < recent_.Size(); ++i) {
    QAction* action = frame_->Commands().Action(cmd::kRecentFile1 + i);
    if (!action) continue;
    const bool used = i < int(entries.size());
    action->setText(used ? ToQString(RecentFileMenuText(i, entries[std::size_t(i)])) : QStringLiteral("Recent File"));
    if (used) action->setStatusTip(QStringLiteral("Open %1").arg(ToQString(entries[std::size_t(i)])));
    // An empty list still shows where the files will be, greyed.
    action->setVisible(used || i == 0);
  }
}

}  // namespace qw
