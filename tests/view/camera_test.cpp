#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/plane_axis.h"
#include "doc/camera.h"
#include "platform/notifier.h"
#include "support/test_world.h"
#include "view/camera_view_painter.h"

namespace qw {
namespace {

using test::CTestBody;

// A world root that counts the incremental draws it is asked for.
class CountingWorld : public test::TestWorld {
 public:
  using TestWorld::TestWorld;
  void InvalidateInCameraView(DrawContext*, const CameraCall&, ViewParameters*, bool, CQWSimplePlane*) override {
    ++incrementalDraws;
  }
  int incrementalDraws = 0;
};

class CameraTest : public test::WorldTest {
 protected:
  CameraTest() {
    GlobalContext().notifier = &notifier;
    doc->cameras.push_back(std::make_unique<CCamera>("Eye"));
    camera = doc->cameras.back().get();
  }

  // Where a world point lands on the camera's projected plane (before the view's mapping).
  Vec2 Project(const Vec3& p) {
    const CameraCall call = camera->ViewRotation();
    return ProjectCameraSpace(ToCameraSpace(p, call), call);
  }
  // A full draw through the camera, which fills and sorts its draw list.
  void DrawSorted() {
    CameraViewPainter::DrawSorted(*camera, *doc, ViewParameters::Defaults(), nullptr, Xform2::Identity());
  }
  bool Listed(const CQWObject* obj) const {
    for (const auto& item : camera->drawList) {
      if (item->Object() == obj) return true;
    }
    return false;
  }
  int Beeps() const {
    int n = 0;
    for (const auto& notice : notifier.notices) n += notice.kind == ScriptedNotifier::Notice::Tone && notice.a == 2000;
    return n;
  }

  ScriptedNotifier notifier;
  CCamera* camera = nullptr;
};

TEST_F(CameraTest, DefaultCameraLooksDownTheSlopeAndHasNoTarget) {
  const Vec3 w = camera->GetDirection();
  EXPECT_NEAR(w.x, 0.0f, 1e-7f);
  EXPECT_NEAR(w.y, -0.24253563f, 1e-6f);
  EXPECT_NEAR(w.z, 0.9701425f, 1e-6f);
  EXPECT_EQ(camera->GetLookFrom(nullptr), (Vec3{250, 350, -1000}));
  EXPECT_EQ(camera->lookAtMode, LookAlongDirection);
  EXPECT_EQ(camera->GetLookAtTarget(), nullptr);
  EXPECT_NE(camera->targetMarker, nullptr);
}

TEST_F(CameraTest, ProjectsKnownPoints) {
  // Along +z both rotations are the identity: at the focus depth sizes are kept.
  camera->SetDirection({0, 0, 5});
  camera->SetLookFromPoint({1, 2, 3});
  const CameraCall call = camera->ViewRotation();
  EXPECT_EQ(call.a, Xform2::Identity());
  EXPECT_EQ(call.b, Xform2::Identity());
  EXPECT_EQ(Project({11, 22, 703}), (Vec2{10, 20}));
  // Twice as far: half the size.
  EXPECT_EQ(Project({11, 22, 1403}), (Vec2{5, 10}));
  EXPECT_LE(ToCameraSpace({1, 2, 3}, call).z, 0.0f);

  // Any direction: the viewing axis lands in the middle, "up" stays up and "right" right.
  struct Case {
    Vec3 direction;
  };
  for (const Case c : {Case{{0, -0.25f, 1}}, Case{{1, 0, 0}}, Case{{-3, 2, -1}}, Case{{0, -1, 0}}, Case{{0, 1, 0}}}) {
    SCOPED_TRACE(testing::Message() << c.direction.x << ' ' << c.direction.y << ' ' << c.direction.z);
    camera->SetDirection(c.direction);
    const Vec3 w = camera->GetDirection();
    const CameraCall turned = camera->ViewRotation();
    const Vec3 ahead = ToCameraSpace(turned.lookFrom + w * 700.0f, turned);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 700.0f, 1e-3f);
    if (c.direction.x == 0 && c.direction.z == 0) continue;  // straight up or down: no "up"
    const Vec3 up = ToCameraSpace(turned.lookFrom + w * 700.0f + Vec3{0, 10, 0}, turned);
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(up.x, 0.0f, 1e-3f);
  }
}

TEST_F(CameraTest, LookingBackwardsReversesThePictureNotTheStoredDirection) {
  camera->SetLookFromPoint({0, 0, 0});
  const CTestBody* ahead = world->AddBody({30, 40, 700}, 1);
  const Vec2 before = Project(ahead->position());
  const Vec3 stored = camera->direction;
  camera->forward = 0;
  EXPECT_LE(ToCameraSpace(ahead->position(), camera->ViewRotation()).z, 0.0f);
  EXPECT_EQ(camera->direction, stored);
  camera->forward = 1;
  EXPECT_EQ(Project(ahead->position()), before);
}

TEST_F(CameraTest, EyeFollowsObjectsCamerasAndOrbits) {
  CTestBody* body = world->AddBody({100, 0, 0}, 1);
  camera->lookFromObject = body;
  camera->lookFromMode = LookFromObject;
  camera->objectOffset = 10;
  const Vec3 dir{0, 0, 1};
  EXPECT_EQ(camera->GetLookFrom(&dir), (Vec3{100, 0, 10}));
  EXPECT_EQ(camera->GetLookFrom(nullptr), (Vec3{100, 0, 0}));

  // Another camera takes this one's eye every time, offset included.
  CCamera follower("Follower");
  follower.SetLookFromCamera(camera);
  body->position() = {200, 5, 0};
  EXPECT_EQ(follower.GetLookFrom(&dir), (Vec3{200, 5, 10}));

  follower.SetOrbit(100, 0, 0);
  EXPECT_EQ(follower.GetLookFrom(nullptr), (Vec3{100, 0, 0}));
  follower.SetOrbit(100, float(M_PI / 2), 0);
  EXPECT_NEAR(follower.GetLookFrom(nullptr).z, 100.0f, 1e-4f);
  follower.Orbit(float(M_PI / 2), true);
  EXPECT_NEAR(follower.GetLookFrom(nullptr).x, 100.0f, 1e-4f);
}

TEST_F(CameraTest, DirectionModesAndTheirFallbacks) {
  camera->SetLookFromPoint({0, 0, 0});
  CTestBody* body = world->AddBody({0, 0, 50}, 1);
  camera->SetLookAtObject(body);
  EXPECT_EQ(camera->GetDirection(), (Vec3{0, 0, 1}));
  EXPECT_EQ(camera->GetLookAtTarget(), body);
  body->position() = {0, 50, 0};
  EXPECT_EQ(camera->GetDirection(), (Vec3{0, 1, 0}));

  // Looking at the eye itself keeps the last direction.
  camera->lookAtMode = LookAtPoint;
  camera->lookAtPoint = {0, 0, 0};
  EXPECT_EQ(camera->GetDirection(), (Vec3{0, 1, 0}));
  camera->lookAtPoint = {7, 8, 9};
  EXPECT_EQ(camera->GetLookAtTarget()->Position(), (Vec3{7, 8, 9}));

  // Along the motion of the eye's object; at rest, or with no object, the last direction.
  camera->lookAtMode = LookAlongMotion;
  camera->lookFromObject = body;
  camera->lookFromMode = LookFromObject;
  body->velocity() = {-2, 0, 0};
  EXPECT_EQ(camera->GetDirection(), (Vec3{-1, 0, 0}));
  body->velocity() = {};
  EXPECT_EQ(camera->GetDirection(), (Vec3{-1, 0, 0}));
  camera->lookFromObject = nullptr;
  EXPECT_EQ(camera->GetDirection(), (Vec3{-1, 0, 0}));

  // Focus locked to a target: the distance to it.
  camera->SetLookFromPoint({0, 0, 0});
  body->position() = {0, 0, 300};
  camera->SetLookAtObject(body);
  camera->lockFocusToTarget = 1;
  EXPECT_EQ(camera->ViewRotation().focal, 300.0f);
  camera->SetLookAtObject(nullptr);
  EXPECT_EQ(camera->ViewRotation().focal, 700.0f);
}

TEST_F(CameraTest, ReleasingTheTargetKeepsTheViewWhereItWas) {
  CTestBody* body = world->AddBody({10, 20, 30}, 1);
  camera->SetLookAtObject(body);
  camera->SetLookAtObject(nullptr);
  EXPECT_EQ(camera->lookAtMode, LookAlongDirection);

  camera->planeView = 1;
  camera->SetLookAtObject(body);
  camera->SetLookAtObject(nullptr);
  EXPECT_EQ(camera->lookAtMode, LookAtPoint);
  EXPECT_EQ(camera->lookAtPoint, (Vec3{10, 20, 30}));
  EXPECT_EQ(camera->lookAtObject, nullptr);
}

TEST_F(CameraTest, ForgetsDeletedObjects) {
  CTestBody* seat = world->AddBody({0, 100, -500}, 1);
  CTestBody* target = world->AddBody({0, 0, 0}, 1);
  camera->lookFromObject = seat;
  camera->lookFromMode = LookFromObject;
  camera->SetLookAtObject(target);
  DrawSorted();
  ASSERT_TRUE(Listed(seat) && Listed(target));
  const Vec3 direction = camera->GetDirection();
  const Vec3 eye = camera->GetLookFrom(nullptr);

  world->RemoveChild(seat);
  EXPECT_EQ(camera->lookFromObject, nullptr);
  EXPECT_EQ(camera->lookFromMode, LookFromPoint);
  EXPECT_EQ(camera->GetLookFrom(nullptr), eye);
  world->RemoveChild(target);
  EXPECT_EQ(camera->lookAtObject, nullptr);
  EXPECT_EQ(camera->lookAtMode, LookAlongDirection);
  EXPECT_EQ(camera->GetDirection(), direction);
  EXPECT_FALSE(Listed(seat) || Listed(target));
  DrawSorted();

  // A camera whose eye came from a camera that goes keeps the last eye.
  CCamera follower;
  follower.SetLookFromCamera(camera);
  follower.GetLookFrom(nullptr);
  follower.ForgetObject(camera);
  EXPECT_EQ(follower.lookFromMode, LookFromPoint);
  EXPECT_EQ(follower.lookFrom, eye);
}

TEST_F(CameraTest, NewObjectsJoinAFilledDrawList) {
  world->AddBody({0, 0, 0}, 1);
  DrawSorted();
  EXPECT_TRUE(Listed(world->AddBody({0, 0, 10}, 1)));
}

// Items with a depth and flags; the names say what they are.
struct Key {
  char name;
  float depth;
  bool first;
  bool last;
};

std::string SortedNames(const std::vector<Key>& keys) {
  std::vector<std::unique_ptr<CTestBody>> owners;
  DrawList list;
  for (const Key& k : keys) {
    owners.push_back(std::make_unique<CTestBody>());
    owners.back()->name = std::string(1, k.name);
    auto item = std::make_unique<DrawItem>(owners.back().get());
    item->depth = k.depth;
    item->drawFirst = k.first;
    item->drawLast = k.last;
    list.push_back(std::move(item));
  }
  SortDrawList(list);
  std::string names;
  for (const auto& item : list) names += item->Object()->name;
  return names;
}

TEST(CameraSort, DrawLastThenNearToFarThenDrawFirst) {
  struct Case {
    std::vector<Key> keys;
    std::string head_to_tail;
  };
  const std::vector<Case> cases{
      {{{'a', 3, false, false}, {'b', 1, false, false}, {'c', 2, false, false}}, "bca"},
      // Equal depths keep their order.
      {{{'a', 1, false, false}, {'b', 1, false, false}, {'c', 0, false, false}, {'d', 1, false, false}}, "cabd"},
      // A floor seen from above goes to the tail (drawn first) whatever its depth.
      {{{'f', -100, true, false}, {'a', 5, false, false}, {'b', 2, false, false}}, "baf"},
      // Seen from below it goes to the head (drawn last).
      {{{'a', 5, false, false}, {'f', 900, false, true}, {'b', 2, false, false}}, "fba"},
      {{{'x', 1, true, false}, {'y', 1, false, true}, {'a', 0, false, false}, {'z', 9, false, true}}, "yzax"},
  };
  for (const Case& c : cases) EXPECT_EQ(SortedNames(c.keys), c.head_to_tail);
}

TEST_F(CameraTest, ResortsEveryIntervalOrWhenTheListChanges) {
  CTestBody* near = world->AddBody({250, 350, -900}, 1);
  CTestBody* far = world->AddBody({250, 350, 0}, 1);
  const auto order = [&] { return camera->drawList.front()->Object() == near ? "near first" : "far first"; };
  doc->resortInterval = 2;
  DrawSorted();
  EXPECT_STREQ(order(), "near first");
  // The bodies swap places; the list follows only after two more draws.
  std::swap(near->position(), far->position());
  DrawSorted();
  DrawSorted();
  EXPECT_STREQ(order(), "near first");
  DrawSorted();
  EXPECT_STREQ(order(), "far first");
  // A new item sorts at once.
  std::swap(near->position(), far->position());
  world->AddBody({0, 0, 0}, 1);
  DrawSorted();
  EXPECT_STREQ(order(), "near first");
}

TEST(CameraIncremental, DrawsOnlyWhileTheCameraStandsStill) {
  ResetGlobalContext();
  CQwellDoc doc;
  auto* world = new CountingWorld(&doc);
  doc.world.reset(world);
  CCamera camera;
  ViewParameters view;
  const auto draw = [&] {
    return CameraViewPainter::DrawIncremental(camera, doc, view, nullptr, Xform2{}, true, nullptr);
  };
  EXPECT_FALSE(draw());
  EXPECT_EQ(world->incrementalDraws, 0);
  EXPECT_TRUE(draw());
  EXPECT_TRUE(draw());
  EXPECT_EQ(world->incrementalDraws, 2);
  camera.lookFrom.x += 1;
  EXPECT_FALSE(draw());
  EXPECT_EQ(world->incrementalDraws, 2);
  doc.world.reset();
  ResetGlobalContext();
}

TEST_F(CameraTest, DollyOrbitAndTurn) {
  camera->SetDirection({0, 0, 1});
  camera->SetLookFromPoint({0, 0, 0});
  camera->Dolly(900, false, true);
  EXPECT_EQ(camera->lookFrom, (Vec3{0, 0, -200}));
  EXPECT_EQ(camera->focusDistance, 700.0f);
  camera->Dolly(900, true, true);
  EXPECT_EQ(camera->lookFrom, (Vec3{0, 0, -400}));
  EXPECT_EQ(camera->focusDistance, 900.0f);
  // On an object the offset moves instead of the eye.
  CTestBody* seat = world->AddBody({0, 0, 0}, 1);
  camera->lookFromObject = seat;
  camera->lookFromMode = LookFromObject;
  camera->Dolly(1000, true, true);
  EXPECT_EQ(camera->objectOffset, -100.0f);

  // Orbiting a camera that sits on an object only beeps.
  camera->Orbit(0.1f, true);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(camera->objectOffset, -100.0f);
  // Otherwise the eye moves sideways, to the left for a positive angle.
  camera->SetLookFromPoint({0, 0, 0});
  camera->Orbit(0.5f, true);
  EXPECT_NEAR(camera->lookFrom.x, -500.0f, 1e-3f);
  camera->Orbit(0.5f, false);
  EXPECT_NEAR(camera->lookFrom.y, -500.0f, 1e-3f);

  // A quarter turn to the side turns +z onto +x; a positive tilt looks down and keeps the
  // horizontal heading.
  camera->Turn(float(M_PI / 2), true);
  EXPECT_NEAR(camera->direction.x, 1.0f, 1e-6f);
  EXPECT_NEAR(camera->direction.z, 0.0f, 1e-6f);
  camera->Turn(0.3f, false);
  EXPECT_NEAR(camera->direction.y, -std::sin(0.3), 1e-6);
  EXPECT_NEAR(camera->direction.z, 0.0f, 1e-6f);
  // Backwards, the turn still applies to the stored direction's sense.
  camera->SetDirection({0, 0, 1});
  camera->forward = 0;
  camera->Turn(0.25f, true);
  EXPECT_GT(camera->direction.z, 0.9f);
  // Looking at something, turning only beeps.
  camera->forward = 1;
  camera->lookAtMode = LookAtPoint;
  const Vec3 before = camera->GetDirection();
  camera->Turn(0.3f, true);
  EXPECT_EQ(Beeps(), 2);
  EXPECT_EQ(camera->direction, before);
}

TEST_F(CameraTest, CopyTakesTheSettingsNotTheDescriptionOrList) {
  camera->description = "about";
  camera->SetOrbit(5, 1, 2);
  camera->focusDistance = 123;
  camera->forward = 0;
  world->AddBody({0, 0, 0}, 1);
  DrawSorted();
  const CCamera copy(*camera);
  EXPECT_EQ(copy.name, "Eye");
  EXPECT_EQ(copy.description, "");
  EXPECT_EQ(copy.lookFromMode, LookFromOrbit);
  EXPECT_EQ(copy.orbitElevation, 2.0f);
  EXPECT_EQ(copy.focusDistance, 123.0f);
  EXPECT_EQ(copy.forward, 0);
  EXPECT_TRUE(copy.drawList.empty());
  EXPECT_NE(copy.targetMarker, camera->targetMarker);
}

}  // namespace
}  // namespace qw
