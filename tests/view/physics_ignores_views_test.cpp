// Painting never changes what a world computes: a view that shows bodies at another size
// leaves every force and every bit of the next steps as they were.

#include <gtest/gtest.h>

#include <memory>

#include "compound/compound_object.h"
#include "compound/world_state_hash.h"
#include "core/simple_sphere.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/recording_draw_context.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

// Paints the document through a front view whose bodies show at a tenth of their size.
void PaintSmall(CQwellDoc& doc) {
  CQwellView view;
  view.InitFromDocument(doc);
  view.sizeScale = 0.1f;
  RecordingDrawContext dc;
  PlaneViewPainter::Paint(doc, view, dc, 640, 480);
}

class PhysicsIgnoresViews : public test::WorldTest {};

// A member of a group overlaps a sphere outside the group by 5: with springs of 200 in
// series, k = 100, it is pushed with 500, however small a view paints the two.
TEST_F(PhysicsIgnoresViews, AGroupMemberFeelsItsContactWhateverAViewShows) {
  auto* group = world->Add(std::make_unique<CQWCompoundObject>());
  CQWSimpleSphere* member = test::AddSphere(*group, {.at = {0, 0, 0}});
  CQWSimpleSphere* outside = test::AddSphere(*world, {.at = {35, 0, 0}});
  member->displaySizeMode = outside->displaySizeMode = 1;
  for (bool painted : {false, true}) {
    SCOPED_TRACE(painted);
    if (painted) PaintSmall(*doc);
    world->ClearForceArrows();
    member->force() = outside->force() = Vec3{};
    world->Interact(nullptr);
    EXPECT_EQ(member->force(), (Vec3{-500, 0, 0}));
    EXPECT_EQ(outside->force(), (Vec3{500, 0, 0}));
  }
}

// Every body shows at a size of the view's choosing.
void ScaleWithTheView(CQWObject& obj) {
  if (CQWSimpleObject* body = obj.AsBody()) body->displaySizeMode = 1;
  if (CQWCompoundObject* compound = CQWCompoundObject::FromObject(&obj)) {
    for (auto& child : compound->children) ScaleWithTheView(*child);
  }
}

TEST(PaintedWorlds, StepToTheSameBitsAsWorldsNobodyPaints) {
  for (int index : {0, 3, 8}) {  // balls, bricks, cog wheels
    SCOPED_TRACE(index);
    ResetGlobalContext();
    CQwellDoc plain, painted;
    BuildNewDocument(plain, index);
    BuildNewDocument(painted, index);
    ScaleWithTheView(*plain.world);
    ScaleWithTheView(*painted.world);
    for (int i = 0; i < 300; ++i) {
      plain.MainStep();
      PaintSmall(painted);
      painted.MainStep();
    }
    EXPECT_EQ(WorldStateHash(painted.world.get()).Value(), WorldStateHash(plain.world.get()).Value());
  }
  ResetGlobalContext();
}

}  // namespace
}  // namespace qw
