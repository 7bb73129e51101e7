// What the undo history keeps: its steps are bounded by their number and by the bytes their
// snapshots hold, the farthest going first.

#include <gtest/gtest.h>

#include <memory>

#include "compound/compound_object.h"
#include "core/simple_sphere.h"
#include "doc/document_classes.h"
#include "doc/edit_history.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

class EditHistoryTest : public ::testing::Test {
 protected:
  EditHistoryTest() {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    BuildNewDocument(doc, -1);
    test::AddSphere(*doc.world, {});
  }
  ~EditHistoryTest() override { ResetGlobalContext(); }

  // Undo puts a new world in place: the sphere is found again each time.
  float X() const { return static_cast<CQWSimpleSphere&>(*doc.world->children[0]).position().x; }
  void MoveTo(EditHistory& history, float x, const void* gesture = nullptr) {
    history.Begin();
    static_cast<CQWSimpleSphere&>(*doc.world->children[0]).position().x = x;
    if (gesture) {
      history.CommitJoined(gesture);
    } else {
      history.Commit();
    }
  }
  // What one step of this document holds, found by a step that is then undone.
  std::size_t StepBytes() {
    EditHistory probe(doc);
    MoveTo(probe, X() + 0.5f);
    const std::size_t bytes = probe.Bytes();
    probe.Undo();
    return bytes;
  }

  CQwellDoc doc;
};

TEST_F(EditHistoryTest, KeepsTheNearestStepsWithinItsBytes) {
  const std::size_t budget = StepBytes() * 5 / 2;
  EditHistory history(doc, budget);
  for (int x = 1; x <= 5; ++x) MoveTo(history, float(x));
  EXPECT_EQ(history.UndoSteps(), 2u);
  EXPECT_LE(history.Bytes(), budget);
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(X(), 4.0f);
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(X(), 3.0f);
  EXPECT_FALSE(history.Undo());
  ASSERT_TRUE(history.Redo());
  ASSERT_TRUE(history.Redo());
  EXPECT_EQ(X(), 5.0f);
}

// A document larger than the whole budget still has its last edit to undo, and what an undo
// made to redo.
TEST_F(EditHistoryTest, TheNearestStepStaysWhateverItsSize) {
  EditHistory history(doc, 1);
  MoveTo(history, 1.0f);
  MoveTo(history, 2.0f);
  EXPECT_EQ(history.UndoSteps(), 1u);
  ASSERT_TRUE(history.Undo());
  EXPECT_EQ(X(), 1.0f);
  EXPECT_EQ(history.UndoSteps() + history.RedoSteps(), 1u);
  ASSERT_TRUE(history.Redo());
  EXPECT_EQ(X(), 2.0f);
}

TEST_F(EditHistoryTest, KeepsAtMostItsNumberOfSteps) {
  const std::size_t step = StepBytes();
  EditHistory history(doc);
  for (std::size_t x = 1; x <= EditHistory::kMaxSteps + 5; ++x) MoveTo(history, float(x));
  EXPECT_EQ(history.UndoSteps(), EditHistory::kMaxSteps);
  EXPECT_EQ(history.Bytes(), step * EditHistory::kMaxSteps);
}

// The notches of one wheel turn, or an insertion and the click that places it, are one step;
// another step, an undo or another gesture between them parts them.
TEST_F(EditHistoryTest, AGestureJoinsItsOwnNewestStepOnly) {
  EditHistory history(doc);
  const int wheel = 0, other = 0;
  MoveTo(history, 1.0f, &wheel);
  MoveTo(history, 2.0f, &wheel);
  MoveTo(history, 3.0f, &wheel);
  EXPECT_EQ(history.UndoSteps(), 1u);
  MoveTo(history, 4.0f, &other);
  MoveTo(history, 5.0f, &wheel);
  MoveTo(history, 6.0f);
  MoveTo(history, 7.0f, &wheel);
  EXPECT_EQ(history.UndoSteps(), 5u);
  ASSERT_TRUE(history.Undo());
  MoveTo(history, 8.0f, &wheel);
  EXPECT_EQ(history.UndoSteps(), 5u);
  for (const float x : {6.0f, 5.0f, 4.0f, 3.0f, 0.0f}) {
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(X(), x);
  }
  // A gesture whose first notch changed nothing has no step to join.
  MoveTo(history, 0.0f, &wheel);
  MoveTo(history, 9.0f, &wheel);
  EXPECT_EQ(history.UndoSteps(), 1u);
}

}  // namespace
}  // namespace qw
