// The document as a tree outlines it, and the tree's edits: renaming rows, and taking bodies
// into and out of groups and containers, each one step of Undo.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "compound/container_object.h"
#include "compound/loose_group.h"
#include "compound/rope.h"
#include "core/text_only_object.h"
#include "doc/attractor_display.h"
#include "doc/camera.h"
#include "doc/distrib_display.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/edit_history.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/new_document.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "doc/world_outline.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

// Gives each test a document built with index -1, whose world starts without bodies, so
// children[0] is the first body a test adds.
class WorldOutlineTest : public ::testing::Test {
 protected:
  WorldOutlineTest() {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    doc = std::make_unique<CQwellDoc>();
    BuildNewDocument(*doc, -1);
  }
  // The document is destroyed before the context is reset, so its teardown still runs in the
  // context it was built in.
  ~WorldOutlineTest() override {
    doc.reset();
    ResetGlobalContext();
  }
  // The compound owns the sphere; the returned pointer is only borrowed.
  CQWSimpleSphere* Ball(CQWCompoundObject& into, const char* name, Vec3 at) {
    CQWSimpleSphere* s = test::AddSphere(into, {.at = at, .radius = 1});
    s->name = name;
    return s;
  }
  // Each row as "depth name (kind)".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const OutlineRow& r : DocumentOutline(*doc)) {
      // The kind is left out when its text is empty, as for the heading "0 Cameras". An empty name
      // leaves two spaces, as in "1  (loose group)".
      rows.push_back(std::to_string(r.depth) + " " + r.name + (r.kindText.empty() ? "" : " (" + r.kindText + ")"));
    }
    return rows;
  }

  std::unique_ptr<CQwellDoc> doc;
};

TEST_F(WorldOutlineTest, TheWorldNestsAboveTheCamerasTracesAndDisplays) {
  CQWCompoundObject& world = *doc->world;
  world.name = "lab";
  CQWSimpleSphere* a = Ball(world, "a", {0, 0, 0});
  auto* group = world.Add(std::make_unique<CLooseGroup>());
  Ball(*group, "b", {5, 0, 0});
  Ball(*group, "", {9, 0, 0});
  // This bond joins a body of the world to a member of the group. The world makes it, so its row
  // is expected at depth 1, after the world's children.
  world.MakeBond(a, group->children[0]->AsBody(), 10, true);
  auto label = std::make_unique<CQWTextOnlyObject>();
  label->name = "Look here";
  world.AddDecoration(std::move(label));
  // Fixing the list sizes keeps the expected rows independent of how many a new document has. It
  // must already have a camera and a trace, since growing a list would add null pointers and the
  // names are read below.
  doc->cameras.resize(1);
  doc->traces.resize(1);
  doc->distributionDisplays.clear();
  doc->graphDisplays.clear();
  doc->attractorDisplays.clear();
  doc->energyDisplays.resize(1);

  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "0 lab (world)",
                        "1 a (sphere)",
                        "1  (loose group)",
                        "2 b (sphere)",
                        "2  (sphere)",
                        "1  (bond)",
                        "1 Look here (label)",
                        "0 Cameras",
                        "1 " + doc->cameras[0]->name + " (camera)",
                        "0 Traces",
                        "1 " + doc->traces[0]->name + " (trace)",
                        "0 Displays",
                        "1 Energy 1 (data display)",
                    }));
}

TEST_F(WorldOutlineTest, RowsAreRenamedAsOneStepOfUndo) {
  Ball(*doc->world, "a", {});
  // The rows are taken once, so each rename below must still find its target after the earlier
  // ones have changed names.
  const std::vector<OutlineRow> rows = DocumentOutline(*doc);
  const auto row = [&](OutlineRow::Kind kind) {
    // Depth 0 holds the world and the headings, so skipping it makes the object row the ball and
    // not the world. The result of the search is dereferenced unchecked: a row of the kind must
    // exist.
    return *std::find_if(rows.begin(), rows.end(), [&](const OutlineRow& r) { return r.kind == kind && r.depth > 0; });
  };
  const std::string camera = doc->cameras[0]->name, trace = doc->traces[0]->name;
  std::string message;
  ASSERT_TRUE(RenameOutlineRow(*doc, row(OutlineRow::Kind::kObject), "ball", &message)) << message;
  ASSERT_TRUE(RenameOutlineRow(*doc, row(OutlineRow::Kind::kCamera), "over the top", &message)) << message;
  ASSERT_TRUE(RenameOutlineRow(*doc, row(OutlineRow::Kind::kTrace), "height", &message)) << message;
  EXPECT_EQ(doc->world->children[0]->name, "ball");
  EXPECT_EQ(doc->cameras[0]->name, "over the top");
  EXPECT_EQ(doc->traces[0]->name, "height");
  // The refused rename must leave no step behind, or the first Undo below would not bring back the
  // trace's name.
  EXPECT_FALSE(RenameOutlineRow(*doc, row(OutlineRow::Kind::kDisplay), "x", &message));
  EXPECT_EQ(message, "\"Energy 1\" cannot be renamed.");
  ASSERT_TRUE(doc->edits->Undo());
  EXPECT_EQ(doc->traces[0]->name, trace);
  ASSERT_TRUE(doc->edits->Undo());
  EXPECT_EQ(doc->cameras[0]->name, camera);
}

// Three accepted moves are followed by three undos, which must lead back to the saved starting
// state.
TEST_F(WorldOutlineTest, BodiesMoveBetweenTheWorldItsGroupsAndItsContainers) {
  CQWCompoundObject& world = *doc->world;
  CQWSimpleSphere* a = Ball(world, "a", {0, 0, 0});
  auto* group = world.Add(std::make_unique<CLooseGroup>());
  CQWSimpleSphere* b = Ball(*group, "b", {5, 0, 0});
  Ball(*group, "c", {9, 0, 0});
  auto* gas = world.Add(std::make_unique<CQWContainerObject>());
  auto* rope = world.Add(std::make_unique<CQWRope>(3, 1.0f, 1.0f, 0.0f, 50.0f, 0.0f));
  auto label = std::make_unique<CQWTextOnlyObject>();
  CQWObject* note = world.AddDecoration(std::move(label));

  // Only bodies, only into compounds that hold bodies alone, never where they are.
  EXPECT_TRUE(CanMoveInto(*a, *group));
  EXPECT_TRUE(CanMoveInto(*a, *gas));
  EXPECT_TRUE(CanMoveInto(*b, world));
  EXPECT_FALSE(CanMoveInto(*a, world));
  EXPECT_FALSE(CanMoveInto(*a, *rope));
  // The world does accept bodies, as b showed, so here the source decides: a rope's own pieces
  // cannot be taken out.
  EXPECT_FALSE(CanMoveInto(*rope->children[0], world));
  EXPECT_FALSE(CanMoveInto(*group, *gas));
  EXPECT_FALSE(CanMoveInto(*note, *group));
  EXPECT_FALSE(CanMoveInto(*a, *b));

  // Saved bytes cover the whole document as it is written to file, so the comparison at the end
  // catches more than wrong parents.
  const std::vector<std::uint8_t> before = SaveDocumentBytes(*doc);
  ASSERT_TRUE(MoveInto(*doc, *a, *group));
  EXPECT_EQ(a->parent, group);
  EXPECT_EQ(group->children.size(), 3u);
  // The group held b and c, then a made three. Without b it still has two members, so it stays.
  ASSERT_TRUE(MoveInto(*doc, *b, *gas));
  EXPECT_EQ(gas->children.size(), 1u);
  // a is already in the group. This refusal must not count as a step of Undo.
  EXPECT_FALSE(MoveInto(*doc, *a, *group));

  // Out of the group again: left with one member, the group dissolves into the world.
  ASSERT_TRUE(MoveInto(*doc, *a, world));
  // The world is searched instead of reading through group, because the dissolved group may no
  // longer exist.
  for (const auto& c : world.children) EXPECT_EQ(dynamic_cast<CLooseGroup*>(c.get()), nullptr);
  EXPECT_EQ(world.FindByName("c")->parent, &world);

  // One Undo for each accepted move: a into the group, b into the container, a back out.
  // Dissolving the group belongs to the last move, so undoing that move must also restore the
  // group with c in it.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(doc->edits->Undo());
  EXPECT_EQ(SaveDocumentBytes(*doc), before);
}

}  // namespace
}  // namespace qw
