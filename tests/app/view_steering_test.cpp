// Inserting and steering, through the events a user's mouse and keys send: Insert's palette, the
// wheel, panning, a camera's orbit, Step, Play/Pause, the speed slider and the large clock.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qwell_app.h"
#include "app/run_controls.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "app/simulation_view.h"
#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/world_state_hash.h"
#include "core/camera_call.h"
#include "core/plane_axis.h"
#include "core/simple_sphere.h"
#include "doc/camera.h"
#include "doc/document_classes.h"
#include "doc/edit_history.h"
#include "doc/insert_objects.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/units.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/settings_store.h"
#include "support/manual_tick_timer.h"
#include "view/plane_view_painter.h"

namespace qw {
namespace {

class ViewSteeringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    app = std::make_unique<QwellApp>(documents);
    app->frameCreated = [this](MainFrame& frame) {
      documents.AttachFrame(frame);
      run = frame.findChild<RunControls*>();
    };
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
    view = static_cast<SimulationView*>(app->Frame().ActiveView());
    doc = &Document().Doc();
    doc->Pause();
    view->resize(400, 300);
    QApplication::processEvents();
  }
  void TearDown() override {
    app.reset();
    ResetGlobalContext();
  }

  SimulationDocument& Document() { return *static_cast<SimulationDocument*>(app->Frame().ActiveDocument()); }
  bool Run(int id) { return app->Frame().Commands().Execute(id); }
  Xform2 Mapping() const { return PlaneViewPainter::PixelMapping(*doc, view->Model(), view->width(), view->height()); }
  // The plane point under a pixel, and the pixel a world point lands on.
  Vec2 Plane(QPointF pixel) const {
    Xform2 inverse = Mapping();
    inverse.Inverse();
    Vec2 p{float(pixel.x()), float(pixel.y())};
    inverse.Apply(p.u, p.v);
    return p;
  }
  Vec2 Pixel(const Vec3& world) const {
    Vec2 p = ProjectToPlane(world, view->Model().axis, true);
    Mapping().Apply(p.u, p.v);
    return p;
  }
  void Wheel(QPoint at, int notches, Qt::KeyboardModifiers keys = {}) {
    QWheelEvent wheel(at, view->mapToGlobal(at), {}, {0, 120 * notches}, Qt::NoButton, keys, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
  }
  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(view, button, keys, from);
    QTest::mouseMove(view, (from + to) / 2);
    QTest::mouseMove(view, to);
    QTest::mouseRelease(view, button, keys, to);
  }
  // A camera view of the first camera, its eye at (0, 0, -500) looking at the origin.
  CCamera& ShowCameraOnTheOrigin() {
    view->SetViewIndex(3);
    CCamera& camera = *view->Model().Camera();
    camera.SetLookFromPoint({0, 0, -500});
    camera.lookAtMode = LookAtPoint;
    camera.lookAtPoint = {0, 0, 0};
    return camera;
  }
  std::string Tip() const { return app->Frame().statusBar()->currentMessage().toStdString(); }

  FakeClock clock;
  test::ManualTickTimer timer;
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<QwellApp> app;
  RunControls* run = nullptr;
  SimulationView* view = nullptr;
  CQwellDoc* doc = nullptr;
};

// Every kind of the palette lands in the middle of the view of "balls1", the program's first
// world, selected alone and as one step of Undo.
TEST_F(ViewSteeringTest, EachInsertKindLandsInTheMiddleOfTheViewSelectedAsOneStep) {
  const Vec2 middle = Plane(QPointF(200, 150));
  int id = cmd::kFirstInsert;
  for (const InsertKindInfo& kind : InsertKinds()) {
    SCOPED_TRACE(kind.name);
    const int command = id++;
    if (kind.kind == InsertKind::kBond) continue;
    const std::size_t steps = doc->edits->UndoSteps();
    const std::size_t objects = doc->world->children.size() + doc->world->decorations.size();
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(doc->world->children.size() + doc->world->decorations.size(), objects + 1);
    EXPECT_EQ(doc->edits->UndoSteps(), steps + 1);
    ASSERT_FALSE(doc->SelectedObjects().empty());
    if (kind.placed) {
      CQWObject* made = doc->SelectedObjects().front();
      if (made->parent != doc->world.get()) made = made->parent;
      const Vec2 at = ProjectToPlane(made->Position(), 2, true);
      EXPECT_NEAR(at.u, middle.u, 0.5f);
      EXPECT_NEAR(at.v, middle.v, 0.5f);
    }
    ASSERT_TRUE(Run(cmd::kUndo));
    EXPECT_EQ(doc->world->children.size() + doc->world->decorations.size(), objects);
  }
}

// After an insertion the next click puts it where it falls, in the same step of Undo; Escape
// leaves the next one in the middle. The status bar says so meanwhile.
TEST_F(ViewSteeringTest, AClickAfterInsertPlacesTheNewObject) {
  const std::size_t children = doc->world->children.size();
  ASSERT_TRUE(Run(cmd::kInsertImpactSphere));
  ASSERT_TRUE(view->AwaitsPlacing());
  QTest::mouseMove(view, {120, 80});
  EXPECT_EQ(Tip(), "Click where the impact sphere goes; Esc leaves it here");
  QTest::mouseClick(view, Qt::LeftButton, {}, {120, 80});
  EXPECT_FALSE(view->AwaitsPlacing());
  const CQWObject* ball = doc->world->children.back().get();
  const Vec2 at = Pixel(ball->Position());
  EXPECT_NEAR(at.u, 120.0f, 0.5f);
  EXPECT_NEAR(at.v, 80.0f, 0.5f);
  // The next click selects, as clicks do.
  QTest::mouseClick(view, Qt::LeftButton, {}, {120, 80});
  EXPECT_EQ(doc->SelectedObjects().size(), 0u);
  ASSERT_TRUE(Run(cmd::kUndo));
  EXPECT_EQ(doc->world->children.size(), children);

  ASSERT_TRUE(Run(cmd::kInsertSphere));
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_FALSE(view->AwaitsPlacing());
  const Vec2 middle = Pixel(doc->world->children.back()->Position());
  EXPECT_NEAR(middle.u, 200.0f, 0.5f);
  EXPECT_NEAR(middle.v, 150.0f, 0.5f);
}

// Insert's bond joins the two bodies selected, and only two.
TEST_F(ViewSteeringTest, InsertBondNeedsTwoSelectedBodies) {
  app->Frame().RefreshCommands();
  EXPECT_FALSE(app->Frame().Commands().Action(cmd::kInsertBond)->isEnabled());
  std::vector<CQWObject*> balls;
  for (const auto& child : doc->world->children) {
    if (child->AsBody() && child->AsBody()->AsSphere() && child->free()) balls.push_back(child.get());
  }
  ASSERT_GE(balls.size(), 2u);
  balls[0]->SetSelected(true);
  balls[1]->SetSelected(true);
  ASSERT_TRUE(Run(cmd::kInsertBond));
  auto* bond = dynamic_cast<CQWBond*>(doc->SelectedObjects().front());
  ASSERT_NE(bond, nullptr);
  EXPECT_TRUE(bond->HasEnd(balls[0]) && bond->HasEnd(balls[1]));
  EXPECT_FALSE(view->AwaitsPlacing());
}

// The wheel zooms about the pointer: the point under it stays, notch after notch, and a turn
// of the wheel is one step of Undo, which takes the zoom back.
TEST_F(ViewSteeringTest, WheelZoomKeepsThePointUnderThePointerFixed) {
  const QPoint pointer(300, 90);
  const Vec2 under = Plane(pointer);
  const float zoom = doc->planeViewZoom;
  const std::size_t steps = doc->edits->UndoSteps();
  Wheel(pointer, 1);
  Wheel(pointer, 2);
  EXPECT_FLOAT_EQ(doc->planeViewZoom, zoom * 1.25f * 1.25f * 1.25f);
  const Vec2 still = Pixel(FromPlane(under.u, under.v, 2));
  EXPECT_NEAR(still.u, 300.0f, 0.05f);
  EXPECT_NEAR(still.v, 90.0f, 0.05f);
  Wheel({100, 200}, -1);
  EXPECT_EQ(doc->edits->UndoSteps(), steps + 1);
  ASSERT_TRUE(Run(cmd::kUndo));
  EXPECT_EQ(doc->planeViewZoom, zoom);
}

// A middle drag, and a left one with Space held, move the world with the pointer; Space let go
// after panning neither plays nor pauses. Each drag is one step; Escape takes one back whole.
TEST_F(ViewSteeringTest, MiddleDragAndSpaceDragPanTheView) {
  const Vec3 p{150, 300, 0};
  const Vec2 before = Pixel(p);
  const std::size_t steps = doc->edits->UndoSteps();
  Drag({100, 100}, {140, 70}, Qt::MiddleButton);
  Vec2 now = Pixel(p);
  EXPECT_NEAR(now.u, before.u + 40, 0.05f);
  EXPECT_NEAR(now.v, before.v - 30, 0.05f);
  EXPECT_EQ(doc->edits->UndoSteps(), steps + 1);

  QTest::keyPress(view, Qt::Key_Space);
  EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor);
  Drag({200, 200}, {190, 220});
  QTest::keyRelease(view, Qt::Key_Space);
  now = Pixel(p);
  EXPECT_NEAR(now.u, before.u + 30, 0.05f);
  EXPECT_NEAR(now.v, before.v - 10, 0.05f);
  EXPECT_FALSE(doc->IsPlaying());
  EXPECT_TRUE(doc->SelectedObjects().empty());
  EXPECT_EQ(doc->edits->UndoSteps(), steps + 2);

  QTest::mousePress(view, Qt::MiddleButton, {}, {100, 100});
  QTest::mouseMove(view, {180, 100});
  QTest::keyClick(view, Qt::Key_Escape);
  now = Pixel(p);
  EXPECT_NEAR(now.u, before.u + 30, 0.05f);
  EXPECT_EQ(doc->edits->UndoSteps(), steps + 2);
  QTest::mouseRelease(view, Qt::MiddleButton, {}, {180, 100});
  ASSERT_TRUE(Run(cmd::kUndo));
  ASSERT_TRUE(Run(cmd::kUndo));
  now = Pixel(p);
  EXPECT_NEAR(now.u, before.u, 0.05f);
  EXPECT_NEAR(now.v, before.v, 0.05f);
}

// In a camera view a drag swings the camera round the point it looks at, which stays where it
// is and straight ahead; the wheel takes it nearer; Shift and a drag move eye and point together.
// Each gesture is one step of Undo.
TEST_F(ViewSteeringTest, CameraOrbitKeepsTheLookAtPoint) {
  ShowCameraOnTheOrigin();
  const std::size_t steps = doc->edits->UndoSteps();
  Drag({200, 150}, {120, 110});
  CCamera* camera = view->Model().Camera();
  const Vec3 eye = camera->GetLookFrom(nullptr);
  EXPECT_EQ(camera->lookAtPoint, Vec3());
  EXPECT_NEAR(eye.Length(), 500.0f, 0.01f);
  // Dragged to the left and up, the world turned with the pointer: the eye went right and down.
  EXPECT_GT(eye.x, 100.0f);
  EXPECT_LT(eye.y, -50.0f);
  const Vec3 ahead = ToCameraSpace({}, camera->ViewRotation());
  EXPECT_NEAR(ahead.x, 0.0f, 0.01f);
  EXPECT_NEAR(ahead.y, 0.0f, 0.01f);
  EXPECT_EQ(doc->edits->UndoSteps(), steps + 1);

  Wheel({200, 150}, 1);
  camera = view->Model().Camera();
  EXPECT_NEAR(camera->GetLookFrom(nullptr).Length(), 400.0f, 0.01f);

  const Vec3 eyeBefore = camera->GetLookFrom(nullptr);
  Drag({200, 150}, {260, 150}, Qt::LeftButton, Qt::ShiftModifier);
  camera = view->Model().Camera();
  const Vec3 moved = camera->lookAtPoint;
  EXPECT_GT(moved.Length(), 1.0f);
  EXPECT_NEAR(((camera->GetLookFrom(nullptr) - eyeBefore) - moved).Length(), 0.0f, 0.01f);
  EXPECT_EQ(doc->edits->UndoSteps(), steps + 3);
  ASSERT_TRUE(Run(cmd::kUndo));
  EXPECT_EQ(view->Model().Camera()->lookAtPoint, Vec3());
}

// Step (the period key, or its button) runs exactly one main step, pausing first: the world
// is as one MainStep of the same world makes it.
TEST_F(ViewSteeringTest, StepAdvancesExactlyOneMainStep) {
  CQwellDoc twin;
  BuildNewDocument(twin, 0);
  twin.currentStepLength = twin.timeStep;
  for (int i = 0; i < 3; ++i) twin.MainStep();
  const double start = doc->simTime;
  QTest::keyClick(view, Qt::Key_Period);
  QTest::keyClick(view, Qt::Key_Period);
  ASSERT_TRUE(Run(cmd::kPlay));
  ASSERT_TRUE(Run(cmd::kStep));
  EXPECT_FALSE(doc->IsPlaying());
  EXPECT_EQ(app->Frame().EditingBarShowsPause(), false);
  EXPECT_DOUBLE_EQ(doc->simTime, start + 3.0 * double(doc->timeStep));
  EXPECT_EQ(WorldStateHash(doc->world.get()).Value(), WorldStateHash(twin.world.get()).Value());
  // The clock shows it as people write times.
  EXPECT_EQ(run->Clock()->text().toStdString(), ReadableTime(doc->simTime));
}

// One Play/Pause button: it shows what a press does, and does it.
TEST_F(ViewSteeringTest, OnePlayPauseButtonShowsAndDoesWhatItSays) {
  QAction* button = app->Frame().Commands().Action(cmd::kPlayPause);
  app->Frame().RefreshCommands();
  EXPECT_EQ(button->toolTip(), "Play simulation (Space)");
  button->trigger();
  EXPECT_TRUE(doc->IsPlaying());
  EXPECT_EQ(button->toolTip(), "Pause simulation (Space)");
  EXPECT_TRUE(app->Frame().EditingBarShowsPause());
  button->trigger();
  EXPECT_FALSE(doc->IsPlaying());
  EXPECT_EQ(button->toolTip(), "Play simulation (Space)");
}

// The speed slider's middle is the speed the document came with, each end a hundred times
// slower or faster, logarithmically between; the clock plans its ticks from it at once. A speed
// the clock cannot run with is refused with the validation's message and changes nothing.
TEST_F(ViewSteeringTest, TheSpeedSlidersEndsAndMiddle) {
  QSlider* slider = run->SpeedSlider();
  const double own = doc->timeScaling;
  EXPECT_EQ(slider->value(), RunControls::kPositions / 2);
  const struct {
    int position;
    double scaling;
  } cases[] = {{0, own / 100}, {200, own * 100}, {150, own * 10}, {50, own / 10}, {100, own}};
  for (const auto& c : cases) {
    slider->setValue(c.position);
    EXPECT_FLOAT_EQ(doc->timeScaling, float(c.scaling)) << c.position;
  }
  const unsigned steps = documents.Clock().StepsPerTick();
  slider->setValue(200);
  EXPECT_GT(documents.Clock().StepsPerTick(), steps);
  EXPECT_EQ(run->SpeedText()->text().toStdString(), ReadableTime(own * 100) + " per second");
  EXPECT_EQ(doc->edits->UndoSteps(), 0u);
  EXPECT_TRUE(doc->modified);

  // At a hundredth of this speed a tick would ask for more than an hour.
  slider->setValue(100);
  doc->timeStep = 100.0f;
  slider->setValue(0);
  EXPECT_FLOAT_EQ(doc->timeScaling, float(own));
  EXPECT_EQ(slider->value(), 100);
  EXPECT_EQ(app->Frame().statusBar()->currentMessage(),
            "The clock cannot run with that: the steps of one tick would take more than an hour.");
}

// The large clock shows or hides, and stays so in the next session.
TEST_F(ViewSteeringTest, TheLargeClockShowsAndHides) {
  QAction* toggle = app->Frame().Commands().Action(cmd::kLargeClock);
  app->Frame().RefreshCommands();
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_FALSE(run->Clock()->isHidden());
  toggle->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(run->Clock()->isHidden());
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_EQ(GlobalContext().settings->GetInt("Settings", RunControls::kClockKey, 1), 0);
}

}  // namespace
}  // namespace qw
