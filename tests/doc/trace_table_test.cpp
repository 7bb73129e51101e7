#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/constant_accn.h"
#include "core/gravity_sphere.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/trace_table.h"
#include "support/sphere_builder.h"
#include "support/test_world.h"

namespace qw {
namespace {

// The rows of a table after its header, each as its numbers; an empty field reads as NaN.
std::vector<std::vector<double>> ReadRows(const std::string& table) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(table);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    std::vector<double> row;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) {
      row.push_back(field.empty() ? std::nan("") : std::strtod(field.c_str(), nullptr));
    }
    if (line.back() == ',') row.push_back(std::nan(""));
    rows.push_back(row);
  }
  return rows;
}

TEST(TraceTable, FieldsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"speed", "speed"}, {"x, y", "\"x, y\""}, {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field);
}

class TraceTableTest : public test::WorldTest {
 protected:
  CParamTrace& AddTrace(const char* name, int kind, CQWObject* object, int component) {
    doc->traces.push_back(std::make_unique<CParamTrace>(name));
    CParamTrace& t = *doc->traces.back();
    t.kind = kind;
    t.SetObject(object);
    t.component = component;
    return t;
  }
  // The end of a tick: the traces sample.
  void Refresh() {
    doc->inTick = 1;
    doc->RefreshDataBars(false);
    doc->inTick = 0;
  }
  // Runs the document step by step as a tick of one step each, one row per tick.
  std::string Run(int steps) {
    std::string table = TraceTableHeader(*doc);
    for (int i = 0; i < steps; ++i) {
      EXPECT_TRUE(doc->MainStep());
      Refresh();
      table += TraceTableRow(*doc);
    }
    return table;
  }
};

TEST_F(TraceTableTest, HeaderNamesAndValuesThatAreNotFinite) {
  test::CTestBody* body = world->AddBody({1.5f, 0, 0}, 1);
  AddTrace("x, in m", CParamTrace::kDisplacement, body, CParamTrace::kX);
  CParamTrace& change = AddTrace("dx", CParamTrace::kDisplacement, body, CParamTrace::kX);
  EXPECT_EQ(TraceTableHeader(*doc), "time,\"x, in m\",dx\r\n");
  change.difference = 1;
  body->position().x = std::numeric_limits<float>::infinity();
  doc->simTime = 0.25;
  Refresh();
  EXPECT_EQ(TraceTableRow(*doc), "0.25,,\r\n");  // inf − inf is no number either
  body->position().x = 1e-7f;
  doc->simTime = 0.5;
  Refresh();
  EXPECT_EQ(TraceTableRow(*doc), "0.5,1e-07,\r\n");
  // Nothing was recorded at this time.
  doc->simTime = 0.75;
  EXPECT_EQ(TraceTableRow(*doc), "0.75,,\r\n");
}

// A row reads what the traces recorded: writing it measures nothing, so a difference keeps its
// baseline and a temperature trace's heater does not run again.
TEST_F(TraceTableTest, RowsReadTheSamplesWithoutMeasuringAgain) {
  auto* gas = world->Add(std::make_unique<CQWCompoundObject>());
  auto* molecule = test::AddSphere(*gas, {.velocity = {1, 0, 0}, .mass = 2});
  doc->energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  doc->energyDisplays[0]->object = gas;
  doc->energyDisplays[0]->temperatureTarget = 4;
  AddTrace("T", CParamTrace::kTemperature, nullptr, CParamTrace::kX);
  CParamTrace& change = AddTrace("dx", CParamTrace::kDisplacement, molecule, CParamTrace::kX);
  change.difference = 1;
  doc->simTime = 0.5;
  Refresh();  // heats the gas to its target once
  EXPECT_FLOAT_EQ(molecule->velocity().x, 2);
  molecule->velocity().x = 1;  // cold again
  molecule->position().x = 3;
  EXPECT_EQ(TraceTableRow(*doc), "0.5,4,0\r\n");
  EXPECT_EQ(TraceTableRow(*doc), "0.5,4,0\r\n");
  EXPECT_EQ(molecule->velocity().x, 1);
  EXPECT_EQ(change.previousRaw, 0);
}

// Physics against physics: in a uniform field a body falls with v = g·t.
TEST_F(TraceTableTest, FreeFallSpeedGrowsAsGTimesT) {
  world->Add(std::make_unique<CConstantAccn>(0, -10, 0));
  CQWObject* ball = test::AddSphere(*world, {.at = {0, 5000, 0}});
  AddTrace("speed", CParamTrace::kVelocity, ball, CParamTrace::kMagnitude);
  const auto rows = ReadRows(Run(300));
  ASSERT_EQ(rows.size(), 300u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u);
    EXPECT_NEAR(row[1], 10 * row[0], 1e-5 * 10 * row[0]) << "at t = " << row[0];
  }
}

// Physics against physics: two bodies on circular orbits about their centre of mass keep
// their kinetic plus mutual potential energy over a whole orbit.
TEST_F(TraceTableTest, OrbitKeepsItsEnergy) {
  doc->recordGravitationalPE = 1;
  const float bigMass = 1e15f;
  const float smallMass = 1e13f;
  const double r = 100;
  const double speed = std::sqrt(CQWSimpleObject::kGravitationalConstant * (bigMass + smallMass) / r);
  const double share = smallMass / (bigMass + smallMass);
  test::AddSphere<CQWGravitySphere>(
      *world,
      {.at = {float(-share * r), 0, 0}, .velocity = {0, float(-share * speed), 0}, .mass = bigMass, .radius = 1});
  test::AddSphere<CQWGravitySphere>(*world, {.at = {float((1 - share) * r), 0, 0},
                                             .velocity = {0, float((1 - share) * speed), 0},
                                             .mass = smallMass,
                                             .radius = 1});
  AddTrace("KE+PE", CParamTrace::kKineticPlusPotential, nullptr, CParamTrace::kX);
  const double period = 2 * M_PI * r / speed;
  const auto rows = ReadRows(Run(int(period / doc->timeStep) + 1));
  const double start = rows.front()[1];
  EXPECT_LT(start, 0);  // bound
  double worst = 0;
  for (const auto& row : rows) worst = std::max(worst, std::fabs(row[1] - start) / std::fabs(start));
  EXPECT_LT(worst, 1e-3);
  EXPECT_GE(rows.back()[0], period);
}

}  // namespace
}  // namespace qw
