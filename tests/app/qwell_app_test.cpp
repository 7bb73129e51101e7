/*
 * Drives the application object through its commands, with a fake document provider and the
 * notifier and settings of the global context. Start builds a fresh application and gives no value
 * when the program should keep running, or an exit code when it should stop. Questions are
 * answered either by replacing the application's hooks, such as chooseWorld and openUrl, or by
 * arming WhenModal before the command that opens a real dialog. Tests that change environment
 * variables put them back at the end, because the whole run shares one process.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <set>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/desktop_registration.h"
#include "app/help_pages.h"
#include "app/main_frame.h"
#include "app/new_world_dialog.h"
#include "app/qwell_app.h"
#include "app/window_placement.h"
#include "doc/world_table.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "platform/settings_store.h"
#include "shell_fakes.h"
#include "when_modal.h"

namespace qw {
namespace {

using test::WhenModal;

// An unreadable file gives an empty text, so a missing file makes the searches for its contents
// fail.
std::string FileText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

class QwellAppTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobalContext(); }
  // The application goes first because it works through the global context, which is reset only
  // afterwards.
  void TearDown() override {
    app.reset();
    ResetGlobalContext();
  }
  // Starts with the given arguments after the program name.
  std::optional<int> Start(QStringList args = {}) {
    // The new application is built before the assignment destroys the old one, so tests that start
    // twice call app.reset() in between to keep the two from overlapping.
    app = std::make_unique<QwellApp>(provider);
    args.prepend(QStringLiteral("Qwell"));
    return app->Start(args);
  }
  ScriptedNotifier& Notices() { return static_cast<ScriptedNotifier&>(*GlobalContext().notifier); }

  // Declared before app and so destroyed after it. It also survives app.reset(), which means its
  // record of worlds and files keeps growing over several starts in one test.
  test::FakeProvider provider;
  std::unique_ptr<QwellApp> app;
};

TEST_F(QwellAppTest, StartingWithoutArgumentsShowsOneNewDocumentOfWorldZero) {
  ASSERT_EQ(Start(), std::nullopt);
  EXPECT_EQ(provider.worldsAsked, std::vector<int>{0});
  ASSERT_EQ(app->Frame().Children().size(), 1u);
  EXPECT_TRUE(app->Frame().isVisible());
  ASSERT_FALSE(Notices().notices.empty());
  const ScriptedNotifier::Notice& popup = Notices().notices.back();
  EXPECT_EQ(popup.kind, ScriptedNotifier::Notice::Popup);
  EXPECT_EQ(popup.text.rfind(" Quarkwell...\n", 0), 0u) << popup.text;
  EXPECT_EQ(popup.a, 7000);
}

TEST_F(QwellAppTest, NewPausesWhileAskingAndMakesTheChosenWorld) {
  ASSERT_EQ(Start(), std::nullopt);
  std::vector<int> preselected;
  std::vector<bool> playingWhileAsked;
  // The hook captures this by reference, so changing it later turns the same hook from a choice
  // into a cancel.
  std::optional<int> answer = 5;
  app->chooseWorld = [&](int shown) {
    preselected.push_back(shown);
    // Sampled while the question is open; afterwards the simulation plays again, so a later check
    // could not show the pause.
    playingWhileAsked.push_back(app->Frame().ActiveDocument()->IsPlaying());
    return answer;
  };
  // A value unlike the chosen world 5, so an index left behind by the command would show.
  GlobalContext().newWorldIndex = 1;
  ShellDocument* running = app->Frame().ActiveDocument();

  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kNewWithChoice));
  EXPECT_EQ(provider.worldsAsked.back(), 5);
  // Afterwards the simulation that stood still plays again and the new-world index is what it was.
  EXPECT_TRUE(running->IsPlaying());
  EXPECT_TRUE(app->Frame().ActiveDocument()->IsPlaying());
  EXPECT_EQ(GlobalContext().newWorldIndex, 1);

  // Cancelled: nothing is made, and what was running goes on; the world chosen last time
  // was preselected.
  answer = std::nullopt;
  ShellDocument* active = app->Frame().ActiveDocument();
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kNewWithChoice));
  EXPECT_EQ(preselected, (std::vector<int>{QwellApp::kInitialWorldChoice, 5}));
  EXPECT_EQ(playingWhileAsked, (std::vector<bool>{false, false}));
  EXPECT_EQ(app->Frame().Children().size(), 2u);
  EXPECT_EQ(app->Frame().ActiveDocument(), active);
  EXPECT_TRUE(active->IsPlaying());
  EXPECT_EQ(GlobalContext().newWorldIndex, 1);

  // A simulation paused before stays paused.
  ShellDocument* paused = app->Frame().ActiveDocument();
  // The answer is still empty here, so the command is cancelled and has to restore the paused
  // state, not simply start playing.
  paused->SetPlaying(false);
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kNewWithChoice));
  EXPECT_FALSE(paused->IsPlaying());
}

// One command, one behaviour: the key the menu shows beside New is New's, and no other
// command answers it.
TEST_F(QwellAppTest, CtrlNAsksForTheWorldAsTheMenuDoes) {
  ASSERT_EQ(Start(), std::nullopt);
  CommandRegistry& commands = app->Frame().Commands();
  const QKeySequence ctrlN(QStringLiteral("Ctrl+N"));
  for (const int id : commands.Ids()) {
    // Comparing two truth values checks both directions: New must have the key and every other
    // command must not.
    EXPECT_EQ(commands.Action(id)->shortcut() == ctrlN, id == cmd::kNewWithChoice) << id;
  }
  EXPECT_TRUE(commands.Action(cmd::kNewWithChoice)->text().endsWith("\tCtrl+N"));

  int asked = 0;
  app->chooseWorld = [&](int) -> std::optional<int> {
    ++asked;
    return 4;
  };
  commands.Action(cmd::kNewWithChoice)->trigger();
  // A second connection on the action would ask twice and give 2.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(provider.worldsAsked.back(), 4);
}

TEST_F(QwellAppTest, TheNewDialogListsTheWorldsInOrderAndAnswersTheChoice) {
  NewWorldDialog dialog(2);
  ASSERT_EQ(dialog.WorldList()->count(), kWorldCount);
  for (int i = 0; i < kWorldCount; ++i) EXPECT_EQ(dialog.WorldList()->itemText(i), WorldAt(i)->name) << i;
  EXPECT_EQ(dialog.Choice(), 2);
  EXPECT_EQ(dialog.windowTitle(), "Create new simulation");

  // The real dialog through the command: pick "solar system".
  ASSERT_EQ(Start(), std::nullopt);
  // Armed before Execute, because the modal dialog holds that call until the callback accepts it.
  WhenModal([](QDialog* shown) {
    auto* list = shown->findChild<QComboBox*>("worldList");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->currentIndex(), 2);
    list->setCurrentIndex(5);
    shown->accept();
  });
  app->Frame().Commands().Execute(cmd::kNewWithChoice);
  EXPECT_EQ(provider.worldsAsked.back(), 5);
  EXPECT_EQ(app->LastWorldChoice(), 5);

  // Escape cancels, creating nothing; the choice before stays preselected.
  const std::size_t made = provider.worldsAsked.size();
  int shownWith = -1;
  bool hasCancel = false;
  WhenModal([&](QDialog* shown) {
    auto* list = shown->findChild<QComboBox*>("worldList");
    shownWith = list->currentIndex();
    for (const QPushButton* button : shown->findChildren<QPushButton*>()) hasCancel |= button->text() == "Cancel";
    // The selection is moved before Escape, so a dialog that stored its choice too early would
    // leave 8 as the last choice instead of 5.
    list->setCurrentIndex(8);
    QTest::keyClick(shown, Qt::Key_Escape);
  });
  app->Frame().Commands().Execute(cmd::kNewWithChoice);
  EXPECT_EQ(shownWith, 5);
  EXPECT_TRUE(hasCancel);
  EXPECT_EQ(provider.worldsAsked.size(), made);
  EXPECT_EQ(app->LastWorldChoice(), 5);
}

TEST(NewWorldDialog, DescribesAndShowsTheSelectedWorld) {
  QTemporaryDir pictures;
  QImage drawn(480, 360, QImage::Format_RGB32);
  drawn.fill(Qt::red);
  // Pictures are looked up by world index in the file name; with number 5 alone saved, world 2
  // serves as the world without one.
  ASSERT_TRUE(drawn.save(pictures.filePath("world-5.png")));
  NewWorldDialog dialog(2, nullptr, pictures.path());
  EXPECT_EQ(dialog.Description()->text(), WorldAt(2)->description);
  // A world without its picture shows none.
  EXPECT_TRUE(dialog.Picture()->pixmap().isNull());

  dialog.WorldList()->setCurrentIndex(5);
  EXPECT_EQ(dialog.Description()->text(), WorldAt(5)->description);
  const QImage shown = dialog.Picture()->pixmap().toImage();
  EXPECT_EQ(shown.size(), QSize(NewWorldDialog::kPictureWidth, NewWorldDialog::kPictureHeight));
  EXPECT_EQ(shown.pixelColor(120, 90), QColor(Qt::red));

  // Every world has a line of its own.
  std::set<std::string> lines;
  for (int i = 0; i < kWorldCount; ++i) {
    EXPECT_GT(std::strlen(WorldAt(i)->description), 20u) << i;
    // The set holds std::string and so compares contents, not pointers; two worlds with the same
    // text would leave it smaller than kWorldCount.
    lines.insert(WorldAt(i)->description);
  }
  EXPECT_EQ(lines.size(), std::size_t(kWorldCount));
}

TEST_F(QwellAppTest, OpensTheFileGivenAndRemembersIt) {
  QTemporaryDir dir;
  const QString path = dir.filePath("moon.qw");
  ASSERT_EQ(Start({path}), std::nullopt);
  ASSERT_EQ(app->Frame().Children().size(), 1u);
  // A named file takes the place of the default new document, so the provider is asked for no
  // world.
  EXPECT_TRUE(provider.worldsAsked.empty());
  EXPECT_EQ(app->Frame().Children()[0]->windowTitle(), "moon.qw");
  EXPECT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{path.toStdString()});
  EXPECT_EQ(GlobalContext().settings->GetString("Recent File List", "File1", ""), path.toStdString());
  EXPECT_EQ(app->Frame().Commands().Action(cmd::kRecentFile1)->text(), "&1 " + path);

  // Open again: the window comes forward, nothing is read twice.
  EXPECT_TRUE(app->OpenDocument(path));
  EXPECT_EQ(provider.opened.size(), 1u);
  EXPECT_EQ(app->Frame().Children().size(), 1u);
}

// Each file named on the command line opens in its own window, the last one in front.
TEST_F(QwellAppTest, OpensEveryFileGiven) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a.qw"), b = dir.filePath("b.qw");
  ASSERT_EQ(Start({a, "/nowhere/missing.qw", b}), std::nullopt);
  // The record holds attempts, the failed one included. One missing file among good ones neither
  // ends the start nor stops the files after it from opening.
  EXPECT_EQ(provider.opened, (std::vector<std::string>{a.toStdString(), "/nowhere/missing.qw", b.toStdString()}));
  ASSERT_EQ(app->Frame().Children().size(), 2u);
  EXPECT_EQ(app->Frame().Children()[0]->windowTitle(), "a.qw");
  EXPECT_EQ(app->Frame().ActiveChild()->windowTitle(), "b.qw");
  EXPECT_TRUE(provider.worldsAsked.empty());
}

TEST_F(QwellAppTest, AFileThatCannotBeOpenedEndsTheStartAndLeavesTheRecentList) {
  // When no named file can be opened the start gives exit code 1, for a single name as for
  // several.
  EXPECT_EQ(Start({"/nowhere/missing.qw"}), 1);
  app.reset();
  EXPECT_EQ(Start({"/nowhere/missing.qw", "/nowhere/missing-too.qw"}), 1);
  app.reset();

  // Written before Start, because the new application takes its recent list from the settings.
  GlobalContext().settings->WriteString("Recent File List", "File1", "/nowhere/there.qw");
  GlobalContext().settings->WriteString("Recent File List", "File2", "/nowhere/missing.qw");
  ASSERT_EQ(Start(), std::nullopt);
  app->Frame().Commands().Refresh();
  ASSERT_TRUE(app->Frame().Commands().Action(cmd::kRecentFile1 + 1)->isEnabled());
  // This is the second entry. Its file cannot be opened, so the command drops it from the list,
  // and File2 is overwritten with an empty text rather than left with the old path.
  app->Frame().Commands().Execute(cmd::kRecentFile1 + 1);
  EXPECT_EQ(app->RecentFiles().Entries(), std::vector<std::string>{"/nowhere/there.qw"});
  EXPECT_EQ(GlobalContext().settings->GetString("Recent File List", "File2", "?"), "");
  EXPECT_FALSE(app->Frame().Commands().Action(cmd::kRecentFile1 + 1)->isEnabled());
}

TEST_F(QwellAppTest, AskPlayersNamesIsAToggleAndClosingSavesOptionsAndPlacement) {
  ASSERT_EQ(Start(), std::nullopt);
  CommandRegistry& commands = app->Frame().Commands();
  commands.Refresh();
  EXPECT_TRUE(commands.Action(cmd::kAskPlayersNames)->isChecked());
  commands.Execute(cmd::kAskPlayersNames);
  EXPECT_FALSE(GlobalContext().askPlayersNamesOption);
  // No Refresh comes between, so Execute itself must bring the check mark up to date.
  EXPECT_FALSE(commands.Action(cmd::kAskPlayersNames)->isChecked());
  EXPECT_TRUE(commands.Execute(cmd::kExit));
  EXPECT_FALSE(app->Frame().isVisible());
  EXPECT_TRUE(ParseWindowPlacement(GlobalContext().settings->GetString("Settings", "WindowPos", "")));
  EXPECT_FALSE(GlobalContext().settings->GetBinary("Control Bars", "Bar Layout").empty());
  // The options are checked after the application has been destroyed, the window position and bar
  // layout already after the close.
  app.reset();
  EXPECT_EQ(GlobalContext().settings->GetString("Settings", "Appl Options", ""), "0");
}

TEST_F(QwellAppTest, AboutNamesTheProgram) {
  ASSERT_EQ(Start(), std::nullopt);
  QString caption;
  QStringList lines;
  // The texts are copied out while the dialog is open, since its labels may be gone once Execute
  // returns.
  WhenModal([&](QDialog* shown) {
    caption = shown->windowTitle();
    for (const QLabel* label : shown->findChildren<QLabel*>()) lines << label->text();
    shown->accept();
  });
  app->Frame().Commands().Execute(cmd::kAbout);
  EXPECT_EQ(caption, "About quarkwel");
  EXPECT_TRUE(lines.contains("quarkwel version 1.1")) << lines.join('|').toStdString();
}

// mkpath creates missing parents too, which the web folder inside data needs. A failed ASSERT
// leaves just this helper, not the calling test.
void WriteGuide(const QString& webDirectory) {
  QDir().mkpath(webDirectory + "/help");
  QFile page(webDirectory + "/help/index.html");
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<title>Quarkwell Help</title>");
}

TEST(HelpAddress, IsTheServedGuideWhileTheLinkServesItElseItsFile) {
  // The first folder holds the guide directly, the last holds it under web, and bare has none.
  QTemporaryDir served, bare, data;
  WriteGuide(served.path());
  WriteGuide(data.filePath("web"));
  const QString servedPage = served.filePath("help/index.html");
  const QString installedPage = data.filePath("web/help/index.html");
  struct Case {
    std::optional<int> port;
    QString servedDirectory, dataDirectory;
    std::optional<QUrl> address;
  };
  // The web address needs both a port and a guide in the served folder. Without a port the served
  // page is given as a file; without a served guide the installed one under web is used, and with
  // neither there is no address.
  const Case cases[] = {
      {47801, served.path(), data.path(), QUrl("http://127.0.0.1:47801/help/")},
      // No link: the pages as files.
      {std::nullopt, served.path(), data.path(), QUrl::fromLocalFile(servedPage)},
      // QW_WEB_DIR names a folder without the guide: the installed one, as a file.
      {47801, bare.path(), data.path(), QUrl::fromLocalFile(installedPage)},
      {47801, bare.path(), bare.path(), std::nullopt},
      {47801, QString(), QString(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpAddress(c.port, c.servedDirectory, c.dataDirectory), c.address)
        << c.port.value_or(0) << " " << c.servedDirectory.toStdString();
  }
}

TEST_F(QwellAppTest, F1OpensTheUserGuideWhereTheLinkServesIt) {
  QTemporaryDir web;
  WriteGuide(web.path());
  // qgetenv gives a null array for an unset variable but an empty one for a variable set to
  // nothing, so the restore at the end can tell them apart.
  const QByteArray oldWebDir = qgetenv("QW_WEB_DIR");
  qputenv("QW_WEB_DIR", web.path().toLocal8Bit());
  ASSERT_EQ(Start(), std::nullopt);
  CommandRegistry& commands = app->Frame().Commands();
  for (const int id : commands.Ids()) {
    EXPECT_EQ(commands.Action(id)->shortcut() == QKeySequence(Qt::Key_F1), id == cmd::kHelp) << id;
  }
  EXPECT_EQ(commands.Action(cmd::kHelp)->text(), "Quarkwell &Help\tF1");

  std::vector<QUrl> opened;
  bool browserStarts = true;
  // This hook and servedPort are both replaced before the first trigger, so no browser starts and
  // the port does not depend on a real link.
  app->openUrl = [&](const QUrl& address) {
    opened.push_back(address);
    return browserStarts;
  };
  app->servedPort = [] { return std::optional<int>(47801); };
  commands.Action(cmd::kHelp)->trigger();
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl("http://127.0.0.1:47801/help/")});
  // A popup left by the start is allowed here; a Message would mean the failure text appeared
  // although the browser started.
  EXPECT_TRUE(Notices().notices.empty() || Notices().notices.back().kind != ScriptedNotifier::Notice::Message);

  // Without a browser the user learns the address to open by hand.
  browserStarts = false;
  commands.Action(cmd::kHelp)->trigger();
  ASSERT_FALSE(Notices().notices.empty());
  EXPECT_EQ(Notices().notices.back().kind, ScriptedNotifier::Notice::Message);
  EXPECT_NE(Notices().notices.back().text.find("http://127.0.0.1:47801/help/"), std::string::npos)
      << Notices().notices.back().text;

  if (oldWebDir.isNull()) {
    qunsetenv("QW_WEB_DIR");
  } else {
    qputenv("QW_WEB_DIR", oldWebDir);
  }
}

TEST_F(QwellAppTest, RegServerInstallsTheDesktopEntryAndUnregServerRemovesIt) {
  QTemporaryDir dataHome;
  const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
  // Must hold before anything is registered: otherwise the files would go to the user's real data
  // directory and not the temporary one.
  ASSERT_EQ(desktop_registration::DataHome(), dataHome.path());

  EXPECT_EQ(Start({"-REGSERVER"}), 0);
  EXPECT_TRUE(provider.worldsAsked.empty());  // no document, no window
  const std::string desktop = FileText(dataHome.filePath("applications/org.quarkwell.Quarkwell.desktop"));
  EXPECT_NE(desktop.find("MimeType=application/x-quarkwell;"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("Exec=" + QCoreApplication::applicationFilePath().toStdString() + " %f"), std::string::npos)
      << desktop;
  const std::string mime = FileText(dataHome.filePath("mime/packages/quarkwell.xml"));
  EXPECT_NE(mime.find("type=\"application/x-quarkwell\""), std::string::npos) << mime;
  EXPECT_NE(mime.find("<glob pattern=\"*.qw\"/>"), std::string::npos) << mime;
  EXPECT_TRUE(QFile::exists(desktop_registration::IconPath()));
  // Skiffer, beside the program, opens .qwu files and is started for its automation name.
  const std::string launcher = QCoreApplication::applicationDirPath().toStdString() + "/Skiffer";
  EXPECT_NE(mime.find("type=\"application/x-skiffer\""), std::string::npos) << mime;
  EXPECT_NE(mime.find("<glob pattern=\"*.qwu\"/>"), std::string::npos) << mime;
  const std::string skiffer = FileText(dataHome.filePath("applications/org.quarkwell.Skiffer.desktop"));
  EXPECT_NE(skiffer.find("Exec=" + launcher + " %f\n"), std::string::npos) << skiffer;
  EXPECT_NE(skiffer.find("MimeType=application/x-skiffer;"), std::string::npos) << skiffer;
  // The whole file is compared, so the quotes round the launcher path are required even when it
  // has no blanks.
  EXPECT_EQ(FileText(dataHome.filePath("dbus-1/services/Skiffer.Application.service")),
            "[D-BUS Service]\nName=Skiffer.Application\nExec=\"" + launcher + "\" -Automation\n");
  // The tool may not be installed; without it no cache entry is built, so the entry is asked for
  // only when the tool is found.
  const bool cacheTool = !QStandardPaths::findExecutable("update-mime-database").isEmpty();
  if (cacheTool) { EXPECT_TRUE(QFile::exists(dataHome.filePath("mime/application/x-quarkwell.xml"))); }
  app.reset();

  // A slash and small letters here, a dash and capitals above: both spellings have to be
  // understood.
  EXPECT_EQ(Start({"/unregserver"}), 0);
  EXPECT_FALSE(QFile::exists(dataHome.filePath("applications/org.quarkwell.Quarkwell.desktop")));
  EXPECT_FALSE(QFile::exists(dataHome.filePath("applications/org.quarkwell.Skiffer.desktop")));
  EXPECT_FALSE(QFile::exists(dataHome.filePath("dbus-1/services/Skiffer.Application.service")));
  EXPECT_FALSE(QFile::exists(dataHome.filePath("mime/packages/quarkwell.xml")));
  EXPECT_FALSE(QFile::exists(desktop_registration::IconPath()));
  // Where the desktop's tool built its cache entry, that is gone too.
  EXPECT_FALSE(QFile::exists(dataHome.filePath("mime/application/x-quarkwell.xml")));

  if (oldDataHome.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", oldDataHome);
  }
}

TEST(DesktopEntry, QuotesAProgramPathWithBlanks) {
  const QString entry = desktop_registration::DesktopEntry("/opt/my apps/Qwell");
  EXPECT_TRUE(entry.contains("Exec=\"/opt/my apps/Qwell\" %f\n")) << entry.toStdString();
  // A percent sign opens a field code in an Exec line, so one in the path is doubled: 100% becomes
  // 100%%. Without blanks the path stays unquoted.
  EXPECT_TRUE(desktop_registration::DesktopEntry("/opt/100%/Qwell").contains("Exec=/opt/100%%/Qwell %f"));
  EXPECT_TRUE(desktop_registration::LauncherDesktopEntry("/opt/my apps/Skiffer")
                  .contains("Exec=\"/opt/my apps/Skiffer\" %f\n"));
  // Quotes inside the path are escaped with a backslash, so that they do not end the quoted
  // program name early.
  EXPECT_TRUE(desktop_registration::LauncherService("/opt/a \"b\"/Skiffer")
                  .contains("Exec=\"/opt/a \\\"b\\\"/Skiffer\" -Automation\n"));
}

}  // namespace
}  // namespace qw
