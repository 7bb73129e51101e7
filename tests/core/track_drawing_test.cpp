#include <gtest/gtest.h>

#include "core/camera_call.h"
#include "core/track_item.h"
#include "core/view_parameters.h"
#include "platform/recording_draw_context.h"
#include "support/core_world.h"

namespace qw {
namespace {

// A body with a track in the front view (eye towards −z), drawn through the identity mapping.
class TrackDrawing : public test::CoreWorldTest {
 protected:
  TrackDrawing() {
    view.axis = 2;
    body = world->AddBody({400, 0, 0}, 1.0f);
    body->colour = Rgb(0, 200, 255);
    body->radius() = 10.0f;
    body->SetTrackOn(1);
    body->trackLength = 16;
  }
  void Record(std::initializer_list<Vec3> points, CQWObject* reference = nullptr) {
    body->trackReference = reference;
    body->track = std::make_unique<TrackRing>(body->trackLength, reference);
    for (const Vec3& p : points) body->track->AddPoint(p, true);
    list.clear();
    body->AddDrawEntries(list);
    ASSERT_EQ(list.size(), 3u);  // the body, then the near and the far part of its track
    for (auto& item : list) item->ComputePlaneKey(view, true);
  }
  // What the near (1) or far (0) part paints.
  std::vector<RecordedFigure> Paint(int flagValue) {
    RecordingDrawContext dc;
    list[flagValue == 1 ? 1 : 2]->DrawInPlane(&dc, PlaneCall{Xform2{}, &view}, 0);
    return dc.Figures();
  }
  static std::vector<Point> Points(std::initializer_list<Point> p) { return p; }

  ViewParameters view;
  test::CTestBody* body = nullptr;
  DrawList list;
};

TEST_F(TrackDrawing, ATrackNearerThanItsReferenceIsAllNearPart) {
  test::CTestBody* reference = world->AddBody({1000, 0, 100}, 1.0f);
  // Stored relative to the reference, so the whole track follows it when it moves.
  Record({{1000, 0, 0}, {1100, 50, 0}}, reference);
  reference->position().x = 1500;
  const auto nearPart = Paint(1);
  ASSERT_EQ(nearPart.size(), 1u);
  EXPECT_EQ(nearPart[0].points, Points({{1500, 0}, {1600, 50}, {400, 0}}));
  EXPECT_EQ(nearPart[0].pen, (Pen{PenStyle::Solid, 1, Rgb(0, 200, 255)}));
  EXPECT_TRUE(Paint(0).empty());
}

TEST_F(TrackDrawing, NearAndFarPartsJoinAndTheNewestPartReachesTheBody) {
  Record({{0, 0, -50}, {100, 0, -50}, {200, 0, 50}, {300, 0, 80}});  // no reference: near means z < 0
  EXPECT_FLOAT_EQ(list[1]->depth, -50.0f);                           // the near part's nearest point
  EXPECT_FLOAT_EQ(list[2]->depth, 80.0f);                            // the far part's farthest point

  const auto nearPart = Paint(1);
  ASSERT_EQ(nearPart.size(), 1u);
  EXPECT_EQ(nearPart[0].points, Points({{0, 0}, {100, 0}, {200, 0}}));  // up to the first far point
  const auto farPart = Paint(0);
  ASSERT_EQ(farPart.size(), 1u);
  EXPECT_EQ(farPart[0].points, Points({{200, 0}, {300, 0}, {400, 0}}));
  EXPECT_EQ(farPart[0].pen.colour, Rgb(0, 200, 255) & 0x00808080u);  // darker

  view.showOrbits = 0;
  EXPECT_TRUE(Paint(1).empty());
}

TEST_F(TrackDrawing, APointFarOutsideTheDeviceRangeCutsTheLine2000UnitsOut) {
  Record({{0, 0, -1}, {100, 0, -1}, {10000, 0, -1}, {200, 0, -1}, {300, 0, -1}});
  const auto f = Paint(1);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].points, Points({{0, 0}, {100, 0}, {2100, 0}}));
  EXPECT_EQ(f[1].points, Points({{2200, 0}, {200, 0}, {300, 0}, {400, 0}}));
}

TEST_F(TrackDrawing, ThroughACameraTheLineEndsOnTheBodysOutline) {
  body->position() = {0, 0, 0};
  // Every point lies beyond the eye's distance from the origin: all far part. A point inside
  // the body is left out; the line from the last point outside ends on the outline, not at
  // the hidden centre.
  Record({{-300, 0, 0}, {-100, 0, 0}, {-5, 0, 0}});
  for (auto& item : list) item->ComputeCameraKey({0, 0, -1000}, view);
  CameraCall call;
  call.lookFrom = {0, 0, -1000};
  call.focal = 1000.0f;
  RecordingDrawContext dc;
  list[2]->DrawInCamera(&dc, call);
  ASSERT_EQ(dc.Figures().size(), 1u);
  EXPECT_EQ(dc.Figures()[0].points, Points({{-300, 0}, {-100, 0}, {-10, 0}}));
}

}  // namespace
}  // namespace qw
