// The walls of a gas box as their document sees them: the pressure of a gas compound, the heat
// bath of an energy display, and the volume between the walls it knows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "compound/compound_object.h"
#include "core/plane_axis.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "doc/kepe_display.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"

namespace qw {
namespace {

using test::CTestBody;

class WallsInADocument : public test::WorldTest {
 protected:
  CQWSimplePlane* AddPlane(int axis, int side, float at) {
    auto p = std::make_unique<CQWSimplePlane>(axis, side);
    SetComponentAt(p->position(), axis, at);
    return world->Add(std::move(p));
  }
  // A box of fixed walls from the origin to (10, h, 10), registered with the document.
  void AddWallBox(float h = 50) {
    const float high[3] = {10, h, 10};
    for (int axis = 0; axis < 3; ++axis) {
      CQWSimplePlane* low = AddPlane(axis, 1, 0);
      CQWSimplePlane* top = AddPlane(axis, -1, high[axis]);
      low->SetFree(0);
      top->SetFree(0);
      doc->gasWalls[std::size_t(2 * axis)] = low;
      doc->gasWalls[std::size_t(2 * axis + 1)] = top;
    }
  }
};

TEST_F(WallsInADocument, GasPressureAndDragOnAPiston) {
  AddWallBox();
  CQWSimplePlane* piston = AddPlane(1, -1, 40);
  CTestBody single;
  piston->gasObject = &single;
  piston->useGasPressure = 1;
  piston->mass() = 1;
  piston->UpdateVelocity(0.01f);
  EXPECT_EQ(piston->lastForce(), Vec3{});  // one body is no gas: no pressure

  // Outside any world the gas fills a unit volume: Σ m·|v|² = 3 spread along one axis.
  CQWCompoundObject gas;
  test::AddSphere(gas, {.at = {0, 0, 0}, .velocity = {0, 1, 0}, .mass = 3});
  test::AddSphere(gas, {.at = {1, 0, 0}});
  piston->gasObject = &gas;
  piston->dragCoefficient = 0.5f;
  piston->velocity() = {0, 2, 0};
  piston->UpdateVelocity(0.01f);
  // The gas pushes up with pressure times area; the drag is mass · coefficient · velocity.
  EXPECT_EQ(piston->dragForce, (Vec3{0, -100, 0}));
  EXPECT_EQ(piston->lastForce(), (Vec3{0, 300 - 100, 0}));

  piston->OnObjectDeleted(&gas);
  EXPECT_EQ(piston->gasObject, nullptr);
}

TEST_F(WallsInADocument, HeatBathElasticity) {
  // Energy display 1 watches a gas of two spheres of mass 2: the mean kinetic energy is v².
  auto* gas = world->Add(std::make_unique<CQWCompoundObject>());
  CQWSimpleSphere* a = test::AddSphere(*gas, {.at = {0, 100, 0}, .mass = 2});
  CQWSimpleSphere* b = test::AddSphere(*gas, {.at = {100, 100, 0}, .mass = 2});
  struct Case {
    const char* what;
    float target, speed;
    float elasticity;
  };
  const Case cases[] = {
      {"colder gas gains energy", 10, std::sqrt(5.0f), 5},
      {"hotter gas loses it, limited", 10, std::sqrt(20.0f), 0.2f},
      {"at the target", 16, 4, 1},
      {"slightly cold", 10, 3, 1.8f},
      {"no target and a moving gas", 0, 1, 0.2f},
      {"no target and a still gas", 0, 0, 1},
  };
  CQWSimplePlane* wall = AddPlane(0, 1, 0);
  wall->elasticity = 0.7f;
  EXPECT_FLOAT_EQ(wall->GetElasticity(), 0.7f);
  wall->thermostat = 1;
  wall->thermostatIndex = 1;
  EXPECT_FLOAT_EQ(wall->GetElasticity(), 1.0f);  // no such display
  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  CKEPEDisplay& bath = *doc->energyDisplays[1];
  bath.object = gas;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    a->velocity() = {c.speed, 0, 0};
    b->velocity() = {0, 0, -c.speed};
    bath.temperatureTarget = c.target;
    bath.nextRefresh = 0;  // the reading is due
    EXPECT_NEAR(wall->GetElasticity(), c.elasticity, 1e-5f);
  }
  // The walls ask for a fresh reading every 5 steps; between readings the last one holds.
  EXPECT_EQ(doc->gasSampleSteps, 5);
  EXPECT_DOUBLE_EQ(bath.nextRefresh, 5 * double(doc->timeStep));
  a->velocity() = {10, 0, 0};
  EXPECT_FLOAT_EQ(wall->GetElasticity(), 1);
  bath.heaterOn = 0;
  bath.nextRefresh = 0;
  EXPECT_FLOAT_EQ(wall->GetElasticity(), 1);  // an inactive bath leaves the walls as they are
  wall->elasticity = 0.3f;
  EXPECT_FLOAT_EQ(wall->GetElasticity(), 1);

  // A proxy plane decides whether the heat bath is on; the index stays the wall's own.
  CQWSimplePlane proxy(0, 1);
  proxy.elasticity = 0.4f;
  wall->SetProxy(&proxy);
  EXPECT_FLOAT_EQ(wall->GetElasticity(), 0.4f);
  proxy.thermostat = 1;
  EXPECT_FLOAT_EQ(wall->GetElasticity(), 1.0f);
}

TEST_F(WallsInADocument, WallBoxVolumeAreaAndCentre) {
  EXPECT_FLOAT_EQ(doc->ContainerVolume(), 1);  // no walls
  AddWallBox(20);
  EXPECT_FLOAT_EQ(doc->ContainerVolume(), 10 * 20 * 10);
  CQWSimplePlane* piston = AddPlane(1, -1, 15);
  piston->position() = {3, 15, 4};
  EXPECT_EQ(piston->Position(), (Vec3{3, 15, 4}));
  piston->wallMode = 1;
  EXPECT_EQ(piston->Position(), (Vec3{5, 15, 5}));  // the middle of the box
  CQWSimplePlane* side = AddPlane(0, 1, 2);
  EXPECT_EQ(side->WallArea(), 200);

  // A wall that dies is forgotten; its pair no longer counts.
  world->RemoveChild(doc->gasWalls[1]);
  EXPECT_EQ(doc->gasWalls[1], nullptr);
  EXPECT_FLOAT_EQ(doc->ContainerVolume(), 20 * 10);
  EXPECT_EQ(side->WallArea(), 200);
  EXPECT_EQ(piston->WallArea(), 10);
  EXPECT_EQ(piston->Position(), (Vec3{3, 15, 5}));
  // Walls squeezed together give the smallest volume, never 0.
  doc->gasWalls[3]->SetPosition({0, 0, 0});
  EXPECT_FLOAT_EQ(doc->ContainerVolume(), 1e-9f);
}

}  // namespace
}  // namespace qw
