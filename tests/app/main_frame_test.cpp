#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "app/bar_layouts.h"
#include "app/child_layout.h"
#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/tool_icons.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "shell_fakes.h"

namespace qw {
namespace {

using test::FakeDocument;
using test::FakeProvider;
using test::FakeView;

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    GlobalContext().clock = &clock;
    frame = std::make_unique<MainFrame>(provider);
  }
  void TearDown() override {
    frame.reset();
    ResetGlobalContext();
  }

  std::shared_ptr<FakeDocument> NewDocument() {
    auto document = std::static_pointer_cast<FakeDocument>(provider.NewDocument());
    frame->AddChild(document);
    return document;
  }
  std::vector<int> EditingBarIds() const {
    std::vector<int> ids;
    for (const QAction* action : frame->ToolBar(cmd::kEditingBar)->actions()) {
      ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    }
    return ids;
  }
  bool Enabled(int id) const { return frame->Commands().Action(id)->isEnabled(); }
  QString Pane(int i) const { return frame->Panes().Text(i); }

  FakeClock clock{100000};
  FakeProvider provider;
  std::unique_ptr<MainFrame> frame;
};

TEST_F(MainFrameTest, PauseAndPlaySwapInPlaceOnTheEditingBar) {
  frame->RefreshCommands();
  // Without a window there is nothing to play.
  EXPECT_FALSE(Enabled(cmd::kPause));
  EXPECT_FALSE(Enabled(cmd::kPlay));
  const std::shared_ptr<FakeDocument> first = NewDocument();
  EXPECT_TRUE(Enabled(cmd::kPause));

  const std::vector<int> playing = EditingBarIds();
  ASSERT_EQ(playing.size(), 22u);
  EXPECT_EQ(playing[0], cmd::kRewind);
  EXPECT_EQ(playing[1], cmd::kPause);

  ASSERT_TRUE(frame->Commands().Execute(cmd::kPause));
  EXPECT_FALSE(first->IsPlaying());
  std::vector<int> paused = EditingBarIds();
  EXPECT_EQ(paused[1], cmd::kPlay);
  paused[1] = cmd::kPause;
  EXPECT_EQ(paused, playing);  // nothing else moved

  // Each document keeps its own state: a second one plays, and the bar follows the active one.
  const std::shared_ptr<FakeDocument> second = NewDocument();
  frame->RefreshCommands();
  EXPECT_EQ(EditingBarIds(), playing);
  EXPECT_FALSE(first->IsPlaying());

  ASSERT_TRUE(frame->Commands().Execute(cmd::kPause));
  ASSERT_TRUE(frame->Commands().Execute(cmd::kPlay));
  EXPECT_EQ(EditingBarIds(), playing);
  EXPECT_TRUE(second->IsPlaying());
  EXPECT_FALSE(first->IsPlaying());

  // A run that pauses itself: the button follows at the next update.
  second->SetPlaying(false);
  frame->RefreshCommands();
  EXPECT_EQ(EditingBarIds()[1], cmd::kPlay);
  // Rebuilding leaves no stray separators behind.
  const QToolBar* bar = frame->ToolBar(cmd::kEditingBar);
  for (QAction* action : bar->findChildren<QAction*>()) {
    if (action->isSeparator()) { EXPECT_TRUE(bar->actions().contains(action)); }
  }
}

// Keys of a simulation view: Space plays and pauses, Home rewinds; the menu names them.
TEST_F(MainFrameTest, SpacePlaysAndPausesAndHomeRewindsInAView) {
  const std::shared_ptr<FakeDocument> document = NewDocument();
  document->claimed[cmd::kRewind] = {true, false, {}};
  FakeView* view = provider.views.back();
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_FALSE(document->IsPlaying());
  EXPECT_EQ(EditingBarIds()[1], cmd::kPlay);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_TRUE(document->IsPlaying());
  EXPECT_EQ(EditingBarIds()[1], cmd::kPause);
  QTest::keyClick(view, Qt::Key_Home);
  EXPECT_EQ(document->ran, std::vector<int>{cmd::kRewind});
  // With a modifier the keys are not the clock's.
  QTest::keyClick(view, Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_TRUE(document->IsPlaying());

  EXPECT_TRUE(frame->Commands().Action(cmd::kPlay)->text().endsWith("\tSpace"));
  EXPECT_TRUE(frame->Commands().Action(cmd::kPause)->text().endsWith("\tSpace"));
  EXPECT_TRUE(frame->Commands().Action(cmd::kRewind)->text().endsWith("\tHome"));
}

// New windows open inside the MDI area, each lower and further right than the one before,
// and Cascade lays them out the same way instead of shrinking them to their least size.
TEST_F(MainFrameTest, ChildrenOpenInsideTheAreaAndCascadeKeepsThemUsable) {
  frame->resize(800, 600);
  frame->show();
  for (int i = 0; i < 12; ++i) NewDocument();
  const auto expectLaidOut = [this](const char* when) {
    const QRect area = frame->MdiArea()->viewport()->rect();
    for (const ChildWindow* child : frame->Children()) {
      EXPECT_TRUE(area.contains(child->geometry()))
          << when << ": " << child->geometry().x() << "," << child->geometry().y();
      EXPECT_EQ(child->width(), area.width() * 2 / 3) << when;
      EXPECT_EQ(child->height(), area.height() * 2 / 3) << when;
    }
  };
  expectLaidOut("opened");
  EXPECT_LT(frame->Children()[0]->y(), frame->Children()[1]->y());
  frame->Children()[3]->resize(130, 100);
  ASSERT_TRUE(frame->Commands().Execute(cmd::kCascade));
  expectLaidOut("cascaded");
  // The active window ends on top of the cascade.
  EXPECT_EQ(frame->MdiArea()->subWindowList(QMdiArea::StackingOrder).back(), frame->ActiveChild());
}

TEST(ChildRect, FitsAnyAreaAndStartsAgainBeforeLeavingIt) {
  struct Case {
    QSize area;
    int index;
    QRect expected;
  };
  const Case cases[] = {
      {{900, 600}, 0, {0, 0, 600, 400}},   {{900, 600}, 2, {40, 40, 600, 400}},
      {{900, 600}, 11, {0, 0, 600, 400}},   // 200 / 20 + 1 = 11 places
      {{400, 300}, 1, {20, 20, 320, 240}},  // the least size where it fits
      {{200, 100}, 3, {0, 0, 200, 100}},    // an area smaller than that: all of it
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChildRect(c.area, c.index, 20), c.expected) << c.area.width() << "x" << c.area.height();
}

// The tool bar of a view shown in a page: groups in a fixed order, each after a separator when
// something precedes it; the indicator's group brings a Rewind of its own.
TEST(InPlaceBar, TheLayoutBitsChooseTheGroups) {
  using namespace cmd;
  struct Case {
    unsigned bits;
    bool playing;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {0x00, true, {}},
      {0x01, true, {kRewind, kPause}},
      {0x01, false, {kRewind, kPlay}},
      {0x11, false, {kActivityIndicator, kRewind, kRewind, kPlay}},
      {0x2C, true, {kShowVelocity, kShowForces, kShowAcceleration, 0, kInPlaceTimePane, 0, kScorePane}},
      {0x3F,
       true,
       {kActivityIndicator, kRewind, kRewind, kPause, 0, kShowTracks, 0, kShowVelocity, kShowForces, kShowAcceleration,
        0, kInPlaceTimePane, 0, kScorePane}},
      {0x102, true, {kShowTracks}},  // bits past the sixth choose nothing
  };
  for (const Case& c : cases) EXPECT_EQ(InPlaceBarLayout(c.bits, c.playing), c.expected) << c.bits;
}

// Every button of the tool bars shows a picture drawn from its SVG file at whatever size the
// screen asks for, never an enlarged small one; so does the program's icon.
TEST(ToolIcons, EveryButtonHasAPictureAtEverySize) {
  std::vector<int> ids(StandardBarLayout().begin(), StandardBarLayout().end());
  for (const auto& layout : {EditingBarLayout(true), EditingBarLayout(false)})
    ids.insert(ids.end(), layout.begin(), layout.end());
  ids.insert(ids.end(), ProxyBarLayout().begin(), ProxyBarLayout().end());
  ids.insert(ids.end(), BondsBarLayout().begin(), BondsBarLayout().end());
  ids.insert(ids.end(), InsertBarLayout().begin(), InsertBarLayout().end());
  ids.insert(ids.end(), RunBarLayout().begin(), RunBarLayout().end());
  const std::vector<int> inPlace = InPlaceBarLayout(0x3F, true);
  ids.insert(ids.end(), inPlace.begin(), inPlace.end());
  const auto drawn = [](const QIcon& icon, int size) {
    const QImage image = icon.pixmap(size, size).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 128;
    }
    return image.size() == QSize(size, size) && opaque > size * size / 20;
  };
  for (const int id : ids) {
    if (id == 0 || id == cmd::kViewModeList || id == cmd::kActivityIndicator || id == cmd::kInPlaceTimePane ||
        id == cmd::kScorePane || id == cmd::kSpeedSlider || id == cmd::kClockReadout) {
      continue;
    }
    ASSERT_TRUE(HasToolIcon(id)) << id;
    for (const int size : {16, 20, 48, 96}) EXPECT_TRUE(drawn(ToolIcon(id), size)) << id << " at " << size;
  }
  EXPECT_TRUE(drawn(ProgramIcon(), 48));
  EXPECT_TRUE(ToolIcon(cmd::kExit).isNull());
}

TEST_F(MainFrameTest, DocumentCommandsAreDisabledWithoutADocumentThatClaimsThem) {
  frame->RefreshCommands();
  for (const int id : {cmd::kRewind, cmd::kFix, cmd::kShowForces, cmd::kCopy, cmd::kFileSave}) {
    EXPECT_FALSE(Enabled(id)) << id;
  }
  auto document = NewDocument();
  document->claimed[cmd::kShowForces] = {true, true, {}};
  document->claimed[cmd::kFix] = {false, false, {}};
  frame->RefreshCommands();
  EXPECT_TRUE(Enabled(cmd::kShowForces));
  EXPECT_TRUE(frame->Commands().Action(cmd::kShowForces)->isChecked());
  EXPECT_FALSE(Enabled(cmd::kFix));
  EXPECT_FALSE(Enabled(cmd::kRewind));

  frame->Commands().Action(cmd::kShowForces)->trigger();
  EXPECT_EQ(document->ran, std::vector<int>{cmd::kShowForces});
}

TEST_F(MainFrameTest, BarTogglesAreCheckedWhileTheBarShows) {
  frame->RefreshCommands();
  for (const int id : {cmd::kStandardBar, cmd::kEditingBar, cmd::kProxyBar, cmd::kBondsBar, cmd::kStatusBar}) {
    EXPECT_TRUE(frame->Commands().Action(id)->isChecked()) << id;
  }
  frame->Commands().Execute(cmd::kProxyBar);
  EXPECT_TRUE(frame->Bar(cmd::kProxyBar)->isHidden());
  EXPECT_FALSE(frame->Commands().Action(cmd::kProxyBar)->isChecked());

  // Data bars toggle once they exist; of two bars under one id only the first.
  EXPECT_FALSE(Enabled(cmd::kDistributionBar));
  QWidget first(frame.get());
  QWidget second(frame.get());
  frame->AddBar(cmd::kDistributionBar, &first);
  frame->AddBar(cmd::kDistributionBar, &second);
  frame->Commands().Execute(cmd::kDistributionBar);
  EXPECT_TRUE(first.isHidden());
  EXPECT_FALSE(second.isHidden());
}

TEST_F(MainFrameTest, RefreshFrameFillsThePanes) {
  FakeDocument document;
  document.status.simTime = 90.0;
  document.status.timeUnitIndex = 7;  // minutes
  document.status.timeLabel = "after launch";
  document.status.pace = 20000.0f;
  document.status.statusText = "Player1: 3  Player2: 1";
  ASSERT_TRUE(frame->RefreshFrame(document, false));
  EXPECT_EQ(Pane(0), "Player1: 3  Player2: 1");
  EXPECT_EQ(Pane(1), "Time: 1.500000 minutes after launch");
  EXPECT_EQ(Pane(2), "Time scaling: 2.0e+04");

  // The frame's refresh shows time 0 in the fixed form, pace 0 with two decimals.
  FakeDocument start;
  ASSERT_TRUE(frame->RefreshFrame(start, false));
  EXPECT_EQ(Pane(0), "");
  EXPECT_EQ(Pane(1), "Time: 0.000000 seconds ");
  EXPECT_EQ(Pane(2), "Time scaling: 0.00");

  // A document being rewound shows nothing new.
  document.status.reloading = true;
  EXPECT_FALSE(frame->RefreshFrame(document, false));
  EXPECT_EQ(Pane(1), "Time: 0.000000 seconds ");
}

TEST_F(MainFrameTest, ThrottledRefreshesComeAtMostEveryHundredMilliseconds) {
  FakeDocument document;
  ASSERT_TRUE(frame->RefreshFrame(document, false));
  clock.Advance(40);
  EXPECT_FALSE(frame->RefreshFrame(document, true));
  clock.Advance(40);
  EXPECT_FALSE(frame->RefreshFrame(document, true));
  // Unthrottled calls always refresh, and restart the interval.
  EXPECT_TRUE(frame->RefreshFrame(document, false));
  clock.Advance(99);
  EXPECT_FALSE(frame->RefreshFrame(document, true));
  clock.Advance(1);
  EXPECT_TRUE(frame->RefreshFrame(document, true));

  // The tick counter wraps: a time before the last refresh refreshes.
  clock.Set(0xFFFFFFF0u);
  EXPECT_TRUE(frame->RefreshFrame(document, true));
  clock.Set(20);
  EXPECT_TRUE(frame->RefreshFrame(document, true));
}

TEST_F(MainFrameTest, TheTimePaneShowsWhatTheActiveDocumentSays) {
  frame->RefreshCommands();
  EXPECT_EQ(Pane(1), "");
  auto document = NewDocument();
  document->claimed[cmd::kTimePane] = {true, false, std::string("Time: 0.000000e+00 seconds ")};
  frame->RefreshCommands();
  EXPECT_EQ(Pane(1), "Time: 0.000000e+00 seconds ");
  // Closed: the pane has no owner and goes blank.
  frame->Children().front()->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  frame->RefreshCommands();
  EXPECT_EQ(Pane(1), "");
}

TEST_F(MainFrameTest, ActivatingAWindowOfAnotherDocumentAnnouncesIt) {
  frame->show();
  std::vector<ShellDocument*> spy;
  QObject::connect(frame.get(), &MainFrame::activeDocumentChanged,
                   [&spy](ShellDocument* document) { spy.push_back(document); });
  auto first = NewDocument();
  auto second = NewDocument();
  ASSERT_EQ(spy.size(), 2u);
  EXPECT_EQ(spy[1], second.get());

  ChildWindow* firstWindow = frame->Children()[0];
  frame->MdiArea()->setActiveSubWindow(firstWindow);
  ASSERT_EQ(spy.size(), 3u);
  EXPECT_EQ(spy[2], first.get());
  EXPECT_EQ(frame->ActiveDocument(), first.get());

  // A second window on the same document is no change of document.
  frame->Commands().Execute(cmd::kNewWindow);
  ASSERT_EQ(frame->Children().size(), 3u);
  frame->MdiArea()->setActiveSubWindow(firstWindow);
  EXPECT_EQ(spy.size(), 3u);

  // The last window gone: no document.
  first.reset();
  second.reset();
  for (ChildWindow* child : std::vector<ChildWindow*>(frame->Children())) delete child;
  ASSERT_GE(spy.size(), 4u);
  EXPECT_EQ(spy.back(), nullptr);
  EXPECT_EQ(frame->ActiveDocument(), nullptr);
}

TEST_F(MainFrameTest, WindowsAreTitledByDocumentAndNumberedWhenThereAreSeveral) {
  NewDocument();
  auto opened = std::static_pointer_cast<FakeDocument>(provider.OpenDocument("/data/moon.qw"));
  frame->AddChild(opened);
  NewDocument();
  EXPECT_EQ(frame->Children()[0]->windowTitle(), "Qwl1");
  EXPECT_EQ(frame->Children()[1]->windowTitle(), "moon.qw");
  EXPECT_EQ(frame->Children()[2]->windowTitle(), "Qwl2");
  EXPECT_EQ(frame->windowTitle(), "Quarkwell - Qwl2");

  frame->MdiArea()->setActiveSubWindow(frame->Children()[0]);
  frame->Commands().Execute(cmd::kNewWindow);
  EXPECT_EQ(frame->Children()[0]->windowTitle(), "Qwl1:1");
  EXPECT_EQ(frame->Children()[3]->windowTitle(), "Qwl1:2");

  // Save As names a document: its windows follow at the next update.
  provider.Made(0)->path = "/data/earth.qw";
  frame->RefreshCommands();
  EXPECT_EQ(frame->Children()[3]->windowTitle(), "earth.qw:2");
}

TEST_F(MainFrameTest, TheLastWindowOfADocumentAsksItBeforeClosing) {
  auto document = NewDocument();
  frame->Commands().Execute(cmd::kNewWindow);
  document->mayClose = false;
  // Another window still shows it: no question.
  EXPECT_TRUE(frame->Children()[1]->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(document->saveQuestions, 0);
  ASSERT_EQ(frame->Children().size(), 1u);

  EXPECT_FALSE(frame->Children()[0]->close());
  EXPECT_EQ(document->saveQuestions, 1);

  document->mayClose = true;
  frame->Commands().Execute(cmd::kFileClose);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame->Children().empty());
  EXPECT_EQ(document->saveQuestions, 2);
}

TEST_F(MainFrameTest, AViewDiesBeforeItsDocument) {
  NewDocument();
  ASSERT_TRUE(provider.Made(0));
  delete frame->Children().front();
  EXPECT_TRUE(provider.documentAliveWhenViewDied);
  EXPECT_FALSE(provider.Made(0));  // and the document went with its last window
}

TEST_F(MainFrameTest, TheViewModeListShowsThePlaneViewsAndTheDocumentsCameras) {
  QComboBox* list = frame->ViewModeList();
  EXPECT_EQ(list->count(), 7);  // three plane views and four cameras before any document
  auto document = NewDocument();
  document->cameras = {"Camera1", "Moon camera"};
  // Already listed: only a forced fill picks up the new cameras.
  frame->FillViewModeList(document.get(), false);
  EXPECT_EQ(list->count(), 5);
  EXPECT_EQ(list->itemText(4), "Camera2");
  frame->FillViewModeList(document.get(), true);
  EXPECT_EQ(list->itemText(0), "Front view");
  EXPECT_EQ(list->itemText(2), "Top view");
  EXPECT_EQ(list->itemText(4), "Moon camera");

  // Choosing in the list switches the active view; the list follows the view.
  emit list->activated(4);
  EXPECT_EQ(provider.views.back()->viewIndex, 4);
  provider.views.back()->viewIndex = 1;
  frame->RefreshCommands();
  EXPECT_EQ(list->currentIndex(), 1);
}

}  // namespace
}  // namespace qw
