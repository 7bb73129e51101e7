#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/constant_accn.h"
#include "core/gravity_sphere.h"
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
      {"speed", "speed"},           {"x, y", "\"x, y\""},           {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""}, {"", ""},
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
  // Runs the document step by step as a tick of one step each, one row per tick.
  std::string Run(int steps) {
    std::string table = TraceTableHeader(*doc);
    for (int i = 0; i < steps; ++i) {
      EXPECT_TRUE(doc->MainStep());
      doc->inTick = 1;
      doc->RefreshDataBars(false);
      doc->inTick = 0;
      table += TraceTableRow(*doc);
    }
    return table;
  }
};

TEST_F(TraceTableTest, HeaderNamesAndValuesThatAreNotFinite) {
  test::CTestBody* body = world->AddBody({1.5f, 0, 0}, 1);
  AddTrace("x, in m", CParamTrace::kDisplacement, body, CParamTrace::kX);
  CParamTrace& ratio = AddTrace("1/x", CParamTrace::kDisplacement, body, CParamTrace::kX);
  EXPECT_EQ(TraceTableHeader(*doc), "time,\"x, in m\",1/x\r\n");
  ratio.difference = 1;
  body->position.x = std::numeric_limits<float>::infinity();
  doc->simTime = 0.25;
  EXPECT_EQ(TraceTableRow(*doc), "0.25,,\r\n");
  body->position.x = 1e-7f;
  doc->simTime = 0.5;
  EXPECT_EQ(TraceTableRow(*doc), "0.5,1e-07,\r\n");  // inf − inf is no number either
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
  test::AddSphere<CQWGravitySphere>(*world, {.at = {float(-share * r), 0, 0},
                                             .velocity = {0, float(-share * speed), 0},
                                             .mass = bigMass,
                                             .radius = 1});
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
