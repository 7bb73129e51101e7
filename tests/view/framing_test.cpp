#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "doc/camera.h"
#include "doc/world_table.h"
#include "support/built_in_world.h"
#include "support/picture_discs.h"
#include "view/framing.h"
#include "view/framing_follower.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

class FramingTest : public test::BuiltInWorld {
 protected:
  CQwellView& OpenView(int world, int viewIndex = -1) {
    Build(world);
    view = CQwellView{};
    view.InitFromDocument(*doc);
    if (viewIndex >= 0) view.viewIndex = viewIndex;
    view.UpdateAxis();
    return view;
  }
  CQwellView view;
};

// Every world opens in its first view with its bodies over half the picture one way or the
// other, and none of them cut by an edge, at a wide and at a small size.
TEST_F(FramingTest, EveryWorldOpensFramedOnItsBodies) {
  for (const Size size : {Size{1280, 800}, Size{480, 360}}) {
    for (int world = 0; world < kWorldCount; ++world) {
      SCOPED_TRACE(std::string(WorldAt(world)->name) + " at " + std::to_string(size.cx) + "x" +
                   std::to_string(size.cy));
      OpenView(world);
      FramingFollower framing(*doc);
      ASSERT_TRUE(framing.Follows());
      framing.Update(*doc, view, size);
      const test::PictureDiscs p = test::DiscsOf(*doc, view, size);
      EXPECT_TRUE(p.Framed(size)) << p.discs.size() << " discs in " << p.bounds.left << "," << p.bounds.top << " "
                                  << p.bounds.right << "," << p.bounds.bottom;
    }
  }
}

// The solar system's second camera shows the Earth with the Moon on its orbit around it.
TEST_F(FramingTest, TheEarthAndMoonCameraShowsBoth) {
  const Size size{800, 600};
  OpenView(5, 4);
  ASSERT_EQ(view.Camera()->name, "Earth and Moon");
  FramingFollower framing(*doc);
  framing.Update(*doc, view, size);
  const test::PictureDiscs p = test::DiscsOf(*doc, view, size);
  ASSERT_GE(p.discs.size(), 2u);
  // Round the Earth in the middle: the Moon's orbit reaches nearly to the nearer edge.
  EXPECT_GE(std::max(p.bounds.Width(), p.bounds.Height()), size.cy / 2);
  for (const Rect& r : p.discs) EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= size.cx && r.bottom <= size.cy);
}

// A plane view keeps the document's zoom and takes its scale and place in the base transform
// of its axis, leaving the other axes alone.
TEST_F(FramingTest, APlaneViewFramesThroughTheBaseTransformOfItsAxis) {
  OpenView(18, 0);
  const float zoom = doc->planeViewZoom;
  ASSERT_TRUE(FrameView(*doc, view, 640, 480, FramingSubject::kWorld));
  EXPECT_EQ(doc->planeViewZoom, zoom);
  EXPECT_NE(doc->planeTransforms[2], Xform2{});
  EXPECT_EQ(doc->planeTransforms[0], Xform2{});
  EXPECT_EQ(doc->planeTransforms[1], Xform2{});
}

TEST_F(FramingTest, AFileOpensAsItWasSaved) {
  OpenView(0);
  doc->framesNewViews = 0;
  FramingFollower framing(*doc);
  EXPECT_FALSE(framing.Follows());
  EXPECT_FALSE(framing.Update(*doc, view, {640, 480}));
  EXPECT_EQ(doc->planeTransforms[2], Xform2{});
}

// The view follows its size until the user changes what it shows; a world built afresh, or
// Fit World, starts the framing over.
TEST_F(FramingTest, FollowsResizesUntilTheUserZoomsOrPans) {
  OpenView(0);
  FramingFollower framing(*doc);
  ASSERT_TRUE(framing.Update(*doc, view, {640, 480}));
  EXPECT_FALSE(framing.Update(*doc, view, {640, 480})) << "nothing new";
  ASSERT_TRUE(framing.Update(*doc, view, {1000, 480}));
  const Xform2 wide = doc->planeTransforms[2];

  doc->planeViewZoom *= 2.0f;  // a zoom, as the wheel would
  EXPECT_FALSE(framing.Update(*doc, view, {640, 480}));
  EXPECT_FALSE(framing.Follows());
  EXPECT_EQ(doc->planeTransforms[2], wide);

  BuildNewDocument(*doc, 0);  // a rewind of a document without a file
  FramingFollower again(*doc);
  ASSERT_TRUE(again.Update(*doc, view, {640, 480}));
  doc->viewOrigin.x += 10.0f;  // a pan
  EXPECT_FALSE(again.Update(*doc, view, {800, 480}));
  EXPECT_TRUE(again.Fit(*doc, view, {800, 480}));
  EXPECT_TRUE(again.Follows());
  EXPECT_TRUE(again.Update(*doc, view, {900, 600}));
}

TEST_F(FramingTest, ARewoundWorldIsFramedAgain) {
  OpenView(3);
  FramingFollower framing(*doc);
  ASSERT_TRUE(framing.Update(*doc, view, {640, 480}));
  const Xform2 framed = doc->planeTransforms[2];
  BuildNewDocument(*doc, 3);
  ASSERT_EQ(doc->planeTransforms[2], Xform2{});
  EXPECT_TRUE(framing.Update(*doc, view, {640, 480}));
  EXPECT_EQ(doc->planeTransforms[2], framed);
}

// A camera that looks along a direction from far away turns to the world and comes near
// enough to show it; one that keeps its framing keeps its zoom.
TEST_F(FramingTest, ACameraTurnsToTheWorldAndComesNear) {
  OpenView(18, 4);
  CCamera& camera = *view.Camera();
  ASSERT_EQ(camera.lookAtMode, LookAlongDirection);
  ASSERT_TRUE(FrameView(*doc, view, 640, 480, FramingSubject::kWorld));
  EXPECT_TRUE(test::DiscsOf(*doc, view, {640, 480}).Framed({640, 480}));

  const float zoom = camera.zoom;
  EXPECT_FALSE(FrameView(*doc, view, 640, 480, FramingSubject::kNone));
  EXPECT_EQ(camera.zoom, zoom);
}

}  // namespace
}  // namespace qw
