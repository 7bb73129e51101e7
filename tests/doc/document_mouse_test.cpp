// The document's side of the mouse: grabbing and throwing, holding a whole brick, cancelling,
// and what the selection answers while it is dragged.
#include <gtest/gtest.h>

#include <memory>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/rigid_group.h"
#include "compound/selection_set.h"
#include "core/constant_accn.h"
#include "core/simple_sphere.h"
#include "core/view_parameters.h"
#include "doc/document_classes.h"
#include "doc/document_mouse.h"
#include "doc/edit_history.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

class DocumentMouseTest : public ::testing::Test {
 protected:
  DocumentMouseTest() {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    BuildNewDocument(doc, -1);
    ball = test::AddSphere(*doc.world, {.at = {100, 200, 0}, .velocity = {5, 0, 0}, .mass = 2, .radius = 10});
  }
  ~DocumentMouseTest() override { ResetGlobalContext(); }

  // Grabs the ball in the front view at its centre, at time 10 s.
  void Grab(bool leftButton) { ASSERT_TRUE(DocumentMouse::GrabAt(doc, 100, 200, front, leftButton, 1.0f, 10.0)); }

  CQwellDoc doc;
  CQWSimpleSphere* ball = nullptr;
  ViewParameters front;
};

// Let go of, a held ball flies on with the pointer's last velocity, measured in simulated
// time; after the pointer rested it stays where it is.
TEST_F(DocumentMouseTest, AHeldBallIsThrownWithThePointersLastVelocity) {
  struct Case {
    double releaseAt;
    float pace;
    Vec3 velocity;
  };
  const Case cases[] = {
      {10.5, 0.0f, {100, -50, 0}},  // no pace measured yet: one simulated second a second
      {10.5, 2.0f, {50, -25, 0}},   // the simulation runs twice as fast as the pointer moves
      {10.6, 1.0f, {100, -50, 0}},  // released just in time
      {10.61, 1.0f, {0, 0, 0}},     // the pointer rested
  };
  for (const Case& c : cases) {
    doc.paceMeter = {};
    if (c.pace > 0.0f) doc.paceMeter.Add(c.pace);
    ball->SetPosition({100, 200, 0});
    Grab(false);
    EXPECT_EQ(doc.mouseLink, nullptr);
    EXPECT_TRUE(doc.HoldsStill(ball));
    DocumentMouse::DragTo(doc, 110, 200, 10.4);
    DocumentMouse::DragTo(doc, 120, 195, 10.5);
    EXPECT_EQ(ball->position(), (Vec3{120, 195, 0}));
    DocumentMouse::ReleaseHeld(doc, c.releaseAt);
    EXPECT_EQ(ball->velocity(), c.velocity) << c.releaseAt << " " << c.pace;
    EXPECT_EQ(doc.heldObject, nullptr);
  }
}

// The link pulls with a stiffness that grows with the mass and the zoom and falls with the
// pace; it leaves with the release, and the ball keeps its own velocity.
TEST_F(DocumentMouseTest, TheLeftButtonLinksAFreeBodyOnly) {
  doc.paceMeter.Add(4.0f);
  ASSERT_TRUE(DocumentMouse::GrabAt(doc, 100, 200, front, true, 0.5f, 10.0));
  auto* link = static_cast<CQWBond*>(doc.mouseLink);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetStiffness(), 2.0f * 0.5f * 25000.0f / 2.0f);
  EXPECT_EQ(link->damping, 0.3f);
  EXPECT_FALSE(doc.HoldsStill(ball));
  DocumentMouse::DragTo(doc, 130, 180, 10.1);
  EXPECT_EQ(link->Position(), (Vec3{130, 180, 0}));
  ball->velocity() = {7, 8, 9};
  DocumentMouse::ReleaseHeld(doc, 10.2);
  EXPECT_TRUE(doc.world->bonds.empty());
  EXPECT_EQ(ball->velocity(), (Vec3{7, 8, 9}));

  // A fixed body is held, never linked.
  ball->SetFree(0);
  Grab(true);
  EXPECT_EQ(doc.mouseLink, nullptr);
  EXPECT_EQ(doc.heldObject, ball);
  DocumentMouse::ReleaseHeld(doc, 10.0);
}

// A piece of a rigid brick is held as the whole brick, which stands still while held.
TEST_F(DocumentMouseTest, APieceOfABrickHoldsTheBrick) {
  auto* brick = doc.world->Add(std::make_unique<CBrick2DMonolith>());
  test::AddSphere(*brick, {.at = {300, 200, 0}, .radius = 10});
  test::AddSphere(*brick, {.at = {320, 200, 0}, .radius = 10});
  ASSERT_TRUE(DocumentMouse::GrabAt(doc, 300, 200, front, false, 1.0f, 0.0));
  EXPECT_EQ(doc.heldObject, brick);
  EXPECT_EQ(doc.mouseDrag.heldStart, brick->Position());
  EXPECT_EQ(DocumentMouse::HitObject(doc, 320, 200, front), brick);
  EXPECT_EQ(DocumentMouse::HitObject(doc, 320, 200, front, false), brick->children[1].get());
  DocumentMouse::ReleaseHeld(doc, 0.0);
}

// Cancelling puts back what the grab moved and leaves no undo step; a finished grab is one.
TEST_F(DocumentMouseTest, CancelledGrabsLeaveNoTrace) {
  for (bool leftButton : {false, true}) {
    Grab(leftButton);
    DocumentMouse::DragTo(doc, 150, 250, 10.1);
    DocumentMouse::Cancel(doc);
    EXPECT_EQ(ball->position(), (Vec3{100, 200, 0}));
    EXPECT_EQ(doc.heldObject, nullptr);
    EXPECT_EQ(doc.mouseLink, nullptr);
    EXPECT_TRUE(doc.world->bonds.empty());
    EXPECT_FALSE(doc.edits->InEdit());
    EXPECT_FALSE(doc.edits->CanUndo());
  }
  Grab(false);
  DocumentMouse::DragTo(doc, 150, 250, 10.1);
  DocumentMouse::ReleaseHeld(doc, 10.1);
  ASSERT_TRUE(doc.edits->Undo());
  EXPECT_EQ(doc.world->children.front()->Position(), (Vec3{100, 200, 0}));
}

// A held body that dies (deleted, or merged away) leaves no reference behind; the release
// still closes the grab's undo step.
TEST_F(DocumentMouseTest, AHeldBodyThatDiesIsForgotten) {
  Grab(true);
  ball->SetSelected(true);
  doc.world->DeleteIfSelected();
  EXPECT_EQ(doc.heldObject, nullptr);
  EXPECT_EQ(doc.mouseLink, nullptr);
  DocumentMouse::DragTo(doc, 150, 250, 10.1);
  DocumentMouse::ReleaseHeld(doc, 10.2);
  EXPECT_FALSE(doc.edits->InEdit());
  EXPECT_TRUE(doc.edits->CanUndo());
}

// The selection's energy is that of its single members. Selecting a brick selects its pieces
// as well, so the brick itself is left out, or the pieces would count twice.
TEST_F(DocumentMouseTest, TheSelectionsPotentialEnergyCountsEachBodyOnce) {
  auto* field = doc.world->Add(std::make_unique<CConstantAccn>());
  field->acceleration = {0, -10, 0};
  auto* brick = doc.world->Add(std::make_unique<CBrick2DMonolith>());
  CQWSimpleSphere* p1 = test::AddSphere(*brick, {.at = {0, 50, 0}});
  CQWSimpleSphere* p2 = test::AddSphere(*brick, {.at = {40, 70, 0}});
  ball->SetSelected(true);
  brick->SetSelected(true);
  ASSERT_EQ(doc.selection->MemberCount(), 4);
  const auto pe = [&](CQWObject* o) { return o->PotentialEnergy(kFieldEnergy, field, 0.0f); };
  ASSERT_NE(pe(p1), 0.0f);
  EXPECT_EQ(doc.selection->PotentialEnergy(kFieldEnergy, field, 0.0f), pe(ball) + pe(p1) + pe(p2));
}

}  // namespace
}  // namespace qw
