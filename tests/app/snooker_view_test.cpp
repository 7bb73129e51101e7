// The snooker game played with the mouse in a view: taking the mouse starts the game, moves
// aim and strike with the cue, and a click asks for the nominated colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/players_dialog.h"
#include "app/qwell_app.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "app/simulation_view.h"
#include "app/snooker_windows.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "snooker/snooker_ball.h"
#include "snooker/snooker_cue.h"
#include "snooker/snooker_parent.h"
#include "snooker/snooker_world.h"
#include "snooker/table_geometry.h"
#include "support/manual_tick_timer.h"
#include "when_modal.h"

namespace qw {
namespace {

class SnookerViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    GlobalContext().newWorldIndex = kWorldCount - 1;
    GlobalContext().askPlayersNamesOption = false;
    app = std::make_unique<QwellApp>(documents);
    app->frameCreated = [this](MainFrame& frame) {
      documents.AttachFrame(frame);
      snooker = std::make_unique<SnookerWindows>(frame);
    };
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
    ChildWindow* child = app->Frame().Children().front();
    view = static_cast<SimulationView*>(child->View());
    doc = &static_cast<SimulationDocument*>(child->Document())->Doc();
    game = dynamic_cast<CSnookerParent*>(doc->world.get());
    ASSERT_NE(game, nullptr);
    view->resize(640, 360);
    QApplication::processEvents();
  }
  void TearDown() override {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    app.reset();
    snooker.reset();
    ResetGlobalContext();
  }
  void RunUntilRest() {
    do { ASSERT_TRUE(doc->MainStep()); } while (!game->AllBallsAtRest());
  }
  static void MoveOver(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(doc->MainStep());
  }

  FakeClock clock;
  test::ManualTickTimer timer;
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<SnookerWindows> snooker;
  std::unique_ptr<QwellApp> app;
  SimulationView* view = nullptr;
  CQwellDoc* doc = nullptr;
  CSnookerParent* game = nullptr;
};

// A click on the table takes the cue; moves aim it, a press drawn back sets the power and the
// release strikes the white along the aim at that power. The status bar tells the player what
// to do at each step, after the score line.
TEST_F(SnookerViewTest, AClickTakesTheCueAndAPullAndReleaseStrikesTheWhite) {
  const auto tip = [this] { return app->Frame().statusBar()->currentMessage().toStdString(); };
  const QPoint centre(320, 180);
  QTest::mouseMove(view, centre);
  EXPECT_EQ(tip(), "Click the table to take the cue");
  QTest::mouseClick(view, Qt::LeftButton, {}, centre);
  ASSERT_EQ(view->MouseController(), doc->world->GetMouseController());
  ASSERT_TRUE(game->gameActive);
  RunUntilRest();
  EXPECT_EQ(doc->statusText, "  >Player1: 0     Player2: 0    Aiming for Red");

  QTest::mouseMove(view, centre - QPoint(25, 0));
  QTest::mouseMove(view, centre);
  EXPECT_EQ(tip(),
            "Move to aim, press and pull back to set the power, release to strike; right-click to let go    "
            ">Player1: 0     Player2: 0    Aiming for Red");
  // 25 pixels across turn the aim by 0.1 rad; the view keeps the mouse and hides the pointer.
  EXPECT_NEAR(game->cue->aimAngle, 1.5707963f + 0.1f, 1e-5f);
  EXPECT_EQ(QWidget::mouseGrabber(), view);
  EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);

  // Pressed and drawn back 45 pixels: the aim stays, the cue goes back to 60 % of its reach.
  const float aim = game->cue->aimAngle;
  QTest::mousePress(view, Qt::LeftButton, {}, centre);
  QTest::mouseMove(view, centre + QPoint(15, 45));
  EXPECT_EQ(game->cue->aimAngle, aim);
  EXPECT_NEAR(game->cue->Power(), 0.6f, 1e-5f);
  EXPECT_TRUE(tip().starts_with("Power 60%: release to strike, or push forward for less")) << tip();
  Steps(200);
  ASSERT_TRUE(game->AllBallsAtRest());

  QTest::mouseRelease(view, Qt::LeftButton, {}, centre + QPoint(15, 45));
  Steps(1);
  const CQWSnookerBall* white = game->cue->cueBall;
  ASSERT_NE(white, nullptr);
  ASSERT_FALSE(game->AllBallsAtRest());
  // Off along the aim, away from the cue, at 60 % of the strongest shot less a step of friction.
  const Vec3 away = game->cue->AimDirection() * -1.0f;
  EXPECT_NEAR(Dot(white->velocity(), away), 0.6f * CSnookerCue::kMaxShotSpeed, 0.01f);
  EXPECT_NEAR(Dot(white->velocity(), Vec3{away.z, 0.0f, -away.x}), 0.0f, 1e-3f);
  // Moving balls: the pointer is free again, and the status bar shows the score alone.
  QTest::mouseMove(view, centre + QPoint(0, 20));
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_EQ(tip(), "");
}

// A right click while the cue holds the mouse lets it go and opens no menu behind the view; a
// second one takes the cue again.
TEST_F(SnookerViewTest, ARightClickLetsTheCueGoWithoutAMenu) {
  view->RunCommand(cmd::kTakeMouseControl);
  RunUntilRest();
  const QPoint centre(320, 180);
  QTest::mouseMove(view, centre);
  QTest::mouseMove(view, centre + QPoint(5, 0));
  ASSERT_EQ(QWidget::mouseGrabber(), view);
  QContextMenuEvent menu(QContextMenuEvent::Mouse, centre, view->mapToGlobal(centre));
  QTest::mouseClick(view, Qt::RightButton, {}, centre);
  QApplication::sendEvent(view, &menu);
  EXPECT_TRUE(menu.isAccepted());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_NE(view->cursor().shape(), Qt::BlankCursor);
  EXPECT_TRUE(app->Frame().statusBar()->currentMessage().startsWith("Right-click to take the cue again"));
  QTest::mouseClick(view, Qt::RightButton, {}, centre);
  QTest::mouseMove(view, centre + QPoint(5, 0));
  EXPECT_EQ(QWidget::mouseGrabber(), view);
}

// A dialog that opens while the cue holds the mouse gets the mouse: the view lets go while it
// is open and takes the mouse again at the player's next move.
TEST_F(SnookerViewTest, ADialogTakesTheMouseFromTheCue) {
  view->RunCommand(cmd::kTakeMouseControl);
  RunUntilRest();
  MoveOver(view, QPoint(320, 180));
  MoveOver(view, QPoint(330, 180));
  ASSERT_EQ(QWidget::mouseGrabber(), view);
  QWidget* holderWhileOpen = view;
  test::WhenModal([&holderWhileOpen](QDialog* dialog) {
    holderWhileOpen = QWidget::mouseGrabber();
    dialog->reject();
  });
  app->Frame().Commands().Execute(cmd::kAbout);
  EXPECT_EQ(holderWhileOpen, nullptr);
  MoveOver(view, QPoint(340, 180));
  EXPECT_EQ(QWidget::mouseGrabber(), view);
}

// The program plays the shot of the runner's "in off" case, the cue drawn back and let go by
// the mouse and the steps run by the program's clock, and scores it as the runner does: the
// white follows the red into the pocket, a foul of 4.
TEST_F(SnookerViewTest, AWhiteThatGoesInOffTheFirstBallGivesTheOpponentFour) {
  for (std::size_t i = game->children.size(); i-- > 0;) {
    if (CQWSnookerBall::IsBall(game->children[i].get())) game->RemoveChild(game->children[i].get());
  }
  const struct {
    int value;
    float x, z;
  } layout[] = {{snooker::kWhite, 0.6f, 0.6f}, {snooker::kRed, 0.3f, 0.3f}, {snooker::kRed, 1.2f, 2.0f}};
  for (const auto& b : layout) {
    auto ball = std::make_unique<CQWSnookerBall>(b.value, snooker::kBallMass, snooker::kBallRadius);
    ball->position() = {b.x, snooker::kBallRadius, b.z};
    game->AddChild(std::move(ball));
  }
  const auto tick = [this] {
    clock.Advance(50);
    documents.Clock().OnTimer();
  };
  view->RunCommand(cmd::kTakeMouseControl);
  for (int i = 0; i < 100 && !(game->gameStarted && game->AllBallsAtRest()); ++i) tick();
  ASSERT_TRUE(game->gameStarted);

  const QPoint centre(320, 180), aimed = centre + QPoint(-196, 0);
  QTest::mouseMove(view, centre);
  QTest::mouseMove(view, aimed);              // aimed at the corner behind the red
  game->cue->aimAngle = 0.25f * 3.14159265f;  // exactly on the line of the two centres
  QTest::mousePress(view, Qt::LeftButton, {}, aimed);
  QTest::mouseMove(view, aimed + QPoint(0, 70));  // drawn back nearly as far as it goes
  for (int i = 0; i < 40; ++i) tick();
  QTest::mouseRelease(view, Qt::LeftButton, {}, aimed + QPoint(0, 70));  // the strike
  for (int i = 0; i < 20 && game->AllBallsAtRest(); ++i) tick();
  ASSERT_FALSE(game->AllBallsAtRest());
  EXPECT_GT(game->cue->cueBall->velocity().Length(), 6.0f);  // fast enough to follow the red in
  for (int i = 0; i < 2000 && !game->AllBallsAtRest(); ++i) tick();
  EXPECT_EQ(game->scores, (std::array<int, 2>{0, 4}));
  EXPECT_EQ(doc->statusText, "   Player1: 0    >Player2: 4    Aiming for Red");
  const auto reds = std::count_if(game->children.begin(), game->children.end(), [](const auto& c) {
    const auto* ball = dynamic_cast<const CQWSnookerBall*>(c.get());
    return ball && ball->value == snooker::kRed;
  });
  EXPECT_EQ(reds, 1);  // the first stayed down
}

TEST_F(SnookerViewTest, AClickAfterARedAsksForTheColour) {
  view->RunCommand(cmd::kTakeMouseControl);
  RunUntilRest();
  game->SetTarget(1);  // as after a potted red
  QString title;
  bool yellowFirst = false, redOffered = true;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    for (QRadioButton* button : dialog->findChildren<QRadioButton*>()) {
      if (button->text() == "Yellow") yellowFirst = button->isChecked();
      if (button->text() == "Pink") button->setChecked(true);
      if (button->text() == "Red") redOffered = button->isEnabled();
    }
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(320, 180));
  EXPECT_EQ(title, "Choose a ball");
  EXPECT_TRUE(yellowFirst);
  EXPECT_FALSE(redOffered);  // shown, but not to be chosen after a red
  EXPECT_EQ(game->target, 6);
  EXPECT_EQ(doc->statusText, "  >Player1: 0     Player2: 0    Aiming for Pink");
}

// A rewind while the nomination dialog is open ends the game that asked: the answer goes to
// nobody, and the new game is left as it began.
TEST_F(SnookerViewTest, ARewindWhileTheColourIsAskedForLeavesTheNewGameAlone) {
  view->RunCommand(cmd::kTakeMouseControl);
  RunUntilRest();
  game->SetTarget(1);
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    app->Frame().Commands().Execute(cmd::kRewind);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(320, 180));
  auto* rebuilt = dynamic_cast<CSnookerParent*>(doc->world.get());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->target, 1);
  EXPECT_EQ(rebuilt->nominationPending, 0);
}

// The mouse is held by the view that passes it to the table, whichever view is active, and
// let go when the game dies under the aim.
TEST_F(SnookerViewTest, TheViewThatControlsTheTableHoldsTheMouseUntilTheGameDies) {
  view->RunCommand(cmd::kTakeMouseControl);
  RunUntilRest();
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kNewWindow));
  auto* other = static_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_NE(other, view);
  ASSERT_EQ(other->MouseController(), nullptr);

  // Straight to the view: the active window is on top of it.
  MoveOver(view, QPoint(320, 180));
  MoveOver(view, QPoint(330, 180));
  EXPECT_EQ(QWidget::mouseGrabber(), view);
  EXPECT_EQ(view->cursor().shape(), Qt::BlankCursor);
  EXPECT_NE(other->cursor().shape(), Qt::BlankCursor);

  app->Frame().Commands().Execute(cmd::kRewind);
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  EXPECT_NE(view->cursor().shape(), Qt::BlankCursor);
  // With the view closed, a move in the other view of a new game finds nothing stale.
  QPointer<QWidget> closed = view;
  app->Frame().Children().front()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(closed.isNull());
  game = dynamic_cast<CSnookerParent*>(doc->world.get());
  other->RunCommand(cmd::kTakeMouseControl);
  RunUntilRest();
  MoveOver(other, QPoint(100, 100));
  MoveOver(other, QPoint(110, 100));
  EXPECT_EQ(QWidget::mouseGrabber(), other);
}

// A file that gives the mouse to its first view when it opens gives it back after Rewind, to
// that view alone.
TEST_F(SnookerViewTest, RewindGivesTheMouseBackToTheFirstViewOfAFileThatAsksForIt) {
  RegisterDocumentClasses(ClassRegistry::Global());
  RegisterSnookerGame(ClassRegistry::Global());
  QTemporaryDir dir;
  const QString path = dir.filePath("game.qw");
  doc->mouseControlToView = 1;
  const std::vector<std::uint8_t> bytes = SaveDocumentBytes(*doc);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  file.close();
  ASSERT_TRUE(app->OpenDocument(path));
  auto* first = static_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_NE(first->MouseController(), nullptr);
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kNewWindow));
  auto* second = static_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_NE(second, first);
  EXPECT_EQ(second->MouseController(), nullptr);

  app->Frame().Commands().Execute(cmd::kRewind);
  CQwellDoc& opened = static_cast<SimulationDocument*>(app->Frame().ActiveDocument())->Doc();
  ASSERT_NE(first->MouseController(), nullptr);
  EXPECT_EQ(first->MouseController(), opened.world->GetMouseController());  // the new game's table
  EXPECT_EQ(second->MouseController(), nullptr);
}

// Names typed into "Who's playing?" replace the ones it shows, in the first field as in the
// second.
TEST_F(SnookerViewTest, TypedPlayersNamesReplaceTheShownOnes) {
  std::string first = "Player1";
  std::string second = "Player2";
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClicks(dialog->focusWidget(), "Ann");
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(dialog->focusWidget(), "Ben");
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  ASSERT_TRUE(AskPlayersNames(nullptr, first, second));
  EXPECT_EQ(first, "Ann");
  EXPECT_EQ(second, "Ben");
}

}  // namespace
}  // namespace qw
