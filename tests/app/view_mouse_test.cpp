// The mouse in a plane view, through the events a user's mouse sends: picking, the rubber band,
// moving and copying the selection, grabbing while the simulation runs, and the gestures that
// go wrong (Escape, a second button, a release that went elsewhere, a window that closes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QStatusBar>
#include <QTest>
#include <array>
#include <cmath>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/command_registry.h"
#include "app/main_frame.h"
#include "app/qwell_app.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "app/simulation_view.h"
#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/selection_set.h"
#include "core/simple_sphere.h"
#include "doc/document_classes.h"
#include "doc/edit_history.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "support/manual_tick_timer.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"
#include "view/plane_view_painter.h"

namespace qw {
namespace {

class ViewMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    // An empty world: the tests place their own balls.
    GlobalContext().newWorldIndex = -1;
    app = std::make_unique<QwellApp>(documents);
    app->frameCreated = [this](MainFrame& frame) { documents.AttachFrame(frame); };
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
    child = app->Frame().Children().front();
    view = static_cast<SimulationView*>(child->View());
    doc = &static_cast<SimulationDocument*>(child->Document())->Doc();
    doc->Pause();
    // Most tests need no arrows.
    doc->showVelocity = 0;
    view->resize(400, 300);
    QApplication::processEvents();
    mapping = PlaneViewPainter::PixelMapping(*doc, view->Model(), view->width(), view->height());
  }
  void TearDown() override {
    SimulationDocument::RotateResize() = false;
    app.reset();
    ResetGlobalContext();
  }

  // World plane coordinates of a pixel of the view.
  Vec2 Plane(QPoint pixel) const {
    Xform2 inverse = mapping;
    inverse.Inverse();
    Vec2 p{float(pixel.x()), float(pixel.y())};
    inverse.Apply(p.u, p.v);
    return p;
  }
  // A ball 12 pixels in radius centred on a pixel of the front view.
  CQWSimpleSphere* Ball(const char* name, QPoint pixel) {
    const Vec2 p = Plane(pixel);
    CQWSimpleSphere* s =
        test::AddSphere(*doc->world, {.at = {p.u, p.v, 0}, .mass = 2.0f, .radius = 12.0f / std::fabs(mapping.a)});
    s->name = name;
    return s;
  }
  std::vector<CQWObject*> Selected() const { return doc->selection->Members(); }

  void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(view, button, keys, at);
  }
  void Move(QPoint to) { QTest::mouseMove(view, to); }
  void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseRelease(view, button, keys, at);
  }
  void Click(QPoint at, Qt::KeyboardModifiers keys = {}) { QTest::mouseClick(view, Qt::LeftButton, keys, at); }
  void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers keysAtRelease = {}) {
    Press(from);
    Move((from + to) / 2);
    Move(to);
    Release(to, Qt::LeftButton, keysAtRelease);
  }
  // How far a drag between two pixels moves a body, in world units.
  Vec3 Displacement(QPoint from, QPoint to) const {
    const Vec2 a = Plane(from), b = Plane(to);
    return {b.u - a.u, b.v - a.v, 0};
  }

  FakeClock clock;
  test::ManualTickTimer timer;
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<QwellApp> app;
  ChildWindow* child = nullptr;
  SimulationView* view = nullptr;
  CQwellDoc* doc = nullptr;
  Xform2 mapping;
};

TEST_F(ViewMouseTest, ClickSelectsAloneAndShiftClickTogglesOne) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  CQWSimpleSphere* b = Ball("b", {200, 150});
  struct Step {
    QPoint at;
    Qt::KeyboardModifiers keys;
    std::vector<CQWObject*> after;
  };
  const Step steps[] = {
      {{100, 150}, {}, {a}},
      {{200, 150}, {}, {b}},                    // another alone
      {{100, 150}, Qt::ShiftModifier, {b, a}},  // grows by one
      {{200, 150}, Qt::ShiftModifier, {a}},     // shrinks by one
      {{200, 150}, Qt::ShiftModifier, {a, b}},
      {{100, 150}, {}, {b}},  // a selected ball alone is deselected
      {{300, 50}, {}, {}},    // empty space clears
  };
  for (const Step& s : steps) {
    Click(s.at, s.keys);
    EXPECT_EQ(Selected(), s.after) << "click at " << s.at.x() << " with keys " << s.keys.toInt();
  }
  EXPECT_FALSE(doc->edits->CanUndo());
}

TEST_F(ViewMouseTest, RubberBandSelectsWhatItCoversAndShiftAddsToTheSelection) {
  CQWSimpleSphere* a = Ball("a", {100, 100});
  CQWSimpleSphere* b = Ball("b", {160, 120});
  CQWSimpleSphere* c = Ball("c", {300, 250});
  Drag({60, 60}, {200, 160});
  EXPECT_EQ(Selected(), (std::vector<CQWObject*>{a, b}));
  Press({250, 200}, Qt::LeftButton, Qt::ShiftModifier);
  Move({280, 230});
  Move({340, 290});
  Release({340, 290});
  EXPECT_EQ(Selected(), (std::vector<CQWObject*>{a, b, c}));
  // A band over nothing, without Shift, leaves nothing selected.
  Drag({20, 280}, {40, 290});
  EXPECT_TRUE(Selected().empty());
}

TEST_F(ViewMouseTest, DragMovesTheSelectionByTheDragInOneUndoStep) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  CQWSimpleSphere* b = Ball("b", {200, 150});
  CQWSimpleSphere* far = Ball("far", {330, 60});
  const Vec3 a0 = a->position(), b0 = b->position(), far0 = far->position();
  Click({200, 150});
  // Dragging the unselected a selects it alone and moves it.
  Press({100, 150});
  Move({120, 150});
  Move({140, 190});
  // The world has not moved yet; the picture shows a at its would-be place, in the selection's colour.
  EXPECT_EQ(a->position(), a0);
  view->Repaint();
  EXPECT_EQ(view->Picture().pixel(140, 190) & 0xFFFFFF, 0xFFFF96u);
  EXPECT_NE(view->Picture().pixel(100, 150) & 0xFFFFFF, 0xFFFF96u);
  Release({140, 190});
  EXPECT_EQ(Selected(), std::vector<CQWObject*>{a});
  const Vec3 d = Displacement({100, 150}, {140, 190});
  EXPECT_EQ(a->position(), a0 + d);
  EXPECT_EQ(b->position(), b0);
  EXPECT_EQ(far->position(), far0);
  EXPECT_FALSE(doc->mouseDrag.dragging);

  // Shift keeps a in a drag of b; both move.
  Press({200, 150}, Qt::LeftButton, Qt::ShiftModifier);
  Move({210, 150});
  Move({220, 140});
  Release({220, 140});
  const Vec3 e = Displacement({200, 150}, {220, 140});
  EXPECT_EQ(b->position(), b0 + e);
  EXPECT_EQ(a->position(), a0 + d + e);

  // Each drag is one step.
  ASSERT_TRUE(doc->edits->Undo());
  CQWObject* undoneA = doc->world->FindByName("a");
  EXPECT_EQ(undoneA->Position(), a0 + d);
  ASSERT_TRUE(doc->edits->Undo());
  EXPECT_EQ(doc->world->FindByName("a")->Position(), a0);
  EXPECT_EQ(doc->world->FindByName("b")->Position(), b0);
}

TEST_F(ViewMouseTest, CtrlAtTheReleaseCopiesTheSelectionAndLeavesTheOriginals) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  const Vec3 a0 = a->position();
  Drag({100, 150}, {180, 110}, Qt::ControlModifier);
  ASSERT_EQ(doc->world->children.size(), 2u);
  EXPECT_EQ(a->position(), a0);
  EXPECT_FALSE(a->IsSelected());
  CQWObject* copy = doc->world->children.back().get();
  EXPECT_TRUE(copy->IsSelected());
  EXPECT_EQ(copy->Position(), a0 + Displacement({100, 150}, {180, 110}));
  EXPECT_EQ(copy->GetMass(), a->GetMass());
  ASSERT_TRUE(doc->edits->Undo());
  EXPECT_EQ(doc->world->children.size(), 1u);
}

TEST_F(ViewMouseTest, GesturesThatGoWrongMoveNothing) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  const Vec3 a0 = a->position();
  const auto dragAway = [&] {
    Press({100, 150});
    Move({150, 150});
    Move({390, 20});
  };
  // Escape.
  dragAway();
  QTest::keyClick(view, Qt::Key_Escape);
  Release({390, 20});
  EXPECT_EQ(a->position(), a0);
  EXPECT_FALSE(doc->mouseDrag.dragging);
  EXPECT_EQ(doc->selection->dragOffset, Vec3{});
  // A second button in the middle of a drag changes nothing; the first button's release ends it.
  dragAway();
  Press({390, 20}, Qt::RightButton);
  Release({390, 20}, Qt::RightButton);
  EXPECT_TRUE(doc->mouseDrag.dragging);
  Release({390, 20});
  EXPECT_NE(a->position(), a0);
  ASSERT_TRUE(doc->edits->Undo());
  a = static_cast<CQWSimpleSphere*>(doc->world->FindByName("a"));
  // A move without the button (its release went to another window) loses the drag.
  dragAway();
  QMouseEvent lost(QEvent::MouseMove, QPointF(395, 10), view->mapToGlobal(QPointF(395, 10)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(view, &lost);
  EXPECT_FALSE(doc->mouseDrag.dragging);
  Release({395, 10});
  EXPECT_EQ(a->position(), a0);
  // It left no step behind, and the undone one can still be redone.
  EXPECT_FALSE(doc->edits->CanUndo());
  EXPECT_TRUE(doc->edits->CanRedo());
  // The window closes in the middle of a drag: the document is left as it was.
  dragAway();
  const std::shared_ptr<ShellDocument> keep = child->SharedDocument();
  doc->modified = 0;
  EXPECT_TRUE(child->close());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(app->Frame().Children().empty());
  EXPECT_FALSE(doc->mouseDrag.dragging);
  EXPECT_FALSE(doc->edits->InEdit());
  EXPECT_EQ(a->position(), a0);
}

TEST_F(ViewMouseTest, WhileRunningTheLeftButtonPullsOnALinkAndTheRightHoldsAndThrows) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  const Vec3 a0 = a->position();
  doc->Play();
  // Left: a link from a to the mouse, whose free end follows the pointer.
  Press({100, 150});
  ASSERT_EQ(doc->heldObject, a);
  ASSERT_NE(doc->mouseLink, nullptr);
  EXPECT_EQ(doc->world->bonds.size(), 1u);
  Move({160, 150});
  EXPECT_EQ(doc->mouseLink->Position(), a0 + Displacement({100, 150}, {160, 150}));
  EXPECT_EQ(a->position(), a0);
  Release({160, 150});
  EXPECT_EQ(doc->mouseLink, nullptr);
  EXPECT_EQ(doc->heldObject, nullptr);
  EXPECT_TRUE(doc->world->bonds.empty());

  // Right: held on the mouse, no link; the body follows the pointer and flies off at its speed.
  Press({100, 150}, Qt::RightButton);
  ASSERT_EQ(doc->heldObject, a);
  EXPECT_EQ(doc->mouseLink, nullptr);
  EXPECT_FALSE(a->IsFreeNow());
  clock.Advance(40);
  Move({120, 150});
  clock.Advance(50);
  Move({150, 140});
  EXPECT_EQ(a->position(), a0 + Displacement({100, 150}, {150, 140}));
  Release({150, 140}, Qt::RightButton);
  const Vec3 expected = Displacement({120, 150}, {150, 140}) * float(1.0 / 0.05);
  EXPECT_NEAR(a->velocity().x, expected.x, 1e-3f * std::fabs(expected.x));
  EXPECT_NEAR(a->velocity().y, expected.y, 1e-3f * std::fabs(expected.y));
  EXPECT_EQ(a->velocity().z, 0.0f);
  EXPECT_TRUE(a->IsFreeNow());
  // The grab is one undo step.
  EXPECT_TRUE(doc->edits->CanUndo());

  // A press on nothing grabs nothing.
  Press({350, 30}, Qt::RightButton);
  EXPECT_EQ(doc->heldObject, nullptr);
  Release({350, 30}, Qt::RightButton);
}

// Over the view the status bar says what the mouse would do: pull a ball while the simulation
// runs, select, move and copy it while it stands still, change a velocity at an arrow's tip;
// over nothing, and once the pointer is gone, it says nothing.
TEST_F(ViewMouseTest, TheStatusBarSaysWhatTheMouseDoesWhereItIs) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  a->velocity() = {40.0f / std::fabs(mapping.a), 0, 0};
  const auto tip = [this] { return app->Frame().statusBar()->currentMessage().toStdString(); };
  app->Frame().Commands().Execute(cmd::kPlay);
  Move({300, 250});
  EXPECT_EQ(tip(), "");
  Move({100, 150});
  EXPECT_EQ(tip(), "Drag to pull the ball; pause to move it");
  // Paused, or after a tick, the hint is brought up to date with the pointer standing still.
  app->Frame().Commands().Execute(cmd::kPause);
  EXPECT_EQ(tip(), "Click to select, drag to move, Ctrl+drag to copy");
  doc->showVelocity = 1;
  doc->UpdateAllViews(Hint::Everything);
  EXPECT_EQ(tip(), "Click to select, drag to move, Ctrl+drag to copy");
  Move({140, 150});
  EXPECT_EQ(tip(), "Drag to change the velocity");
  Move({300, 250});
  EXPECT_EQ(tip(), "");
  Move({100, 150});
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view, &leave);
  EXPECT_EQ(tip(), "");
}

TEST_F(ViewMouseTest, ArrowKeysNudgeTheSelectionByOneGridStep) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  const Vec3 a0 = a->position();
  Click({100, 150});
  const double pixel = 1.0 / std::fabs(mapping.a);
  const float step = float(std::pow(10.0, std::floor(std::log10(10.0 * pixel))));
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Up);
  QTest::keyClick(view, Qt::Key_Up);
  EXPECT_FLOAT_EQ(a->position().x, a0.x + step);
  EXPECT_FLOAT_EQ(a->position().y, a0.y + 2 * step);
  EXPECT_EQ(a->position().z, a0.z);
  ASSERT_TRUE(doc->edits->Undo());
  EXPECT_FLOAT_EQ(doc->world->FindByName("a")->Position().y, a0.y + step);
}

TEST_F(ViewMouseTest, DraggingTheTipOfAVelocityArrowSetsTheVelocityInOneUndoStep) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  a->velocity() = {40.0f / std::fabs(mapping.a), 0, 3};
  doc->showVelocity = 1;
  // The tip is 40 pixels to the right of the centre.
  Press({140, 150});
  Move({150, 140});
  Move({160, 130});
  Release({160, 130});
  // The handle works in the view's logical units: within a pixel of the pointer.
  const Vec3 tip = a->position() + Displacement({100, 150}, {160, 130});
  const float pixel = 1.0f / std::fabs(mapping.a);
  EXPECT_NEAR(a->velocity().x, tip.x - a->position().x, pixel);
  EXPECT_NEAR(a->velocity().y, tip.y - a->position().y, pixel);
  EXPECT_EQ(a->velocity().z, 3.0f);
  EXPECT_TRUE(Selected().empty());
  ASSERT_TRUE(doc->edits->Undo());
  a = static_cast<CQWSimpleSphere*>(doc->world->FindByName("a"));
  const Vec3 before = a->velocity();
  // Escape puts it back, and leaves no step.
  Press({140, 150});
  Move({180, 180});
  EXPECT_NE(a->velocity(), before);
  QTest::keyClick(view, Qt::Key_Escape);
  Release({180, 180});
  EXPECT_EQ(a->velocity(), before);
  EXPECT_FALSE(doc->edits->CanUndo());
  // A click at the centre of a ball at rest picks it: its unseen handle is not taken.
  a->velocity() = {};
  Click({100, 150});
  EXPECT_EQ(Selected(), std::vector<CQWObject*>{a});
  EXPECT_EQ(a->velocity(), Vec3{});
  EXPECT_FALSE(doc->edits->CanUndo());
  // Without the arrows there are no handles.
  doc->showVelocity = 0;
  Click({110, 150});
  EXPECT_TRUE(Selected().empty());
}

// Only a drawn arrow has a handle, and inside a ball moving wins: a drag that starts on the
// ball moves it, whatever arrow ends there, and a handle of a ball at rest is not taken
// even where it lies outside a small ball.
TEST_F(ViewMouseTest, ADragInsideABallMovesItAndAnUnseenHandleIsNeverTaken) {
  doc->showVelocity = 1;
  const float pixel = 1.0f / std::fabs(mapping.a);
  const struct {
    const char* what;
    Vec3 velocity;
    float radiusPixels;
    QPoint press;
    bool moves;
  } cases[] = {
      {"at rest, from its centre", {}, 12, {100, 150}, true},
      {"slow, from the tip inside it", {5 * pixel, 0, 0}, 12, {105, 150}, true},
      {"moving along the view's axis", {0, 0, 3}, 12, {100, 150}, true},
      {"small and at rest, beside it", {}, 1.5f, {103, 150}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CQWSimpleSphere* a = Ball("a", {100, 150});
    a->radius() = c.radiusPixels * pixel;
    a->velocity() = c.velocity;
    const Vec3 start = a->position();
    view->update();
    QApplication::processEvents();
    Move({300, 250});
    Move(c.press);
    EXPECT_EQ(view->cursor().shape(), c.moves ? Qt::SizeAllCursor : Qt::ArrowCursor);
    Drag(c.press, c.press + QPoint(60, 0));
    a = static_cast<CQWSimpleSphere*>(doc->world->FindByName("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->velocity(), c.velocity);
    const Vec3 moved = c.moves ? start + Displacement(c.press, c.press + QPoint(60, 0)) : start;
    EXPECT_NEAR(a->position().x, moved.x, 1e-3f * pixel);
    EXPECT_NEAR(a->position().y, moved.y, 1e-3f * pixel);
    doc->world->RemoveChild(a);
  }
}

// "Rotate and resize" frames the selection: a corner dragged to twice the size doubles the
// radius and multiplies the mass by eight, about the opposite corner; a drag inside moves.
TEST_F(ViewMouseTest, TheSelectionFrameResizesAndMovesTheSelection) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  const float r0 = a->radius();
  app->Frame().Commands().Execute(cmd::kRotateResize);
  ASSERT_TRUE(SimulationDocument::RotateResize());
  Click({100, 150});
  ASSERT_EQ(Selected(), std::vector<CQWObject*>{a});
  // The frame hugs the ball, 24 pixels square from (88, 138); its bottom right handle lies just outside.
  Press({115, 165});
  Move({127, 177});
  Move({139, 189});
  Release({139, 189});
  // The view's mapping and its inverse round a little on the way.
  EXPECT_NEAR(a->radius(), 2 * r0, 1e-5f * r0);
  EXPECT_NEAR(a->mass(), 16.0f, 1e-4f);
  const Vec2 centre = Plane({112, 162});
  EXPECT_NEAR(a->position().x, centre.u, 1e-3f * std::fabs(centre.u));
  EXPECT_NEAR(a->position().y, centre.v, 1e-3f * std::fabs(centre.v));
  // Inside the frame the press moves the selection; the size stays.
  const Vec3 before = a->position();
  Press({112, 162});
  Move({132, 162});
  Release({132, 162});
  EXPECT_NEAR(a->position().x - before.x, Displacement({112, 162}, {132, 162}).x, 1e-3f * std::fabs(before.x));
  EXPECT_NEAR(a->radius(), 2 * r0, 1e-5f * r0);
  // Each is one step.
  ASSERT_TRUE(doc->edits->Undo());
  ASSERT_TRUE(doc->edits->Undo());
  EXPECT_EQ(doc->world->FindByName("a")->GetRadius(), r0);
}

// An object that takes the mouse over: it keeps the left button's presses to itself and lets
// the view have everything else.
class Controller final : public test::CTestObject {
 public:
  QWRemoteTarget* GetMouseController() override { return this; }
  bool OnLButtonDown(unsigned flags, int x, int y) override {
    presses.push_back({int(flags), x, y});
    return false;
  }
  std::vector<std::array<int, 3>> presses;
};

TEST_F(ViewMouseTest, AMouseControllerSeesTheEventsFirstAndMayKeepThem) {
  CQWSimpleSphere* a = Ball("a", {100, 150});
  auto* controller = static_cast<Controller*>(doc->world->Add(std::make_unique<Controller>()));
  app->Frame().Commands().Execute(cmd::kTakeMouseControl);
  ASSERT_EQ(view->MouseController(), controller);
  EXPECT_NE(controller->remoteTouched, 0);
  Click({100, 150}, Qt::ShiftModifier);
  EXPECT_EQ(controller->presses, (std::vector<std::array<int, 3>>{{1 | 4, 100, 150}}));
  EXPECT_TRUE(Selected().empty());
  // The right button is the view's again.
  QTest::mouseClick(view, Qt::RightButton, {}, {100, 150});
  EXPECT_EQ(Selected(), std::vector<CQWObject*>{a});
  // The command again lets go.
  app->Frame().Commands().Execute(cmd::kTakeMouseControl);
  EXPECT_EQ(view->MouseController(), nullptr);
  EXPECT_EQ(controller->remoteTouched, 0);
  // A controller that dies is let go of.
  app->Frame().Commands().Execute(cmd::kTakeMouseControl);
  doc->world->RemoveChild(controller);
  EXPECT_EQ(view->MouseController(), nullptr);
  Click({100, 150});
  EXPECT_EQ(Selected(), std::vector<CQWObject*>{});
}

}  // namespace
}  // namespace qw
