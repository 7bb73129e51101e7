/*
 * Checks what the shell keeps between runs (window placement, tool bars, options, recent files)
 * and the text parsers behind it and the command line. The fixture cases write a setting or change
 * a frame, then read the outcome back through a fresh frame, a second store or the raw ini text.
 * The fixture's store is shared through the global context, so it must be in place before a frame
 * is built. The plain TEST cases call parsers and formatters directly and need none of this.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include "app/app_options.h"
#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/command_line.h"
#include "app/data_bar.h"
#include "app/data_bars.h"
#include "app/main_frame.h"
#include "app/qt_settings_store.h"
#include "app/recent_files.h"
#include "app/window_placement.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "qt_test_environment.h"
#include "shell_fakes.h"

namespace qw {
namespace {

// Every case here goes through the real settings file in the run's private XDG_CONFIG_HOME.
class ShellSettingsTest : public ::testing::Test {
 protected:
  // The old file goes before the store opens, so no case starts from the settings of the one
  // before it. The context comes first because resetting it later would drop the settings pointer
  // set on the last line.
  void SetUp() override {
    ResetGlobalContext();
    QFile::remove(IniPath());
    store = std::make_unique<QtSettingsStore>();
    GlobalContext().settings = store.get();
  }
  // The context holds a plain pointer to the store, so it is reset while the store still exists.
  void TearDown() override {
    ResetGlobalContext();
    store.reset();
  }
  static QString IniPath() { return QDir(test::configPath).filePath("Quarkwell/Quarkwell.ini"); }
  // Reads the file behind the store's back, so a match proves that the value reached the disk. A
  // file that can't be opened gives empty text, which then fails the search at the caller.
  static QByteArray IniText() {
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Owned here; the global context only borrows it.
  std::unique_ptr<QtSettingsStore> store;
  // Views made by the provider write to one of its flags when they die. As a fixture member it
  // outlives every frame declared in a test body.
  test::FakeProvider provider;
};

TEST_F(ShellSettingsTest, ApplOptionsBitZeroIsAskPlayersNames) {
  // Only bit 0 decides: 6 is binary 110 and turns the option off, while 65537 is 65536 + 1 and
  // turns it on. Text that is no number leaves the option as it was, hence "abc" from both states.
  // "6x" from true stays true, which shows that its leading 6 is not used.
  const struct {
    const char* stored;
    bool before;
    bool after;
  } cases[] = {
      {"6", true, false},    {"7", false, true}, {"0", true, false}, {"65537", false, true}, {"abc", true, true},
      {"abc", false, false}, {"", false, false}, {"-1", true, true}, {"6x", true, true},     {"1 2", true, true},
  };
  for (const auto& c : cases) {
    store->WriteString("Settings", "Appl Options", c.stored);
    GlobalContext().askPlayersNamesOption = c.before;
    ReadApplOptions(*store, GlobalContext());
    EXPECT_EQ(GlobalContext().askPlayersNamesOption, c.after) << '"' << c.stored << "\" from " << c.before;
  }

  GlobalContext().askPlayersNamesOption = false;
  WriteApplOptions(*store, GlobalContext());
  // The ini format writes the space in a key as %20, so the raw text has to be searched for in
  // that form.
  EXPECT_TRUE(IniText().contains("Appl%20Options=0")) << IniText().constData();
  GlobalContext().askPlayersNamesOption = true;
  WriteApplOptions(*store, GlobalContext());
  EXPECT_EQ(QtSettingsStore().GetString("Settings", "Appl Options", ""), "1");
}

// The -4 pair differs from the -1 pair before it, so a maxX taken from the wrong pair would show.
// Formatting the parsed value must give back the same text.
TEST(WindowPlacementText, ParsesExactlyTenNumbers) {
  const auto parsed = ParseWindowPlacement("2,3,-1,-1,-4,-4,22,29,1046,729");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->flags, 2u);
  EXPECT_EQ(parsed->showCommand, 3u);
  EXPECT_EQ(parsed->maxX, -4);
  EXPECT_EQ(parsed->bottom, 729);
  EXPECT_TRUE(parsed->Maximized());
  EXPECT_EQ(FormatWindowPlacement(*parsed), "2,3,-1,-1,-4,-4,22,29,1046,729");

  // In order: nothing, nine numbers, eleven, a letter as the last one, a negative value for the
  // unsigned flags, an empty field, and a number too large for 32 bits.
  for (const char* bad :
       {"", "0,1,-1,-1,-1,-1,22,29,1046", "0,1,-1,-1,-1,-1,22,29,1046,729,5", "0,1,-1,-1,-1,-1,22,29,1046,x",
        "-1,1,-1,-1,-1,-1,22,29,1046,729", "0,1,-1,-1,-1,-1,22,29,,729", "0,1,-1,-1,-1,-1,22,29,1046,99999999999"}) {
    EXPECT_FALSE(ParseWindowPlacement(bad)) << bad;
  }
}

TEST_F(ShellSettingsTest, PlacementAndBarLayoutSurviveARestart) {
  {
    // The inner scope destroys this frame, so the second one can learn the layout only from the
    // settings.
    MainFrame frame(provider);
    frame.setGeometry(100, 120, 600, 400);
    frame.ToolBar(cmd::kProxyBar)->hide();
    frame.SaveLayout();
  }
  // The last two numbers are the edges just past the window: 100 + 600 = 700 and 120 + 400 = 520.
  // QRect::right() would give 699. The value stands in quotes because it contains commas.
  EXPECT_TRUE(IniText().contains("WindowPos=\"0,1,-1,-1,-1,-1,100,120,700,520\"")) << IniText().constData();
  {
    MainFrame frame(provider);
    frame.RestoreLayout();
    EXPECT_EQ(frame.geometry(), QRect(100, 120, 600, 400));
    // The frame has not been shown yet, so isVisible() would be false for both bars; isHidden()
    // tells the one hidden on purpose from the other.
    EXPECT_TRUE(frame.ToolBar(cmd::kProxyBar)->isHidden());
    EXPECT_FALSE(frame.ToolBar(cmd::kBondsBar)->isHidden());
    frame.ShowRestored();
    EXPECT_FALSE(frame.isMaximized());
  }
}

TEST_F(ShellSettingsTest, AStoredMaximizedWindowStartsMaximizedAndBadPlacementsAreIgnored) {
  store->WriteString("Settings", "WindowPos", "2,3,-1,-1,-1,-1,50,60,450,360");
  {
    MainFrame frame(provider);
    frame.RestoreLayout();
    frame.ShowRestored();
    EXPECT_TRUE(frame.isMaximized());
  }
  // Eight numbers instead of ten, a right edge equal to the left one (50 and 50, so no width), and
  // a rectangle far from any ordinary screen. Each must leave the new frame's own geometry alone.
  for (const char* ignored :
       {"0,1,-1,-1,-1,-1,50,60", "0,1,-1,-1,-1,-1,50,60,50,360", "0,1,-1,-1,-1,-1,-9000,-9000,-8000,-8000"}) {
    store->WriteString("Settings", "WindowPos", ignored);
    MainFrame frame(provider);
    const QRect before = frame.geometry();
    frame.RestoreLayout();
    EXPECT_EQ(frame.geometry(), before) << ignored;
  }
}

// Exhibit mode is a checked toggle that Escape also leaves; what the settings keep meanwhile
// is the placement from before it.
TEST_F(ShellSettingsTest, ExhibitModeIsLeftByEscapeAndNeverStored) {
  MainFrame frame(provider);
  frame.setGeometry(100, 120, 600, 400);
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QAction* exhibit = frame.Commands().Action(cmd::kExhibitMode);
  ASSERT_TRUE(exhibit->isCheckable());

  ASSERT_TRUE(frame.Commands().Execute(cmd::kExhibitMode));
  EXPECT_TRUE(exhibit->isChecked());
  const QRect screen = frame.screen()->geometry();
  // The frame reaches above the screen's top while its bottom edge stays on the screen's, so its
  // upper part is out of sight.
  EXPECT_LT(frame.geometry().top(), screen.top());
  EXPECT_EQ(frame.geometry().bottom(), screen.bottom());
  // Saved while the mode is on, yet the numbers expected are those of the 600 x 400 window from
  // before it.
  frame.SaveLayout();
  EXPECT_TRUE(IniText().contains("WindowPos=\"0,1,-1,-1,-1,-1,100,120,700,520\"")) << IniText().constData();

  QTest::keyClick(&frame, Qt::Key_Escape);
  EXPECT_FALSE(frame.InExhibitMode());
  // Escape did not go through Execute, so the commands are refreshed before the check mark is
  // read.
  frame.RefreshCommands();
  EXPECT_FALSE(exhibit->isChecked());
  EXPECT_EQ(frame.geometry(), QRect(100, 120, 600, 400));

  // Escape means nothing to the frame outside exhibit mode; the menu item goes both ways.
  QTest::keyClick(&frame, Qt::Key_Escape);
  EXPECT_EQ(frame.geometry(), QRect(100, 120, 600, 400));
  ASSERT_TRUE(frame.Commands().Execute(cmd::kExhibitMode));
  ASSERT_TRUE(frame.Commands().Execute(cmd::kExhibitMode));
  EXPECT_EQ(frame.geometry(), QRect(100, 120, 600, 400));
}

// Entering exhibit mode says how to leave it, and Escape leaves it wherever the keyboard is:
// in a field of a tool window (as the property sheets are) or in a window of its own.
TEST_F(ShellSettingsTest, EscapeLeavesExhibitModeWhateverHasTheFocus) {
  MainFrame frame(provider);
  frame.show();
  // Qt passes an unhandled key up to parent widgets but stops at a window, so a key typed in
  // either window does not reach the frame that way. The tool window must be declared after the
  // frame: it is then destroyed first, and the frame does not try to delete a stack object as its
  // child.
  QWidget tool(&frame, Qt::Tool);
  auto* field = new QLineEdit(&tool);
  QWidget apart;
  auto* other = new QLineEdit(&apart);
  // The cast is unchecked and relies on the context holding a ScriptedNotifier.
  auto& notifier = static_cast<ScriptedNotifier&>(*GlobalContext().notifier);
  for (QWidget* window : {&tool, &apart}) {
    QLineEdit* focused = window == &tool ? field : other;
    // Cleared each round, so that the single notice counted below belongs to this entry into the
    // mode.
    notifier.notices.clear();
    ASSERT_TRUE(frame.Commands().Execute(cmd::kExhibitMode));
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0].kind, ScriptedNotifier::Notice::Popup);
    EXPECT_EQ(notifier.notices[0].text, " Press Esc to leave Exhibit mode");
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_FALSE(frame.InExhibitMode());
    window->hide();
  }
}

// A stored placement with the menu bar above the screen (as exhibit mode once left behind)
// starts on the screen, title bar and all, at a size the screen holds.
TEST_F(ShellSettingsTest, APlacementWithItsMenuOffTheScreenComesBackOntoIt) {
  MainFrame frame(provider);
  const QRect area = frame.screen()->availableGeometry();
  // On a 1920 x 1080 area at the origin this stores -4,-30,1924,1080, a window of 1928 x 1110: too
  // large both ways, with its top 30 pixels too high.
  store->WriteString("Settings", "WindowPos",
                     QStringLiteral("0,1,-1,-1,-1,-1,%1,%2,%3,%4")
                         .arg(area.left() - 4)
                         .arg(area.top() - 30)
                         .arg(area.right() + 5)
                         .arg(area.bottom() + 1)
                         .toStdString());
  frame.RestoreLayout();
  frame.ShowRestored();
  // frameGeometry() includes the title bar and borders, which geometry() leaves out, so this
  // catches a title bar left above the screen.
  EXPECT_GE(frame.frameGeometry().top(), area.top());
  EXPECT_GE(frame.frameGeometry().left(), area.left());
  EXPECT_LE(frame.width(), area.width());
  EXPECT_LE(frame.height(), area.height());
}

// A stored placement partly off the screen (left by another screen or another scale) comes
// back whole onto the screen that showed most of it, shrunk where it must be; one that fits
// stays as it was.
TEST_F(ShellSettingsTest, AStoredPlacementIsKeptOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // QRect::right() is the last pixel inside, hence the + 1 in the expected values. On a 1920 x
  // 1080 area at the origin, the second case is stored at 1719,929 and placed at 1920 - 600 = 1320
  // and 1080 - 400 = 680, its size unchanged.
  const struct {
    const char* what;
    QRect stored, placed;
  } cases[] = {
      {"fits", {100, 120, 600, 400}, {100, 120, 600, 400}},
      {"off the right and bottom",
       {area.right() - 200, area.bottom() - 150, 600, 400},
       {area.right() + 1 - 600, area.bottom() + 1 - 400, 600, 400}},
      {"larger than the screen", {area.left() - 50, area.top() + 40, area.width() + 300, area.height() + 200}, area},
      {"menu above the screen",
       {area.left() + 50, area.top() - 30, 400, 300},
       {area.left() + 50, area.top(), 400, 300}},
  };
  for (const auto& c : cases) {
    const QRect r = c.stored;
    store->WriteString("Settings", "WindowPos",
                       QStringLiteral("0,1,-1,-1,-1,-1,%1,%2,%3,%4")
                           .arg(r.left())
                           .arg(r.top())
                           .arg(r.left() + r.width())
                           .arg(r.top() + r.height())
                           .toStdString());
    MainFrame frame(provider);
    frame.RestoreLayout();
    EXPECT_EQ(frame.geometry(), c.placed) << c.what;
  }
}

// Document windows start maximized after a session that left them so, and a new window is
// maximized while the one in front is.
TEST_F(ShellSettingsTest, MaximizedDocumentWindowsStayMaximized) {
  {
    MainFrame frame(provider);
    frame.show();
    frame.AddChild(provider.NewDocument());
    frame.AddChild(provider.NewDocument());
    EXPECT_FALSE(frame.Children()[1]->isMaximized());
    frame.Children()[1]->showMaximized();
    frame.AddChild(provider.NewDocument());
    EXPECT_TRUE(frame.Children()[2]->isMaximized());
    frame.SaveLayout();
  }
  // This frame has had no document window yet, so the first one can be maximized only because of
  // what was saved.
  MainFrame frame(provider);
  frame.RestoreLayout();
  frame.show();
  frame.AddChild(provider.NewDocument());
  EXPECT_TRUE(frame.Children()[0]->isMaximized());
}

// The data bars give up room rather than grow the window: all of them shown in one column
// leave the window its size.
TEST_F(ShellSettingsTest, ShowingEveryDataBarLeavesTheWindowItsSize) {
  MainFrame frame(provider);
  new DataBars(frame);
  frame.resize(700, 480);
  frame.show();
  // Lets the pending layout settle first; otherwise the size taken here could change for reasons
  // other than the bars.
  QApplication::processEvents();
  const QSize before = frame.size();
  for (const int id : {cmd::kEnergyBar, cmd::kDistributionBar, cmd::kGraphBar, cmd::kAttractorBar}) {
    ASSERT_TRUE(frame.Commands().Execute(id));
  }
  QApplication::processEvents();
  EXPECT_EQ(frame.size(), before);
  // Keeping the window's size must not be paid for by squeezing a visible bar to nothing.
  for (const DataBar* bar : frame.findChildren<DataBar*>()) {
    if (bar->isVisible()) { EXPECT_GT(bar->widget()->height(), 0); }
  }
}

TEST_F(ShellSettingsTest, RecentFilesKeepFourNewestFirst) {
  // After /e.qw the list is e, d, c, b and /a.qw has dropped out. Adding /c.qw again moves it to
  // the front instead of listing it twice.
  RecentFileList list;
  for (const char* path : {"/a.qw", "/b.qw", "/c.qw", "/d.qw", "/e.qw", "/c.qw"}) list.Add(path);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"/c.qw", "/e.qw", "/d.qw", "/b.qw"}));
  // Positions count from 0, so this takes out /e.qw.
  list.Remove(1);
  list.Save(*store);
  EXPECT_TRUE(IniText().contains("[Recent%20File%20List]")) << IniText().constData();

  RecentFileList loaded;
  loaded.Load(QtSettingsStore());
  EXPECT_EQ(loaded.Entries(), (std::vector<std::string>{"/c.qw", "/d.qw", "/b.qw"}));
}

// The index counts from 0 but the label from 1, with & marking the digit as the menu's access key.
// An & in a file name is doubled so that it shows as itself. The long path keeps its first folder
// and file name, with dots between.
TEST(RecentFileMenuText, NumbersShortensAndEscapes) {
  EXPECT_EQ(RecentFileMenuText(0, "/tmp/a.qw"), "&1 /tmp/a.qw");
  EXPECT_EQ(RecentFileMenuText(3, "/tmp/R&D.qw"), "&4 /tmp/R&&D.qw");
  EXPECT_EQ(RecentFileMenuText(1, "/home/teacher/lessons/2024/autumn/mechanics/orbits.qw"), "&2 /home/.../orbits.qw");
}

TEST(CommandLine, FlagsFilesAndSlashes) {
  const auto parse = [](const std::vector<std::string>& args) { return ParseCommandLine(args); };
  // A slash can begin a flag or an absolute path; text that matches no known flag is taken as a
  // file.
  EXPECT_EQ(parse({"/home/x/a.qw"}).files, std::vector<std::string>{"/home/x/a.qw"});
  EXPECT_FALSE(parse({"/home/x/a.qw"}).regServer);
  EXPECT_TRUE(parse({"/regserver"}).regServer);
  EXPECT_TRUE(parse({"-RegServer"}).regServer);
  EXPECT_TRUE(parse({"-UNREGSERVER"}).unregServer);
  EXPECT_TRUE(parse({"/Embedding"}).embedding);
  EXPECT_TRUE(parse({"-Automation"}).automation);
  EXPECT_TRUE(parse({"-dde"}).dde);

  // An unknown flag is passed over and does not end up among the files.
  const CommandLine line = parse({"-Embedding", "-unknown", "a.qw", "b.qw"});
  EXPECT_TRUE(line.embedding);
  EXPECT_EQ(line.files, (std::vector<std::string>{"a.qw", "b.qw"}));  // each file is opened

  // The three arguments after the first file belong to /pt; what follows them is read as files
  // again.
  const CommandLine print = parse({"/pt", "a.qw", "printer", "driver", "port", "b.qw"});
  EXPECT_TRUE(print.printTo);
  EXPECT_EQ(print.files, (std::vector<std::string>{"a.qw", "b.qw"}));
  EXPECT_EQ(print.printToArgs, (std::vector<std::string>{"printer", "driver", "port"}));
}

TEST(CommandLine, LinkPortTakesTheNextArgument) {
  const CommandLine line = ParseCommandLine({"--link-port", "47801", "a.qw"});
  EXPECT_EQ(line.linkPort, 47801);
  EXPECT_EQ(line.files, std::vector<std::string>{"a.qw"});
  // Zero is a value of its own, distinct from the empty optional of a line without the flag.
  EXPECT_EQ(ParseCommandLine({"--link-port", "0"}).linkPort, 0);  // no link
  EXPECT_EQ(ParseCommandLine({"a.qw"}).linkPort, std::nullopt);   // the settings' port
  // One past the largest 16-bit port, a negative number, trailing text and an empty argument. The
  // refused value is still consumed, so it does not turn up as a file to open.
  for (const char* bad : {"65536", "-1", "47a", ""}) {
    const CommandLine refused = ParseCommandLine({"--link-port", bad});
    EXPECT_EQ(refused.linkPort, std::nullopt) << bad;
    EXPECT_NE(refused.error.find("--link-port"), std::string::npos) << bad;
    EXPECT_TRUE(refused.files.empty()) << bad;
  }
  EXPECT_FALSE(ParseCommandLine({"--link-port"}).error.empty());
}

}  // namespace
}  // namespace qw
