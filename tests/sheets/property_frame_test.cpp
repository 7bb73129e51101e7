// The property frame in the program: which sheet the commands show, what the pages write into
// the document, and the data bars beside it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/command_registry.h"
#include "app/data_bar.h"
#include "app/data_bars.h"
#include "app/main_frame.h"
#include "app/qwell_app.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "app/simulation_view.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/document_classes.h"
#include "doc/edit_history.h"
#include "doc/graph_vs_time_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "sheets/property_frame.h"
#include "sheets/property_page.h"
#include "support/manual_tick_timer.h"

namespace qw {
namespace {

// Starts the whole application with a property frame attached to its main frame, on a fake clock
// and a timer fired by hand. Tests drive it through command ids and widgets found by object name,
// then read the document and the view to see what arrived there.
class PropertyFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    app = std::make_unique<QwellApp>(documents);
    // Set before Start, because the hook runs when the main frame is made. Without it the
    // documents would not be attached and properties would stay null.
    app->frameCreated = [this](MainFrame& frame) {
      documents.AttachFrame(frame);
      properties = new PropertyFrame(frame);
    };
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
  }
  void TearDown() override {
    // The application goes first, while the context and the documents object it was built with
    // still exist.
    app.reset();
    ResetGlobalContext();
  }

  MainFrame& Frame() { return app->Frame(); }
  // Looked up at each call, so it follows whichever document is active. The cast is unchecked and
  // needs an active SimulationDocument.
  CQwellDoc& Doc() { return static_cast<SimulationDocument*>(Frame().ActiveDocument())->Doc(); }
  SimulationView& View() { return *static_cast<SimulationView*>(Frame().ActiveView()); }
  bool Run(int id) { return Frame().Commands().Execute(id); }
  CommandState State(int id) { return Frame().Commands().State(id); }
  // Shows a camera of the active document, making one when it has none.
  void ShowCamera() {
    // Camera views start at index 3, so camera k is view k + 3. The assertions leave only this
    // helper, not the calling test, which goes on after a failure here.
    if (Doc().cameras.empty()) {
      ASSERT_TRUE(Run(cmd::kCreateCamera));
    } else {
      View().SetViewIndex(3);
    }
    ASSERT_GE(View().ViewIndex(), 3);
  }
  // Finds a control by its object name within one sheet. A missing name records a failure but
  // still returns null to the caller.
  template <class T>
  T* Find(PropertyFrame::Sheet sheet, const QString& name) {
    T* found = properties->SheetWidget(sheet)->findChild<T*>(name);
    EXPECT_TRUE(found) << name.toStdString();
    return found;
  }
  // The cast is unchecked: it relies on the reset context holding a ScriptedNotifier.
  ScriptedNotifier& Notices() { return *static_cast<ScriptedNotifier*>(GlobalContext().notifier); }

  FakeClock clock;
  test::ManualTickTimer timer;
  // Members are built in declaration order, so the clock and the timer must stand above the
  // documents that take them.
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<QwellApp> app;
  PropertyFrame* properties = nullptr;
};

TEST_F(PropertyFrameTest, TheCommandsShowHideAndSwitchSheets) {
  EXPECT_FALSE(properties->isVisible());
  ASSERT_TRUE(Run(cmd::kEditSimulation));
  EXPECT_TRUE(properties->IsShowing(false));
  EXPECT_EQ(properties->windowTitle(), "Simulation and Plane View Properties");
  EXPECT_TRUE(State(cmd::kEditSimulation).checked);
  // The graph command switches the frame over; the simulation command then hides it.
  ASSERT_TRUE(Run(cmd::kEditGraphs));
  EXPECT_TRUE(properties->IsShowing(true));
  EXPECT_EQ(properties->windowTitle(), "Parameter Graph Properties");
  // The first run switches back from the graph sheet and the second hides the frame, since a
  // command hides only the sheet it finds showing.
  ASSERT_TRUE(Run(cmd::kEditSimulation));
  ASSERT_TRUE(Run(cmd::kEditSimulation));
  EXPECT_FALSE(properties->isVisible());

  // Closing only hides: the next command shows the same frame where it was.
  ASSERT_TRUE(Run(cmd::kEditGraphs));
  const QPoint place = properties->pos();
  properties->close();
  EXPECT_FALSE(properties->isVisible());
  ASSERT_TRUE(Run(cmd::kEditGraphs));
  EXPECT_TRUE(properties->isVisible());
  EXPECT_EQ(properties->pos(), place);
  // Reopening must reuse the hidden frame; a second one would be counted here.
  EXPECT_EQ(Frame().findChildren<PropertyFrame*>().size(), 1);
}

// A document that closes takes the frame with it: it would have nothing left to edit. A
// window closed while another shows the same document leaves the frame up.
TEST_F(PropertyFrameTest, TheFrameHidesWhenADocumentCloses) {
  ASSERT_TRUE(Run(cmd::kNewWindow));
  ASSERT_TRUE(Run(cmd::kEditSimulation));
  const auto closeActive = [this] {
    Frame().ActiveChild()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  closeActive();
  EXPECT_TRUE(properties->isVisible());
  closeActive();
  EXPECT_TRUE(Frame().Children().empty());
  EXPECT_FALSE(properties->isVisible());
  EXPECT_FALSE(State(cmd::kEditSimulation).enabled);
}

TEST_F(PropertyFrameTest, TheCameraSheetBelongsToCameraViews) {
  View().SetViewIndex(0);
  Frame().RefreshCommands();
  EXPECT_FALSE(State(cmd::kEditCamera).enabled);
  // A disabled command must also refuse to run, not merely look disabled.
  EXPECT_FALSE(Run(cmd::kEditCamera));

  // A new camera opens its sheet.
  ASSERT_TRUE(Run(cmd::kCreateCamera));
  EXPECT_TRUE(properties->IsShowingCamera(&View()));
  EXPECT_EQ(properties->windowTitle(), "Camera Properties");
  EXPECT_TRUE(State(cmd::kEditCamera).checked);

  // A plane view that takes the focus turns the frame to the simulation sheet.
  View().SetViewIndex(1);
  // Changing the view index alone is not a change of focus, so the frame is told of the view
  // directly.
  properties->FollowView(&View());
  EXPECT_TRUE(properties->IsShowing(false));
  // In a camera view the command brings the camera sheet back, and a second time hides it.
  ShowCamera();
  ASSERT_TRUE(Run(cmd::kEditCamera));
  EXPECT_TRUE(properties->IsShowingCamera(&View()));
  ASSERT_TRUE(Run(cmd::kEditCamera));
  EXPECT_FALSE(properties->isVisible());
}

TEST_F(PropertyFrameTest, RenamingACameraRenamesItInTheViewModeList) {
  ShowCamera();
  // The command toggles, so running it while the sheet is already open would hide it. It runs only
  // when making the camera has not opened the sheet.
  ASSERT_TRUE(properties->isVisible() || Run(cmd::kEditCamera));
  auto* names = Find<QComboBox>(PropertyFrame::kCameraSheet, QStringLiteral("cameraNames"));
  const int k = View().ViewIndex() - 3;
  EXPECT_EQ(names->currentIndex(), k);
  names->lineEdit()->setText(QStringLiteral("Eye in the sky"));
  // setText does not emit editingFinished, so the signal that ends a user's edit is sent by hand.
  emit names->lineEdit()->editingFinished();
  EXPECT_EQ(Doc().cameras[std::size_t(k)]->name, "Eye in the sky");
  EXPECT_EQ(Frame().ViewModeList()->itemText(3 + k), "Eye in the sky");
  // One undoable step.
  ASSERT_TRUE(Run(cmd::kUndo));
  EXPECT_NE(Doc().cameras[std::size_t(k)]->name, "Eye in the sky");
}

TEST_F(PropertyFrameTest, InAndOutMoveTheFocusByTwoPercentAClick) {
  ShowCamera();
  ASSERT_TRUE(properties->isVisible() || Run(cmd::kEditCamera));
  CCamera* camera = View().Model().Camera();
  ASSERT_TRUE(camera);
  // A fixed eye looking along +z puts the whole movement into lookFrom.z, where it can be
  // compared.
  camera->lookFromMode = LookFromPoint;
  camera->SetDirection({0.0f, 0.0f, 1.0f});
  const float focus = camera->focusDistance;
  const Vec3 eye = camera->lookFrom;
  // Without "Lock magn" the camera moves back by as much, keeping its focus.
  Find<QAbstractButton>(PropertyFrame::kCameraSheet, QStringLiteral("move_out"))->click();
  // Fetched again after the click instead of trusting the pointer taken before the edit.
  camera = View().Model().Camera();
  EXPECT_EQ(camera->focusDistance, focus);
  // With a focus of 50, one click out moves the eye back by 1, towards smaller z.
  EXPECT_FLOAT_EQ(camera->lookFrom.z, eye.z - 0.02f * focus);
  Find<QAbstractButton>(PropertyFrame::kCameraSheet, QStringLiteral("lockMagn"))->click();
  Find<QAbstractButton>(PropertyFrame::kCameraSheet, QStringLiteral("move_out"))->click();
  // With the lock on, the same click lengthens the focus distance instead: 50 would become 51.
  EXPECT_FLOAT_EQ(View().Model().Camera()->focusDistance, focus * 1.02f);
  View().Model().Camera()->lookFromMode = LookFromOrbit;
  View().Model().Camera()->orbitRadius = 100.0f;
  Find<QAbstractButton>(PropertyFrame::kCameraSheet, QStringLiteral("move_in"))->click();
  // In orbit mode the step acts on the radius: 2 percent off 100 leaves 98.
  EXPECT_FLOAT_EQ(View().Model().Camera()->orbitRadius, 98.0f);
}

// Each arrow moves the camera as it is labelled, seen from the camera: in goes nearer what it
// looks at, up raises the eye, rt takes it to its right; the others go back.
TEST_F(PropertyFrameTest, TheMoveArrowsMoveTheCameraTheWayTheyAreLabelled) {
  ShowCamera();
  ASSERT_TRUE(properties->isVisible() || Run(cmd::kEditCamera));
  const struct {
    const char* button;
    Vec3 along;  // eye space: x right, y up, z ahead
  } cases[] = {{"move_in", {0, 0, 1}},  {"move_out", {0, 0, -1}}, {"move_up", {0, 1, 0}},
               {"move_dn", {0, -1, 0}}, {"move_rt", {1, 0, 0}},   {"move_lt", {-1, 0, 0}}};
  for (const auto& c : cases) {
    CCamera* camera = View().Model().Camera();
    camera->SetLookFromPoint({0, 0, -700});
    camera->SetDirection({0, 0, 1});
    const Vec3 eye = camera->lookFrom;
    Find<QAbstractButton>(PropertyFrame::kCameraSheet, QString::fromLatin1(c.button))->click();
    // Each click is a step of Undo that replaces the camera.
    const Vec3 moved = View().Model().Camera()->lookFrom - eye;
    EXPECT_GT(Dot(moved, c.along), 0.9f * moved.Length()) << c.button;
    EXPECT_GT(moved.Length(), 1.0f) << c.button;
  }
}

TEST_F(PropertyFrameTest, ADragOfTheZoomSliderToItsEndIsOneStepOfTimesFive) {
  ShowCamera();
  ASSERT_TRUE(properties->isVisible() || Run(cmd::kEditCamera));
  auto* slider = Find<QScrollBar>(PropertyFrame::kCameraSheet, QStringLiteral("zoomSlider"));
  const float zoom = View().Model().Camera()->zoom;
  slider->setSliderDown(true);
  // Ten positions are passed while the slider is held. Each must scale the zoom from the start of
  // the drag: were the factors compounded, the result would be far beyond times five.
  for (int p = 110; p <= 200; p += 10) slider->setSliderPosition(p);
  EXPECT_FLOAT_EQ(View().Model().Camera()->zoom, zoom * 5.0f);
  slider->setSliderDown(false);
  // Released, the thumb stands at the centre again, for the new zoom.
  EXPECT_EQ(slider->sliderPosition(), 100);
  EXPECT_FLOAT_EQ(View().Model().Camera()->zoom, zoom * 5.0f);
  // One undo must take back all ten moves, so the drag has to be recorded as a single step.
  ASSERT_TRUE(Run(cmd::kUndo));
  EXPECT_EQ(View().Model().Camera()->zoom, zoom);
}

TEST_F(PropertyFrameTest, TheVectorScalingSliderScalesTheShownVectorsOnly) {
  ASSERT_TRUE(Run(cmd::kEditSimulation));
  CQwellDoc& doc = Doc();
  doc.showVelocity = 1;
  // With velocity the only kind shown, the force scale has to stay untouched even though the same
  // slider serves both.
  doc.showForces = doc.showAcceleration = doc.showPressure = doc.colourBondStress = 0;
  const float velocity = doc.velocityScale;
  const float force = doc.forceScale;
  auto* slider = Find<QScrollBar>(PropertyFrame::kSimulationSheet, QStringLiteral("vectorScaling"));
  slider->setSliderDown(true);
  // The stop at 150 stands for a factor of √5. It must not remain in the result, which is five
  // times the starting scale and not 5√5 times.
  for (int p = 150; p <= 200; p += 50) slider->setSliderPosition(p);
  slider->setSliderDown(false);
  EXPECT_FLOAT_EQ(Doc().velocityScale, velocity * 5.0f);
  EXPECT_EQ(Doc().forceScale, force);
}

TEST_F(PropertyFrameTest, ARefusedNumberChangesNothing) {
  ShowCamera();
  ASSERT_TRUE(properties->isVisible() || Run(cmd::kEditCamera));
  properties->SheetWidget(PropertyFrame::kCameraSheet)->setCurrentIndex(1);
  const float zoom = View().Model().Camera()->zoom;
  // Remembered because making the camera may already have left something to undo; the refused
  // entries must not alter that.
  const bool couldUndo = Doc().edits->CanUndo();
  auto edits = properties->SheetWidget(PropertyFrame::kCameraSheet)->widget(1)->findChildren<QLineEdit*>();
  ASSERT_FALSE(edits.empty());
  // Takes the first edit found on the page as the zoom. The message text checked below confirms
  // the choice.
  QLineEdit* zoomEdit = edits.front();
  for (const char* typed : {"nan", "inf", "-3", "zoom"}) {
    // Cleared for each text, so that the count of one means exactly one message per refusal.
    Notices().notices.clear();
    zoomEdit->setText(QString::fromLatin1(typed));
    emit zoomEdit->returnPressed();
    ASSERT_EQ(Notices().notices.size(), 1u) << typed;
    EXPECT_NE(Notices().notices[0].text.find("Zoom needs a number above 0"), std::string::npos);
    EXPECT_EQ(View().Model().Camera()->zoom, zoom);
  }
  EXPECT_EQ(Doc().edits->CanUndo(), couldUndo);
  zoomEdit->setText(QStringLiteral("0.5"));
  emit zoomEdit->returnPressed();
  EXPECT_EQ(View().Model().Camera()->zoom, 0.5f);
}

// A time setting the clock cannot run with is refused with what is wrong, and so is a scaling
// of 0: "balls1" asks 5 steps of 0.01 s a tick at a scaling of 10.
TEST_F(PropertyFrameTest, TimesTheClockCannotRunWithAreRefused) {
  ASSERT_TRUE(Run(cmd::kEditSimulation));
  QTabWidget* sheet = properties->SheetWidget(PropertyFrame::kSimulationSheet);
  const auto editsOf = [sheet](int page) { return sheet->widget(page)->findChildren<QLineEdit*>(); };
  sheet->setCurrentIndex(3);
  QLineEdit* scaling = editsOf(3).front();
  const bool couldUndo = Doc().edits->CanUndo();
  const struct {
    const char* typed;
    const char* said;
  } cases[] = {
      {"0", "Scaling needs a number from 1e-30 to 1e+30; \"0\" was not taken."},
      {"1e-6", "The clock cannot run with that: the steps of one tick would take more than an hour."},
  };
  for (const auto& c : cases) {
    Notices().notices.clear();
    scaling->setText(QString::fromLatin1(c.typed));
    emit scaling->returnPressed();
    ASSERT_EQ(Notices().notices.size(), 1u) << c.typed;
    EXPECT_EQ(Notices().notices[0].text, c.said);
    EXPECT_EQ(Doc().timeScaling, 10.0f);
  }
  EXPECT_EQ(Doc().edits->CanUndo(), couldUndo);

  // "Time+": a real-time click of 1e5 s would be a step of 1e6 s.
  sheet->setCurrentIndex(4);
  QLineEdit* realClick = editsOf(4)[1];
  realClick->setText(QStringLiteral("1e5"));
  Notices().notices.clear();
  Find<QAbstractButton>(PropertyFrame::kSimulationSheet, QStringLiteral("applyClick"))->click();
  ASSERT_EQ(Notices().notices.size(), 1u);
  EXPECT_EQ(Notices().notices[0].text.rfind("The clock cannot run with that", 0), 0u);
  EXPECT_EQ(Doc().timeStep, 0.01f);
  realClick->setText(QStringLiteral("0.002"));
  Find<QAbstractButton>(PropertyFrame::kSimulationSheet, QStringLiteral("applyClick"))->click();
  EXPECT_FLOAT_EQ(Doc().timeStep, 0.02f);
}

TEST_F(PropertyFrameTest, GraphPagesAddAndDeleteDisplaysAsOneStepEach) {
  ASSERT_TRUE(Run(cmd::kEditGraphs));
  const std::size_t count = Doc().energyDisplays.size();
  // The first page edits the energy displays.
  properties->SheetWidget(PropertyFrame::kGraphSheet)
      ->widget(0)
      ->findChild<QAbstractButton*>(QStringLiteral("addDisplay"))
      ->click();
  EXPECT_EQ(Doc().energyDisplays.size(), count + 1);
  EXPECT_EQ(Doc().currentEnergy, int(count));
  ASSERT_TRUE(Run(cmd::kUndo));
  EXPECT_EQ(Doc().energyDisplays.size(), count);
}

TEST_F(PropertyFrameTest, TheAttractorAndGraphPagesEditTheirTraces) {
  ASSERT_TRUE(Run(cmd::kEditGraphs));
  CQwellDoc& doc = Doc();
  ASSERT_GE(doc.traces.size(), 2u);
  QTabWidget* sheet = properties->SheetWidget(PropertyFrame::kGraphSheet);

  // Typing a new name into "Horiz:" renames the horizontal trace.
  auto* horizontal = sheet->widget(3)->findChild<QComboBox*>(QStringLiteral("axisHoriz"));
  ASSERT_TRUE(horizontal);
  // Taken before the edit, so the check sees that this very trace was renamed and not replaced by
  // another.
  CParamTrace* axisTrace = doc.attractorDisplays[std::size_t(doc.currentAttractor)]->horizontalTrace;
  ASSERT_TRUE(axisTrace);
  horizontal->lineEdit()->setText(QStringLiteral("x of the pendulum"));
  emit horizontal->lineEdit()->editingFinished();
  EXPECT_EQ(axisTrace->name, "x of the pendulum");

  // "Trigger source" makes the page's trace the display's trigger trace.
  sheet->setCurrentIndex(2);
  auto* graphTrace = sheet->widget(2)->findChild<QComboBox*>(QStringLiteral("graphTrace"));
  ASSERT_EQ(graphTrace->count(), int(Doc().traces.size()));
  graphTrace->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
  // is sent by hand.
  emit graphTrace->activated(1);
  CGraphVsTimeDisplay& graph = *Doc().graphDisplays[std::size_t(Doc().currentGraph)];
  auto* trigger = sheet->widget(2)->findChild<QAbstractButton*>(QStringLiteral("triggerSource"));
  // Makes sure the click has something to change; otherwise the checks after it could pass without
  // it.
  ASSERT_NE(graph.triggerTrace, Doc().traces[1].get());
  ASSERT_FALSE(trigger->isChecked());
  trigger->click();
  EXPECT_EQ(graph.triggerOn, 1);
  EXPECT_EQ(graph.triggerTrace, Doc().traces[1].get());
}

// Space and Home typed into a sheet's field while the simulation runs are the field's: the
// run neither pauses nor rewinds. In the view they are the clock's keys.
TEST_F(PropertyFrameTest, KeysTypedIntoASheetFieldStayInTheField) {
  ASSERT_TRUE(Run(cmd::kEditGraphs));
  properties->SheetWidget(PropertyFrame::kGraphSheet)->setCurrentIndex(4);
  auto* names = Find<QComboBox>(PropertyFrame::kGraphSheet, QStringLiteral("traceNames"));
  ASSERT_TRUE(names && names->lineEdit());
  QLineEdit* field = names->lineEdit();
  CQwellDoc& doc = Doc();
  Frame().MdiArea()->setActiveSubWindow(Frame().Children().front());
  clock.Advance(50);
  documents.Clock().OnTimer();
  const double running = doc.simTime;
  ASSERT_GT(running, 0.0);

  const QString before = field->text();
  field->setCursorPosition(int(before.size()));
  QTest::keyClick(field, Qt::Key_Space);
  QTest::keyClick(field, Qt::Key_Home);
  EXPECT_EQ(field->text(), before + ' ');
  EXPECT_EQ(field->cursorPosition(), 0);
  EXPECT_TRUE(doc.IsPlaying());
  EXPECT_EQ(doc.simTime, running);

  QTest::keyClick(&View(), Qt::Key_Space);
  EXPECT_FALSE(doc.IsPlaying());
  QTest::keyClick(&View(), Qt::Key_Home);
  EXPECT_EQ(doc.simTime, 0.0);
}

TEST_F(PropertyFrameTest, DataBarsToggleAndDrawTheRunningWorld) {
  auto* bars = Frame().findChild<DataBars*>();
  ASSERT_TRUE(bars);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(bars->Bar(i)->isVisible());
  ASSERT_TRUE(Run(cmd::kDistributionBar));
  EXPECT_TRUE(bars->Bar(1)->isVisible());
  // Showing one bar must leave its neighbour hidden.
  EXPECT_FALSE(bars->Bar(2)->isVisible());
  ASSERT_TRUE(Run(cmd::kEnergyBar));
  EXPECT_TRUE(State(cmd::kEnergyBar).checked);
  QApplication::processEvents();

  // A tick refreshes the shown bars: the energy bars stand above the background.
  Frame().MdiArea()->setActiveSubWindow(Frame().Children().front());
  // Neither time nor the timer moves by itself here: the clock is put forward by 50 and then one
  // tick is fired by hand.
  clock.Advance(50);
  documents.Clock().OnTimer();
  const QImage& picture = bars->Bar(0)->Surface().Picture();
  ASSERT_FALSE(picture.isNull());
  // The corner pixel serves as the background colour, and every pixel that differs from it counts
  // as painted.
  const QRgb background = picture.pixel(0, 0);
  int painted = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) painted += picture.pixel(x, y) != background;
  }
  // Asking for more than 100 pixels keeps a few stray dots from passing as drawn bars.
  EXPECT_GT(painted, 100);
}

}  // namespace
}  // namespace qw
