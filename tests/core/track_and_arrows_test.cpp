/*
 * Checks two bounded stores of vectors that differ when full: the track ring overwrites its oldest
 * point, while the arrow list refuses the new arrow. Both are read by rewinding and then asking
 * for the next entry until none is left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/arrow_list.h"
#include "core/track_ring.h"

namespace qw {
namespace {

// The ring reads its reference through GetPosition, so moving this object shifts the relative
// points at their next reading.
struct MovingThing {
  Vec3 position;
  Vec3* GetPosition(Vec3* out) const {
    *out = position;
    return out;
  }
};
using Ring = TrackRingOf<MovingThing>;

std::vector<float> ReadX(Ring& ring) {
  std::vector<float> xs;
  ring.RewindRead();
  for (Vec3 p; ring.Next(p);) xs.push_back(p.x);
  return xs;
}

TEST(TrackRing, HoldsCapacityMinusOneOldestFirst) {
  Ring ring(64, nullptr);
  // A ring of 64 holds 63 points, so of 0 to 99 the first 37 are overwritten and 37 is the oldest
  // left.
  for (int i = 0; i < 100; ++i) ring.Push({float(i), 0, 0});
  const std::vector<float> xs = ReadX(ring);
  ASSERT_EQ(xs.size(), 63u);
  EXPECT_EQ(xs.front(), 37);
  EXPECT_EQ(xs.back(), 99);
}

TEST(TrackRing, PartlyFilledAndCleared) {
  Ring ring(4, nullptr);
  EXPECT_TRUE(ReadX(ring).empty());
  ring.Push({1, 0, 0});
  ring.Push({2, 0, 0});
  EXPECT_EQ(ReadX(ring), (std::vector<float>{1, 2}));
  ring.Clear();
  EXPECT_TRUE(ReadX(ring).empty());
}

TEST(TrackRing, PointsRelativeToAReference) {
  MovingThing earth{{100, 0, 0}};
  Ring ring(8, &earth);
  ring.AddPoint({110, 5, 0}, true);   // stored as (10, 5, 0)
  ring.AddPoint({120, 0, 0}, false);  // stored as given
  earth.position = {200, 0, 0};
  ring.RewindRead();
  Vec3 p;
  ASSERT_TRUE(ring.NextPoint(p, true));
  EXPECT_EQ(p, (Vec3{210, 5, 0}));  // follows the reference
  ASSERT_TRUE(ring.NextPoint(p, false));
  EXPECT_EQ(p, (Vec3{120, 0, 0}));
  EXPECT_FALSE(ring.NextPoint(p, true));

  // With no reference, asking for relative points changes nothing in either direction.
  Ring plain(8, nullptr);
  plain.AddPoint({1, 2, 3}, true);
  plain.RewindRead();
  ASSERT_TRUE(plain.NextPoint(p, true));
  EXPECT_EQ(p, (Vec3{1, 2, 3}));
}

TEST(ArrowList, DropsTheSeventeenthArrow) {
  ArrowList arrows;
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(arrows.Append({float(i), 0, 0}, {}));
  EXPECT_FALSE(arrows.Append({99, 0, 0}, {}));
  EXPECT_EQ(arrows.Count(), 16);
  arrows.Clear();
  EXPECT_EQ(arrows.Count(), 0);
}

TEST(ArrowList, OriginsReplaceTheCallersOnlyWhenSet) {
  ArrowList arrows;
  // An origin of {} counts as not set, so Next leaves the caller's variable alone; callers must
  // therefore fill it in before each call.
  arrows.Append({1, 0, 0}, {});
  arrows.Append({2, 0, 0}, {5, 5, 5});
  arrows.RewindRead();
  Vec3 v, origin{9, 9, 9};
  ASSERT_TRUE(arrows.Next(v, &origin));
  EXPECT_EQ(origin, (Vec3{9, 9, 9}));
  ASSERT_TRUE(arrows.Next(v, &origin));
  EXPECT_EQ(v, (Vec3{2, 0, 0}));
  EXPECT_EQ(origin, (Vec3{5, 5, 5}));
  EXPECT_FALSE(arrows.Next(v, &origin));
}

}  // namespace
}  // namespace qw
