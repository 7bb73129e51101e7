#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "app/recent_files.h"

namespace qw {

class DocumentProvider;
class MainFrame;
class ViewPrinting;

// The application: start-up from the command line, the options kept between sessions, the
// recent-file list, and the commands that are not any window's: New, Open, the user guide,
// About, Exit.
class QwellApp final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kInitialWorldChoice = 2;
  static constexpr int kStartupPopupMs = 7000;
  static constexpr const char* kFileFilter = "Quarkwell Files (*.qw);;All Files (*)";

  explicit QwellApp(DocumentProvider& documents);
  // Writes "Appl Options".
  ~QwellApp() override;

  // Runs the start-up with the program's arguments (the first is the program). Answers an exit
  // code when the program is to end at once: after -REGSERVER or -UNREGSERVER, or when none of
  // the files to open could be opened.
  std::optional<int> Start(const QStringList& arguments);

  MainFrame& Frame() { return *frame_; }
  ViewPrinting& Printing() { return *printing_; }
  RecentFileList& RecentFiles() { return recent_; }
  int LastWorldChoice() const { return lastWorldChoice_; }
  // The command line's "--link-port", if it had one.
  std::optional<int> LinkPort() const { return linkPort_; }

  // "New" (menu, tool bar and Ctrl+N): pauses the running simulation while the choice of world
  // is open, then makes a document of the chosen world; a cancelled choice makes nothing.
  void NewWithChoice();
  // The document of the current new-world index, without asking: the first one at start-up.
  bool NewDocument();
  // Opens a file, or brings its window forward when it is open already.
  bool OpenDocument(const QString& path);
  // "Quarkwell Help" (F1): the user guide in the browser; a message when it is not installed
  // or no browser shows it.
  void ShowHelp();

  // Replaceable for tests: the world choice (default: the dialog) and the file to open
  // (default: the file dialog; empty means cancelled).
  std::function<std::optional<int>(int preselected)> chooseWorld;
  // Called once the main frame exists, before the first document is made.
  std::function<void(MainFrame&)> frameCreated;
  std::function<QString()> chooseFile;
  // The port the link serves pages on, when it does (none by default), and what shows an
  // address in the browser (default: the desktop's choice).
  std::function<std::optional<int>()> servedPort;
  std::function<bool(const QUrl&)> openUrl;

 private:
  void RegisterCommands();
  void OpenRecent(int index);
  void SyncRecentFileActions();
  void RememberFile(const std::string& path);

  DocumentProvider& documents_;
  std::unique_ptr<MainFrame> frame_;
  ViewPrinting* printing_ = nullptr;  // the frame's
  RecentFileList recent_;
  int lastWorldChoice_ = kInitialWorldChoice;
  std::optional<int> linkPort_;
};

}  // namespace qw
