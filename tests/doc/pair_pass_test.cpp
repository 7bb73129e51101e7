// The pair pass that skips distant pairs makes the same calls in the same order as the pass
// over every pair, less calls that do nothing: a world ends in the same bytes either way.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "compound/compound_object.h"
#include "compound/contact_grid.h"
#include "compound/container_object.h"
#include "core/attract_sphere.h"
#include "core/constant_accn.h"
#include "core/gravity_sphere.h"
#include "core/impulse_sphere.h"
#include "core/planet.h"
#include "core/simple_plane.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/proxy_store.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/context.h"
#include "support/sphere_builder.h"

namespace qw {
namespace {

// A fixed sequence of numbers in [0, 1).
class Lcg {
 public:
  float Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return float(state_ >> 40) / float(1 << 24);
  }

 private:
  std::uint64_t state_ = 12345;
};

void AddWalls(CQWCompoundObject& world, int dims, float size) {
  for (int axis = 0; axis < dims; ++axis) {
    for (int side : {1, -1}) {
      auto wall = std::make_unique<CQWSimplePlane>(axis, side);
      Vec3 at{size / 2, size / 2, size / 2};
      (axis == 0 ? at.x : axis == 1 ? at.y : at.z) = side > 0 ? 0.0f : size;
      wall->position() = at;
      wall->SetFree(0);
      wall->hardCollisions() = 1;
      world.Add(std::move(wall));
    }
  }
}

// count molecules of type T, radius r, on a jittered lattice in a box of side size, moving
// at random up to speed; a 2D gas stays in z = 0.
template <class T = CQWImpulseSphere>
void AddGas(CQWCompoundObject& into, Lcg& random, int count, int dims, float size, float r, float speed) {
  const int side = int(std::ceil(std::pow(double(count), 1.0 / dims)));
  const float spacing = size / float(side);
  for (int i = 0; i < count; ++i) {
    const int cell[3] = {i % side, i / side % side, dims == 3 ? i / (side * side) : 0};
    Vec3 at, v;
    float* p[3] = {&at.x, &at.y, &at.z};
    float* w[3] = {&v.x, &v.y, &v.z};
    for (int k = 0; k < dims; ++k) {
      *p[k] = (float(cell[k]) + 0.3f + 0.4f * random.Next()) * spacing;
      *w[k] = (2.0f * random.Next() - 1.0f) * speed;
    }
    test::AddSphere<T>(into, {.at = at, .velocity = v, .mass = 1.0f + random.Next(), .radius = r});
  }
}

std::vector<std::uint8_t> RunAndSave(CQwellDoc& doc, int steps, bool allPairs) {
  doc.allPairs = allPairs ? 1 : 0;
  for (int i = 0; i < steps; ++i) {
    if (!doc.MainStep()) break;
  }
  return SaveDocumentBytes(doc);
}

// Changes the bodies from..to (not including to).
template <class Change>
void Each(const std::vector<CQWSimpleObject*>& bodies, std::size_t from, std::size_t to, Change change) {
  for (std::size_t i = from; i < to; ++i) change(*bodies[i]);
}

class PairPass : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobalContext(); }
  void TearDown() override { ResetGlobalContext(); }
};

TEST_F(PairPass, EveryBuiltInWorldEndsInTheSameBytesWithEveryPair) {
  for (int i = 0; i < kWorldCount; ++i) {
    SCOPED_TRACE(WorldAt(i)->name);
    CQwellDoc skipping, reference;
    BuildNewDocument(skipping, i);
    BuildNewDocument(reference, i);
    EXPECT_EQ(RunAndSave(skipping, 2000, false), RunAndSave(reference, 2000, true));
  }
}

// Dense gases collide every step, and impacts move bodies back mid-pass; the nested gas
// pairs inside its own compound, beside walls that pair with everything, before or after
// the walls meet it (a body bounced by a wall may leave its box before the next wall), or
// inside a container that pairs it in sub-steps.
TEST_F(PairPass, GasBoxesEndInTheSameBytesWithEveryPair) {
  struct Case {
    const char* name;
    int dims;
    int count;
    bool nested;
    bool wallsLast = false;
    bool contained = false;
    int steps = 600;
  };
  for (const Case& c :
       {Case{"1D", 1, 40, false}, Case{"2D", 2, 150, false}, Case{"3D", 3, 200, false}, Case{"3D nested", 3, 150, true},
        Case{"3D nested, walls last", 3, 300, true, true}, Case{"3D in a container", 3, 200, true, false, true},
        Case{"3D nested, 3,000 molecules", 3, 3000, true, false, false, 40}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> saved[2];
    for (bool allPairs : {false, true}) {
      ResetGlobalContext();
      CQwellDoc doc;
      doc.world = std::make_unique<CQWCompoundObject>(&doc);
      if (!c.wallsLast) AddWalls(*doc.world, c.dims, 200.0f);
      CQWCompoundObject* gas = doc.world.get();
      if (c.contained) {
        gas = doc.world->Add(std::make_unique<CQWContainerObject>());
      } else if (c.nested) {
        gas = doc.world->Add(std::make_unique<CQWCompoundObject>());
      }
      if (c.wallsLast) AddWalls(*doc.world, c.dims, 200.0f);
      Lcg random;
      AddGas(*gas, random, c.count, c.dims, 200.0f, 4.0f, 300.0f);
      saved[allPairs] = RunAndSave(doc, c.steps, allPairs);
    }
    EXPECT_EQ(saved[0], saved[1]);
  }
}

// Plain spheres pair inline in the skipping pass: each branch of their pair (restitution,
// the damped soft contact of spheres that do not collide hard, recorded spring energy, solid
// spheres among impact spheres) must end where the full calls end.
TEST_F(PairPass, PlainSpherePairsEndAsTheFullCallsInEveryBranch) {
  struct Case {
    const char* name;
    void (*tweak)(CQwellDoc& doc, CQWSimpleObject& body, int index);
  };
  const Case cases[] = {
      {"elastic losses", [](CQwellDoc&, CQWSimpleObject& b, int i) { b.elasticity = i % 3 == 0 ? 1.0f : 0.6f; }},
      {"damped soft contacts",
       [](CQwellDoc&, CQWSimpleObject& b, int i) {
         b.hardCollisions() = i % 2;
         b.damping = 0.5f;
         b.stiffness = i % 5 == 0 ? 0.0f : 2000.0f;
       }},
      {"spring energy recorded", [](CQwellDoc& doc, CQWSimpleObject&, int) { doc.recordSpringPE = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> saved[2];
    double springEnergy[2] = {};
    for (bool allPairs : {false, true}) {
      ResetGlobalContext();
      CQwellDoc doc;
      doc.world = std::make_unique<CQWCompoundObject>(&doc);
      AddWalls(*doc.world, 3, 200.0f);
      Lcg random;
      AddGas(*doc.world, random, 100, 3, 200.0f, 6.0f, 300.0f);
      AddGas<CQWSimpleSphere>(*doc.world, random, 50, 3, 200.0f, 5.0f, 300.0f);
      int index = 0;
      for (auto& child : doc.world->children) {
        if (CQWSimpleObject* body = child->AsBody(); body && body->AsSphere()) c.tweak(doc, *body, index++);
      }
      saved[allPairs] = RunAndSave(doc, 400, allPairs);
      springEnergy[allPairs] = doc.recordedSpringPE;
    }
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_EQ(springEnergy[0], springEnergy[1]);
  }
}

// Each kind of body that acts at a distance or holds others inside, among solid spheres
// that merge, bounce softly or stand fixed.
TEST_F(PairPass, MixedBodiesEndInTheSameBytesWithEveryPair) {
  std::vector<std::uint8_t> saved[2];
  for (bool allPairs : {false, true}) {
    ResetGlobalContext();
    CQwellDoc doc;
    doc.world = std::make_unique<CQWCompoundObject>(&doc);
    CQWCompoundObject& world = *doc.world;
    AddWalls(world, 3, 300.0f);
    world.Add(std::make_unique<CConstantAccn>(0.0f, -50.0f, 0.0f));
    Lcg random;
    AddGas<CQWSimpleSphere>(world, random, 60, 3, 300.0f, 8.0f, 100.0f);
    AddGas(world, random, 60, 3, 300.0f, 6.0f, 100.0f);
    for (int i = 0; i < 10; ++i) {
      auto* drop = test::AddSphere(world, {.at = {20.0f + 12.0f * float(i), 150.0f, 150.0f}, .radius = 7.0f});
      drop->SetMergeable(1);
      drop->SetGravitates(1);
    }
    auto* shell = test::AddSphere(world, {.at = {150, 150, 150}, .mass = 50, .radius = 60});
    shell->SetHollow(1);
    test::AddSphere<CQWAttractSphere>(world, {.at = {60, 60, 60}, .radius = 15});
    test::AddSphere<CQWGravitySphere>(world, {.at = {240, 240, 240}, .mass = 1e6f, .radius = 10});
    auto* heavy = test::AddSphere(world, {.at = {240, 60, 240}, .mass = 1e15f, .radius = 20});
    heavy->SetFree(0);
    heavy->SetGravitates(1);
    saved[allPairs] = RunAndSave(doc, 800, allPairs);
  }
  EXPECT_EQ(saved[0], saved[1]);
}

// Bodies edited between two steps, as the user and the pages edit them: a radius grown and
// shrunk, a body fixed and freed, bodies linked to a proxy and let go, a body held by the
// mouse and released, two bodies that merge. Whatever the skipping pass keeps of a body from
// one step to the next must follow: the world ends in the same bytes as with every pair, and
// not in those of the world left alone.
TEST_F(PairPass, BodiesEditedBetweenStepsEndInTheSameBytesWithEveryPair) {
  using Bodies = std::vector<CQWSimpleObject*>;
  struct Edit {
    int step;
    void (*apply)(CQwellDoc& doc, const Bodies& bodies);
  };
  const Edit edits[] = {
      {40, [](CQwellDoc&, const Bodies& b) { b[3]->radius() *= 3.0f; }},
      {60,
       [](CQwellDoc&, const Bodies& b) {
         b[3]->SetFree(0);
         Each(b, 20, 30, [](CQWSimpleObject& o) { o.SetFree(0); });
       }},
      {160,
       [](CQwellDoc& doc, const Bodies& b) {
         b[3]->SetFree(1);
         Each(b, 20, 30, [](CQWSimpleObject& o) { o.SetFree(1); });
         auto proxy = std::make_unique<CQWSimpleSphere>();
         proxy->radius() = 12.0f;
         proxy->mass() = 5.0f;
         proxy->elasticity = 0.3f;
         Each(b, 30, 40, [&](CQWSimpleObject& o) { o.SetProxy(proxy.get()); });
         doc.proxyStore->AddProxy(std::move(proxy));
       }},
      {200, [](CQwellDoc& doc, const Bodies& b) { doc.heldObject = b[3]; }},
      {280,
       [](CQwellDoc& doc, const Bodies& b) {
         doc.heldObject = nullptr;
         b[3]->radius() /= 3.0f;
         Each(b, 30, 35, [](CQWSimpleObject& o) { o.SetProxy(nullptr); });
       }},
      // Two impact spheres put on top of each other merge in the next pass; the rows of
      // every body after the absorbed one move up.
      {300,
       [](CQwellDoc&, const Bodies& b) {
         b[70]->position() = b[71]->position() + Vec3{1.0f, 0.0f, 0.0f};
         b[70]->SetMergeable(1);
         b[71]->SetMergeable(1);
       }},
  };
  std::vector<std::uint8_t> saved[3];
  for (int run = 0; run < 3; ++run) {
    const bool allPairs = run == 1, edited = run < 2;
    ResetGlobalContext();
    CQwellDoc doc;
    doc.world = std::make_unique<CQWCompoundObject>(&doc);
    AddWalls(*doc.world, 3, 200.0f);
    Lcg random;
    AddGas<CQWSimpleSphere>(*doc.world, random, 60, 3, 200.0f, 6.0f, 300.0f);
    AddGas(*doc.world, random, 60, 3, 200.0f, 5.0f, 300.0f);
    Bodies bodies;
    for (auto& child : doc.world->children) {
      if (CQWSimpleObject* body = child->AsBody(); body && body->AsSphere()) bodies.push_back(body);
    }
    doc.allPairs = allPairs ? 1 : 0;
    const std::size_t before = doc.world->children.size();
    for (int step = 0; step < 360; ++step) {
      for (const Edit& e : edits) {
        if (edited && e.step == step) e.apply(doc, bodies);
      }
      ASSERT_TRUE(doc.MainStep());
    }
    if (edited) {
      EXPECT_EQ(doc.world->children.size(), before - 1);  // the merge took place
    }
    saved[run] = SaveDocumentBytes(doc);
  }
  EXPECT_EQ(saved[0], saved[1]);
  EXPECT_NE(saved[0], saved[2]);
}

// Gravitating spheres pair inline with each other, with the soft contacts of those that
// collide and the energies they record, beside bodies that take the full calls: a star that
// stands fixed, planets, a hollow sphere, and solid spheres that the grid indexes or none.
TEST_F(PairPass, GravitatingSpheresEndInTheSameBytesWithEveryPair) {
  for (bool withGas : {true, false}) {
    SCOPED_TRACE(withGas ? "with solid spheres" : "gravitating alone");
    std::vector<std::uint8_t> saved[2];
    double energies[2][2] = {};
    for (bool allPairs : {false, true}) {
      ResetGlobalContext();
      CQwellDoc doc;
      doc.world = std::make_unique<CQWCompoundObject>(&doc);
      doc.recordGravitationalPE = 1;
      doc.recordSpringPE = 1;
      CQWCompoundObject& world = *doc.world;
      auto* star = test::AddSphere<CQWGravitySphere>(world, {.at = {0, 0, 0}, .mass = 1e13f, .radius = 8});
      star->SetFree(0);
      Lcg random;
      for (int i = 0; i < 40; ++i) {
        const float angle = 6.2831853f * float(i) / 40.0f;
        const float r = 60.0f + 40.0f * random.Next();
        const Vec3 at{r * std::cos(angle), 3.0f * random.Next(), r * std::sin(angle)};
        // Near circular orbits, some crossing others.
        const float speed = std::sqrt(6.67e-11f * 1e13f / r) * (0.8f + 0.4f * random.Next());
        const Vec3 v{-speed * std::sin(angle), 0.0f, speed * std::cos(angle)};
        if (i % 4 == 0) {
          test::AddSphere<CPlanet>(world, {.at = at, .velocity = v, .mass = 1e6f, .radius = 3})->SetGravitates(1);
        } else {
          test::AddSphere<CQWGravitySphere>(world,
                                            {.at = at, .velocity = v, .mass = 1e6f + 1e5f * float(i), .radius = 3});
        }
      }
      test::AddSphere(world, {.at = {150, 0, 0}, .radius = 5})->SetHollow(1);
      if (withGas) AddGas<CQWSimpleSphere>(world, random, 20, 3, 50.0f, 2.0f, 5.0f);
      saved[allPairs] = RunAndSave(doc, 1500, allPairs);
      energies[allPairs][0] = doc.recordedGravitationalPE;
      energies[allPairs][1] = doc.recordedSpringPE;
    }
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_NE(energies[0][0], 0.0);
    EXPECT_EQ(energies[0][0], energies[1][0]);
    EXPECT_EQ(energies[0][1], energies[1][1]);
  }
}

// The grid's partners include every touching pair and leave out most of a sparse gas.
TEST_F(PairPass, GridFindsEveryTouchingPairAndFewOthers) {
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  Lcg random;
  AddGas(*doc.world, random, 1000, 3, 400.0f, 6.0f, 50.0f);
  // A cluster of spheres on top of each other, of mixed sizes.
  for (int i = 0; i < 20; ++i) {
    test::AddSphere<CQWImpulseSphere>(*doc.world, {.at = {100.0f + float(i), 100, 100}, .radius = 1.0f + float(i)});
  }
  auto& children = doc.world->children;
  ContactGrid grid;
  ASSERT_TRUE(grid.Build(children, 0.01f));
  std::size_t found = 0;
  for (std::size_t i = 0; i < children.size(); ++i) {
    ASSERT_FALSE(grid.PairsAlways(i));
    const std::span<const std::uint32_t> near = grid.NearPartners(i);
    found += near.size();
    const auto* a = children[i]->AsBody();
    for (std::size_t k = i + 1; k < children.size(); ++k) {
      const auto* b = children[k]->AsBody();
      if ((a->position() - b->position()).Length() < a->radius() + b->radius()) {
        EXPECT_TRUE(std::binary_search(near.begin(), near.end(), std::uint32_t(k))) << i << " " << k;
      }
    }
  }
  EXPECT_LT(found, children.size() * 4);
  EXPECT_GE(found, std::size_t(190));  // the cluster's pairs
}

// Coordinates near the end of the float range, and bodies that are no numbers, give a
// grid all the same: the far ones in one cell, the broken ones paired with everything.
TEST_F(PairPass, GridCopesWithExtremeAndBrokenBodies) {
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  CQWCompoundObject& world = *doc.world;
  test::AddSphere<CQWImpulseSphere>(world, {.at = {-3e38f, 0, 0}, .radius = 1});
  test::AddSphere<CQWImpulseSphere>(world, {.at = {3e38f, 3e38f, -3e38f}, .radius = 1e38f});
  test::AddSphere<CQWImpulseSphere>(world, {.at = {0, 0, 0}, .radius = 1});
  test::AddSphere<CQWImpulseSphere>(world, {.at = {1, 0, 0}, .radius = 1});
  test::AddSphere<CQWImpulseSphere>(world, {.at = {0, 0, 0}, .velocity = {NAN, 0, 0}, .radius = 1});
  ContactGrid grid;
  ASSERT_TRUE(grid.Build(world.children, 0.01f));
  EXPECT_TRUE(grid.NearPartners(0).empty());
  EXPECT_THAT(grid.NearPartners(2), testing::ElementsAre(3u));
  // A box beyond the float range stands for no box.
  EXPECT_TRUE(grid.PairsAlways(1));
  EXPECT_TRUE(grid.PairsAlways(4));
  EXPECT_EQ(grid.NextAlways(2), 4u);
}

// A wall meets every child it cannot clear box by box: those it skips all at once lie
// wholly beyond its reach. Walls on each axis and side, inside the gas, on its faces, at
// the origin and far off, with the gas on either side of the origin.
TEST_F(PairPass, WallsSkipOnlyChildrenTheirReachClears) {
  for (float offset : {0.0f, -150.0f}) {
    CQwellDoc doc;
    doc.world = std::make_unique<CQWCompoundObject>(&doc);
    Lcg random;
    const auto anywhere = [&] { return offset + 100.0f * random.Next(); };
    for (int i = 0; i < 1000; ++i) {
      test::AddSphere<CQWImpulseSphere>(*doc.world, {.at = {anywhere(), anywhere(), anywhere()},
                                                     .velocity = {50.0f * random.Next(), 0, -20.0f},
                                                     .radius = 0.5f + 2.0f * random.Next()});
    }
    test::AddSphere<CQWGravitySphere>(*doc.world, {.at = {50, 50, 50}, .radius = 1});
    auto& children = doc.world->children;
    ContactGrid grid;
    ASSERT_TRUE(grid.Build(children, 0.01f));
    for (int axis = 0; axis < 3; ++axis) {
      for (int side : {1, 0, -1}) {
        for (float at : {0.0f, 50.0f, 47.3f, -3.0f, -153.0f, -150.0f, -47.0f, -101.7f, 103.0f, 1e6f}) {
          SCOPED_TRACE(testing::Message()
                       << "offset " << offset << " axis " << axis << " side " << side << " at " << at);
          const CQWSimplePlane::Reach reach{axis, side, at, 0.0};
          const std::vector<std::uint32_t> meeting = grid.ChildrenMeeting(reach);
          ASSERT_TRUE(std::is_sorted(meeting.begin(), meeting.end()));
          std::size_t skipped = 0;
          Box3 box;
          for (std::uint32_t i = 0; i < children.size(); ++i) {
            if (std::binary_search(meeting.begin(), meeting.end(), i)) continue;
            ++skipped;
            ASSERT_TRUE(grid.Encloses(children, i, &box) && reach.Clears(box)) << i;
          }
          // The far-reaching body is always met; a wall on a face of the gas meets few.
          EXPECT_TRUE(std::binary_search(meeting.begin(), meeting.end(), std::uint32_t(1000)));
          if ((side == 1 && at == offset - 3.0f) || (side == -1 && at == offset + 103.0f)) { EXPECT_GT(skipped, 800u); }
        }
      }
    }
  }
}

// A grid serves one pass. A compound whose own step never reaches the base class (a game's
// table, a monolith) keeps no grid from an earlier pass: bodies that have come to gravitate
// since meet each other.
TEST_F(PairPass, AGridServesOnePassOnly) {
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  auto* a = test::AddSphere(*doc.world, {.at = {0, 0, 0}, .radius = 1});
  auto* b = test::AddSphere(*doc.world, {.at = {100, 0, 0}, .radius = 1});
  test::AddSphere(*doc.world, {.at = {200, 0, 0}, .radius = 1});
  doc.SimulateStep(nullptr);
  ASSERT_EQ(a->force(), Vec3{});
  a->SetGravitates(1);
  b->SetGravitates(1);
  doc.SimulateStep(nullptr);
  EXPECT_GT(a->force().x, 0.0f);
  EXPECT_EQ(b->force().x, -a->force().x);
}

// Bodies that act at a distance pair with everything, and so does a body once it left its box.
TEST_F(PairPass, GridPairsFarReachingBodiesAlwaysAndNoticesEscapes) {
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  CQWCompoundObject& world = *doc.world;
  auto* moving = test::AddSphere<CQWImpulseSphere>(world, {.at = {0, 0, 0}, .velocity = {100, 0, 0}, .radius = 1});
  test::AddSphere<CQWImpulseSphere>(world, {.at = {500, 0, 0}, .radius = 1});
  test::AddSphere<CQWGravitySphere>(world, {.at = {1000, 0, 0}, .radius = 1});
  test::AddSphere<CQWAttractSphere>(world, {.at = {2000, 0, 0}, .radius = 1});
  test::AddSphere(world, {.at = {3000, 0, 0}, .radius = 1})->SetHollow(1);
  auto* gravitating = test::AddSphere(world, {.at = {4000, 0, 0}, .radius = 1});
  gravitating->SetGravitates(1);
  world.Add(std::make_unique<CQWSimplePlane>(0, 1));

  ContactGrid grid;
  ASSERT_TRUE(grid.Build(world.children, 0.01f));
  std::string always;
  for (std::size_t i = 0; i < world.children.size(); ++i) always += grid.PairsAlways(i) ? 'a' : '-';
  EXPECT_EQ(always, "--aaaaa");
  EXPECT_EQ(grid.NextAlways(0), 2u);
  EXPECT_EQ(grid.NextAlways(7), 7u);
  EXPECT_TRUE(grid.NearPartners(0).empty());
  EXPECT_EQ(grid.Object(0), moving);
  moving->position().x += 100.0f * 0.01f;  // a whole step's motion
  EXPECT_TRUE(grid.InBox(0));
  moving->position().x += 0.1f;
  EXPECT_FALSE(grid.InBox(0));
  grid.PairAlways(0);
  EXPECT_TRUE(grid.PairsAlways(0));
  EXPECT_EQ(grid.NextAlways(0), 0u);
  EXPECT_EQ(grid.NextAlways(1), 2u);

  // Without mutual gravitation the gravitating sphere only meets what it touches.
  doc.mutualGravitation = 0;
  ASSERT_TRUE(grid.Build(world.children, 0.01f));
  EXPECT_FALSE(grid.PairsAlways(5));
}

}  // namespace
}  // namespace qw
