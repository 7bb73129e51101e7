// Containers and their sub-steps, zone compounds and the objects they switch between, and
// line-only edges that follow their source objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compound/compound_fixture.h"
#include "compound/container_object.h"
#include "compound/line_draw_only.h"
#include "compound/zone_compound.h"
#include "core/camera_call.h"
#include "core/simple_plane.h"
#include "platform/recording_draw_context.h"

namespace qw {
namespace {

using test::CompoundTest;
using test::CProbe;
using test::CTestBody;

// A member that logs how it is stepped, and whether arrows were being recorded then.
class CStepProbe : public CProbe {
 public:
  CStepProbe(std::vector<std::string>& log, const CQwellDoc& doc) : CProbe("p", log), log_(log), doc_(doc) {}
  void UpdateVelocity(float dt) override { log_.push_back("V" + std::to_string(dt) + Switches()); }
  void UpdatePosition(float dt) override { log_.push_back("P" + std::to_string(dt)); }

 private:
  std::string Switches() const {
    return doc_.showComponentForces && doc_.showForces && doc_.containerSubstepping ? "+" : "";
  }
  std::vector<std::string>& log_;
  const CQwellDoc& doc_;
};

TEST_F(CompoundTest, AContainerStepsItsMembersInSubsteps) {
  std::vector<std::string> log;
  doc->timeStep = 0.01f;
  doc->showComponentForces = 1;
  doc->showForces = 1;
  auto* box = world->Add(std::make_unique<CQWContainerObject>());
  box->SetFree(0);  // a fixed container still steps its members
  ASSERT_EQ(box->substeps, 8);
  box->Add(std::make_unique<CStepProbe>(log, *doc));
  RunStep();
  // The full step's forces first, then eight sub-steps of 0.00125 each, the last with the
  // display switches back on.
  std::vector<std::string> expected = {"V0.010000"};
  for (int i = 0; i < 8; ++i) {
    expected.push_back("p(NULL)");
    expected.push_back(i == 7 ? "V0.001250+" : "V0.001250");
    expected.push_back("P0.001250");
  }
  EXPECT_EQ(log, expected);
  EXPECT_EQ(doc->showComponentForces, 1);
  EXPECT_EQ(doc->showForces, 1);
  EXPECT_EQ(doc->containerSubstepping, 0);
}

TEST_F(CompoundTest, ContainerMembersShowTheArrowsOfTheLastSubstepOnly) {
  doc->showComponentForces = 1;
  auto* box = world->Add(std::make_unique<CQWContainerObject>());
  CTestBody* a = BodyIn(box, {0, 0, 0});
  CTestBody* b = BodyIn(box, {30, 0, 0});  // overlapping by 10
  a->velocity() = {-50, 0, 0};
  RunStep();
  // Eight soft contacts acted; one arrow each remains, the force of the last sub-step.
  EXPECT_EQ(a->pairsLed + b->pairsLed, 8);
  ASSERT_EQ(a->forceArrows().Count(), 1);
  ASSERT_EQ(b->forceArrows().Count(), 1);
  Vec3 arrow, origin;
  a->forceArrows().RewindRead();
  a->forceArrows().Next(arrow, &origin);
  EXPECT_EQ(arrow, a->lastForce());
  // Alone, a container does nothing; its members paired in its step.
  const int led = a->pairsLed + b->pairsLed;
  box->Interact(nullptr);
  EXPECT_EQ(a->pairsLed + b->pairsLed, led);
}

class ZoneTest : public CompoundTest {
 protected:
  ZoneTest() {
    zc = world->Add(std::make_unique<CQWCompSubObj>());
    auto zoneBody = std::make_unique<CTestBody>();
    zoneBody->radius() = 10;
    zone = static_cast<CTestBody*>(zc->AddZone(std::move(zoneBody)));
    zc->AddOutsideObject(std::make_unique<CProbe>("out", log));
    zc->AddInsideObject(std::make_unique<CProbe>("in", log));
    partner = BodyIn(world, {100, 0, 0});
    partner->name = "ball";
    partner->radius() = 5;
  }
  std::vector<std::string> log;
  CQWCompSubObj* zc;
  CTestBody* zone;
  CTestBody* partner;
};

TEST_F(ZoneTest, APartnerMeetsTheInsideObjectsOnlyWhileItTouchesAZone) {
  RunStep();
  EXPECT_EQ(log, (std::vector<std::string>{"out(ball)"}));
  log.clear();
  partner->position() = {12, 0, 0};  // overlapping the zone
  RunStep();
  EXPECT_EQ(log, (std::vector<std::string>{"in(ball)"}));
  // The zone decides; it does not collide.
  EXPECT_EQ(partner->velocity(), Vec3{});
  EXPECT_EQ(zone->pairsLed + partner->pairsLed, 0);
  // Without zones, the outside objects are always met.
  log.clear();
  zc->RemoveChild(zone);
  RunStep();
  EXPECT_EQ(log, (std::vector<std::string>{"out(ball)"}));
}

TEST_F(ZoneTest, ExtraListsBelongToTheCompound) {
  EXPECT_EQ(zone->parent, zc);
  EXPECT_EQ(zc->outsideObjects[0]->parent, zc);
  // Its box takes in the zones and the other lists.
  Box3 box;
  zc->GetBoundingBox(&box, true);
  EXPECT_FALSE(box.IsImproper());

  // Deleting selected objects of the lists leaves the compound in place, however few remain.
  zone->SetSelected(true);
  EXPECT_TRUE(zone->IsSelected());
  world->DeleteIfSelected();
  EXPECT_TRUE(zc->zones.empty());
  ASSERT_EQ(world->children.size(), 2u);
  EXPECT_EQ(world->children[0].get(), zc);

  // Selection and moves reach the lists; copies land in the matching list.
  auto moved = std::make_unique<CTestBody>();
  moved->position() = {1, 2, 3};
  CQWObject* inside = zc->AddInsideObject(std::move(moved));
  inside->SetSelected(true);
  zc->MoveSelected({10, 0, 0});
  EXPECT_EQ(inside->Position(), (Vec3{11, 2, 3}));
  zc->DuplicateSelected({0, 5, 0}, nullptr);
  ASSERT_EQ(zc->insideObjects.size(), 3u);
  EXPECT_FALSE(inside->IsSelected());
  EXPECT_TRUE(zc->insideObjects[2]->IsSelected());
  EXPECT_EQ(zc->insideObjects[2]->Position(), (Vec3{11, 7, 3}));
  EXPECT_EQ(zc->insideObjects[2]->parent, zc);

  // Nothing can be picked while the document plays.
  ASSERT_TRUE(doc->IsPlaying());
  EXPECT_EQ(zc->HitTestPlane(11, 7, test::ViewAlong(2)), nullptr);
}

TEST_F(CompoundTest, LinesFollowTheirSourcesAndKeepTheLastPlaceOfAVanishedOne) {
  auto wall = std::make_unique<CQWSimplePlane>(0, 1);  // x = 5, facing +x
  wall->position() = {5, 0, 0};
  CQWSimplePlane* left = world->Add(std::move(wall));
  CTestBody* top = BodyIn(world, {0, 40, 0});
  CTestBody* front = BodyIn(world, {0, 0, 7});
  auto* line = static_cast<CQWObjLineDrawOnly*>(
      world->AddDecoration(std::make_unique<CQWObjLineDrawOnly>(left, top, front, left, top, nullptr)));
  EXPECT_EQ(line->Point1(), (Vec3{5, 40, 7}));
  EXPECT_EQ(line->Point2(), Vec3{});  // never had all three sources
  // Both ends share the wall's x: the line is on the wall's side of points in front of it.
  EXPECT_EQ(line->SideOf({9, 0, 0}), 1);
  EXPECT_EQ(line->SideOf({1, 0, 0}), -1);
  EXPECT_EQ(CQWObjLineDrawOnly().SideOf({1, 0, 0}), 0);

  RecordingDrawContext dc;
  const Xform2 identity;
  line->DrawPlaneView(&dc, PlaneCall{identity}, 0);
  EXPECT_TRUE(dc.Figures().empty());  // not drawn in plane views unless asked
  line->drawInPlaneViews = 1;
  left->position().x = 20;  // moving the wall moves the line at the next paint
  line->DrawPlaneView(&dc, PlaneCall{identity}, 0);
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].points, (std::vector<Point>{{20, 40}, {0, 0}}));
  EXPECT_EQ(dc.Figures()[0].pen, (Pen{PenStyle::Solid, 1, 0}));
  EXPECT_EQ(line->SurfaceCoordinate(1, true), 40.0f);
  EXPECT_EQ(line->SurfaceCoordinate(1, false), 0.0f);
  // Camera views always show the edge: a camera 100 in front of the origin, focal length 100.
  dc.Clear();
  CameraCall call;
  call.lookFrom = {0, 0, -100};
  call.focal = 100.0f;
  line->Draw3D(&dc, call);
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].points, (std::vector<Point>{{19, 37}, {0, 0}}));  // the near end at z = 7

  world->RemoveChild(top);
  EXPECT_EQ(line->ySource1, nullptr);
  EXPECT_EQ(line->Point1(), (Vec3{20, 40, 7}));
}

}  // namespace
}  // namespace qw
