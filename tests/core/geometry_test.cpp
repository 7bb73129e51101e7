/*
 * Pins down vectors, boxes, plane projections, 2D transforms and 3x4 matrices against hand-worked
 * values. Each test builds its own values and shares no state, so the tests can run in any order.
 * Many start from (1, 2, 3), whose distinct components show at once which one was taken, swapped
 * or negated. The order of the in-plane pair for each axis and the order in which combined
 * transforms apply are the conventions most at stake.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/box3.h"
#include "core/mat34.h"
#include "core/plane_axis.h"
#include "core/xform2.h"

namespace qw {
namespace {

TEST(Vec3, SetLengthLeavesZeroCasesAlone) {
  Vec3 v{3, 4, 0};
  v.SetLength(0);
  EXPECT_EQ(v, (Vec3{3, 4, 0}));
  // A zero vector has no direction to scale, so it stays zero instead of dividing by its length.
  Vec3 zero;
  zero.SetLength(5);
  EXPECT_EQ(zero, Vec3{});
  v.SetLength(10);
  EXPECT_EQ(v, (Vec3{6, 8, 0}));
  Vec2 w{3, 4};
  w.SetLength(0);
  EXPECT_EQ(w, (Vec2{3, 4}));
}

TEST(Vec3, CrossAndLength) {
  Vec3 out;
  Vec3{1, 0, 0}.Cross(0, 1, 0, out);
  EXPECT_EQ(out, (Vec3{0, 0, 1}));
  // 2·6 - 3·5 = -3, 3·4 - 1·6 = 6 and 1·5 - 2·4 = -3.
  Vec3{1, 2, 3}.Cross(4, 5, 6, out);
  EXPECT_EQ(out, (Vec3{-3, 6, -3}));
  EXPECT_FLOAT_EQ((Vec3{2, 3, 6}).Length(), 7.0f);
}

struct AxisCase {
  int axis;
  // When false, the rows for axes 0 and 2 expect the first coordinate negated: (1, 2, 3) along
  // axis 2 gives (-1, 2).
  bool keepSign;
  Vec2 projected;   // of (1, 2, 3)
  float component;  // of (1, 2, 3)
};

class AxisHelpers : public ::testing::TestWithParam<AxisCase> {};

TEST_P(AxisHelpers, ProjectAndComponent) {
  const AxisCase c = GetParam();
  const Vec3 v{1, 2, 3};
  EXPECT_EQ(ProjectToPlane(v, c.axis, c.keepSign), c.projected);
  EXPECT_EQ(Component(v, c.axis), c.component);
  // The projection's pair goes back to the same vector without its axis component.
  const Vec2 kept = ProjectToPlane(v, c.axis, true);
  EXPECT_EQ(FromPlane(kept.u, kept.v, c.axis), DropAxisComponent(v, c.axis));
  EXPECT_EQ(KeepAxisComponent(v, c.axis) + DropAxisComponent(v, c.axis), v);
}

INSTANTIATE_TEST_SUITE_P(Table, AxisHelpers,
                         ::testing::Values(AxisCase{0, false, {-3, 2}, 1}, AxisCase{0, true, {3, 2}, 1},
                                           AxisCase{1, true, {1, 3}, 2}, AxisCase{2, true, {1, 2}, 3},
                                           AxisCase{2, false, {-1, 2}, 3},
                                           // Any other axis counts as y.
                                           AxisCase{7, true, {1, 3}, 2}));

TEST(AxisHelpers, SetInPlaneKeepsAxisComponent) {
  Vec3 v{1, 2, 3};
  // For axis 0 the pair is (z, y), so 10 lands in z; for axis 1 it is (x, z).
  SetInPlane(v, 10, 20, 0);
  EXPECT_EQ(v, (Vec3{1, 20, 10}));
  SetInPlane(v, 5, 6, 1);
  EXPECT_EQ(v, (Vec3{5, 20, 6}));
}

TEST(AxisHelpers, BoxToRectUsesViewConvention) {
  const Box3 box{{1, 2, 3}, {-1, -2, -3}};
  EXPECT_EQ(BoxToRect(box, 0), (Rect2{-3, 3, -2, 2}));
  EXPECT_EQ(BoxToRect(box, 1), (Rect2{-1, 1, -3, 3}));
  EXPECT_EQ(BoxToRect(box, 2), (Rect2{-1, 1, -2, 2}));
}

// The initialiser lists u's factors of u and v, then v's factors of v and u, then the offsets, so
// the identity starts 1, 0, 1, 0. For axis 0 the pair is (y, z), the reverse of the one SetInPlane
// takes.
TEST(AxisHelpers, TransformInPlaneUsesPairConvention) {
  // A quarter turn: (u, v) -> (-v, u).
  const Xform2 turn{0, -1, 0, 1, 0, 0};
  struct {
    int axis;
    Vec3 expected;
  } cases[] = {
      {0, {1, -3, 2}},  // pair (y, z): x untouched
      {1, {3, 2, -1}},  // pair (z, x): y untouched
      {2, {-2, 1, 3}},  // pair (x, y): z untouched
  };
  for (const auto& c : cases) {
    Vec3 v{1, 2, 3};
    TransformInPlane(v, turn, c.axis);
    EXPECT_EQ(v, c.expected) << "axis " << c.axis;
  }
  Vec3 v{1, 2, 3};
  TransformInPlane(v, Xform2{1, 0, 1, 0, 5, 7}, 2);
  EXPECT_EQ(v, (Vec3{6, 9, 3}));
}

// The rectangle first grows by dx and dy on both sides, then its low edges round down and its high
// edges up to multiples of 8. With 2 and 2, left 8 becomes 6, then 0, and right 24 becomes 26,
// then 32. Rounding down holds for negatives too: -3 goes to -8.
TEST(AxisHelpers, SnapRectTo8) {
  struct {
    Rect in;
    int dx, dy;
    Rect out;
  } cases[] = {
      {{3, 9, 17, 30}, 0, 0, {0, 8, 24, 32}},   {{-3, -3, -3, -3}, 0, 0, {-8, -8, 0, 0}},
      {{8, 16, 24, 32}, 0, 0, {8, 16, 24, 32}}, {{8, 16, 24, 32}, 2, 2, {0, 8, 32, 40}},
      {{-9, 0, 1, 1}, 8, 8, {-24, -8, 16, 16}},
  };
  for (const auto& c : cases) EXPECT_EQ(SnapRectTo8(c.in, c.dx, c.dy), c.out);
}

TEST(Box3, FromCorners) {
  const Box3 sorted = Box3::FromCorners({1, 2, 3}, {0, 5, 1}, true);
  EXPECT_EQ(sorted.max, (Vec3{1, 5, 3}));
  EXPECT_EQ(sorted.min, (Vec3{0, 2, 1}));
  EXPECT_FALSE(sorted.IsImproper());
  // Unsorted, the first corner is stored as min and the second as max. The box is improper
  // although its y range, 2 to 5, is in order.
  const Box3 raw = Box3::FromCorners({1, 2, 3}, {0, 5, 1}, false);
  EXPECT_EQ(raw.max, (Vec3{0, 5, 1}));
  EXPECT_EQ(raw.min, (Vec3{1, 2, 3}));
  EXPECT_TRUE(raw.IsImproper());
}

TEST(Box3, OverlapIsStrictAndNeedsProperBoxes) {
  const Box3 a = Box3::CubeAround({0, 0, 0}, 1);
  struct {
    Box3 other;
    bool overlaps;
  } cases[] = {
      {Box3::CubeAround({1.5f, 0, 0}, 1), true},
      {Box3::CubeAround({2, 0, 0}, 1), false},  // touches on a face
      {Box3::CubeAround({0, 0, 3}, 1), false},
      {Box3{}, false},                                             // the empty box
      {Box3::FromCorners({-1, -1, -1}, {1, 1, -1}, true), false},  // flat
  };
  for (const auto& c : cases) {
    EXPECT_EQ(a.Overlaps(c.other), c.overlaps);
    EXPECT_EQ(c.other.Overlaps(a), c.overlaps);
  }
  // An improper box does not even overlap itself, while a proper one does.
  const Box3 improper = Box3::FromCorners({1, 1, 1}, {0, 0, 0}, false);
  EXPECT_FALSE(improper.Overlaps(improper));
  EXPECT_TRUE(a.Overlaps(a));
}

TEST(Box3, OverlapsRect) {
  const Box3 box{{1, 2, 3}, {-1, -2, -3}};
  EXPECT_TRUE(box.OverlapsRect({2, 4, 1, 5}, 0));    // u = z in (-3, 3), v = y in (-2, 2)
  EXPECT_FALSE(box.OverlapsRect({3, 4, 1, 5}, 0));   // only touches at z = 3
  EXPECT_FALSE(box.OverlapsRect({0, 0, -1, 1}, 2));  // zero-width rectangle
  EXPECT_TRUE(box.OverlapsRect({0.5f, 4, -2.5f, -1.5f}, 2));
  EXPECT_FALSE(Box3{}.OverlapsRect({-1, 1, -1, 1}, 2));
}

TEST(Box3, UnionIncludeTranslate) {
  Box3 b = Box3::CubeAround({0, 0, 0}, 1);
  b.Include({5, -3, 0});
  EXPECT_EQ(b.max, (Vec3{5, 1, 1}));
  EXPECT_EQ(b.min, (Vec3{-1, -3, -1}));
  // The union raises only max.z; min must survive it for the check after Translate to hold.
  b.Union(Box3::CubeAround({0, 0, 10}, 1));
  EXPECT_EQ(b.max.z, 11);
  b.Translate({1, 1, 1});
  EXPECT_EQ(b.min, (Vec3{0, -2, 0}));
  EXPECT_TRUE(b.Equals(b));
}

TEST(Xform2, RotationInverseAndThen) {
  // RotationTo turns the given direction onto the positive u axis, so (3, 4) arrives at (5, 0)
  // with its length kept.
  const Xform2 r = Xform2::RotationTo(3, 4);
  float u = 3, v = 4;
  r.Apply(u, v);
  EXPECT_FLOAT_EQ(u, 5);
  EXPECT_NEAR(v, 0, 1e-6);

  Xform2 t{2, 1, 3, 0.5f, 10, -4};
  Xform2 inv = t;
  inv.Inverse();
  Xform2 id;
  t.Then(inv, id);
  EXPECT_NEAR(id.a, 1, 1e-6);
  EXPECT_NEAR(id.b, 0, 1e-6);
  EXPECT_NEAR(id.c, 0, 1e-6);
  EXPECT_NEAR(id.d, 1, 1e-6);
  EXPECT_NEAR(id.tx, 0, 1e-5);
  EXPECT_NEAR(id.ty, 0, 1e-5);

  // The determinant is 1·4 - 2·2 = 0, so there is no inverse and the transform must stay as it
  // was.
  Xform2 singular{1, 2, 4, 2, 3, 3};
  const Xform2 before = singular;
  singular.Inverse();
  EXPECT_EQ(singular, before);
}

TEST(Xform2, ThenAppliesThisFirst) {
  const Xform2 shift{1, 0, 1, 0, 5, 0};
  const Xform2 doubling{2, 0, 2, 0, 0, 0};
  Xform2 both;
  // Shifting first gives (1 + 5)·2 = 12; the opposite order would give 1·2 + 5 = 7.
  shift.Then(doubling, both);
  float u = 1, v = 1;
  both.Apply(u, v);
  EXPECT_EQ(u, 12);
  EXPECT_EQ(v, 2);
}

TEST(Mat34, AxisTo) {
  EXPECT_EQ(Mat34::AxisTo({0, 1, 0}), Mat34::Identity());
  EXPECT_EQ(Mat34::AxisTo({0, 5, 0}), Mat34::Identity());
  // AxisTo builds the matrix that carries the y axis to the given direction.
  const Mat34 m = Mat34::AxisTo({1, 0, 0});
  EXPECT_EQ(m.Apply({0, 1, 0}), (Vec3{1, 0, 0}));
  // The columns stay orthogonal for a unit direction.
  const Mat34 n = Mat34::AxisTo({0.6f, 0.8f, 0});
  const Vec3 x = n.Apply({1, 0, 0}), y = n.Apply({0, 1, 0}), z = n.Apply({0, 0, 1});
  EXPECT_NEAR(Dot(x, y), 0, 1e-6);
  EXPECT_NEAR(Dot(y, z), 0, 1e-6);
  EXPECT_NEAR(Dot(x, z), 0, 1e-6);
}

TEST(Mat34, MultiplyAppliesOtherFirst) {
  Mat34 shift;
  // Element 9 is the x offset. Shifting before scaling gives (1 + 1)·3 = 6; scaling first would
  // give 4.
  shift.m[9] = 1;
  const Mat34 scale = Mat34::UniformScale(3);
  Mat34 out;
  scale.Multiply(shift, out);
  EXPECT_EQ(out.Apply({1, 1, 1}), (Vec3{6, 3, 3}));
}

TEST(Mat34, FromPlaneXformMatchesTransformInPlane) {
  // These factors are multiples of a half, so the arithmetic is exact in float and both routes can
  // be compared for equality.
  const Xform2 t{0.5f, -2, 3, 1.5f, 7, -9};
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 v{1, 2, 3};
    // The matrix result is taken first because TransformInPlane overwrites v.
    const Vec3 viaMatrix = Mat34::FromPlaneXform(t, axis).Apply(v);
    TransformInPlane(v, t, axis);
    EXPECT_EQ(viaMatrix, v) << "axis " << axis;
  }
}

}  // namespace
}  // namespace qw
