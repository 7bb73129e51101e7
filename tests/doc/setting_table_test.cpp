// The one table of what each document setting may hold: a value out of range, or one the
// clock cannot run with, changes nothing and says what was wrong.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/setting_table.h"
#include "doc/timer_plan.h"
#include "platform/context.h"

namespace qw {
namespace {

class SettingTable : public ::testing::Test {
 protected:
  SettingTable() {
    ResetGlobalContext();
    BuildNewDocument(doc, 0);  // a step of 0.01 s, 5 clicks, a scaling of 10
  }
  ~SettingTable() override { ResetGlobalContext(); }

  CQwellDoc doc;
};

TEST_F(SettingTable, ASettingTakesOnlyWhatItsPageFieldTakes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float denormal = std::numeric_limits<float>::denorm_min() * 1e4f;
  struct Case {
    Setting setting;
    double value;
    // Empty: taken. Else what the refusal says.
    const char* refusal;
  };
  const Case cases[] = {
      {Setting::kTimeScaling, 20, ""},
      {Setting::kTimeScaling, 1e30, ""},  // the clock runs its fastest
      {Setting::kTimeScaling, 0, "timeScaling needs a number from 1e-30 to 1e+30."},
      {Setting::kTimeScaling, -10, "timeScaling needs"},
      {Setting::kTimeScaling, 6.55e37, "timeScaling needs"},
      {Setting::kTimeScaling, nan, "timeScaling needs"},
      // 5 steps of 0.01 s at 1e-6 s a second would take 14 hours.
      {Setting::kTimeScaling, 1e-6, "The clock cannot run with that"},
      {Setting::kTimeStep, 0.02, ""},
      {Setting::kTimeStep, 1e18, "The clock cannot run with that"},
      {Setting::kTimeStep, denormal, "timeStep needs"},
      {Setting::kSpeedFactor, 2, ""},
      {Setting::kSpeedFactor, 0, "speedFactor needs"},
      {Setting::kSpeedFactor, -1, "speedFactor needs"},
      {Setting::kClicksPerDraw, 60, ""},
      {Setting::kClicksPerDraw, 0, "clicksPerDraw needs a whole number from 1 to 10000."},
      {Setting::kClicksPerDraw, 2.5, "clicksPerDraw needs"},
      {Setting::kClicksPerDraw, 65535, "clicksPerDraw needs"},
      {Setting::kDrawInterval, 0, "drawInterval needs a number above 0 and at most 3600."},
      {Setting::kAdaptiveRatio, 1000, ""},
      {Setting::kAdaptiveRatio, 65535, "adaptiveRatio needs a whole number from 2 to 1000."},
      {Setting::kDistanceUnit, 9, ""},
      {Setting::kDistanceUnit, 10, "distanceUnitIndex needs"},
      {Setting::kTimeUnit, -1, "timeUnitIndex needs"},
      {Setting::kVectorSmoothing, 1.5, "vectorSmoothing needs a number from 0 to 1."},
      {Setting::kPlaneViewZoom, 0, "planeViewZoom needs a number above 0 and at most 1e+30."},
      {Setting::kStartTime, -1e30, ""},
      {Setting::kAutoStopTime, INFINITY, "autoStopTime needs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << SettingName(c.setting) << " " << c.value);
    CQwellDoc fresh;
    BuildNewDocument(fresh, 0);
    const std::vector<std::uint8_t> before = SaveDocumentBytes(fresh);
    std::string why;
    const bool taken = ChangeSetting(fresh, c.setting, c.value, &why);
    EXPECT_EQ(taken, c.refusal[0] == '\0');
    if (taken) {
      EXPECT_EQ(SettingValue(fresh, c.setting), SettingRange(c.setting).single ? double(float(c.value)) : c.value);
      EXPECT_TRUE(ClockCanRun(fresh));
    } else {
      EXPECT_EQ(why.rfind(c.refusal, 0), 0u) << why;
      EXPECT_EQ(SaveDocumentBytes(fresh), before);
    }
  }
}

// A float keeps the float a value becomes: 1e30 is stored as 1.0000000150e30, which the field
// must take again when the file brings it back.
TEST_F(SettingTable, WhatAFloatSettingTookItTakesAgain) {
  for (const Setting s : {Setting::kPlaneViewZoom, Setting::kTimeScaling, Setting::kForceScale}) {
    ASSERT_TRUE(ChangeSetting(doc, s, 1e30)) << SettingName(s);
    EXPECT_GT(SettingValue(doc, s), 1e30);
    EXPECT_TRUE(SettingAccepts(s, SettingValue(doc, s))) << SettingName(s);
  }
  EXPECT_TRUE(ChangeSetting(doc, Setting::kTimeStep, 1e-30));
  EXPECT_TRUE(SettingAccepts(Setting::kTimeStep, SettingValue(doc, Setting::kTimeStep)));
}

// What the clock refuses is what its plan could not honour: a tick asking more than an hour.
TEST_F(SettingTable, TheLongestTickTheClockRunsWithIsAnHour) {
  doc.drawInClicks = 1;
  doc.clicksPerDraw = 1;
  doc.timeScaling = 1.0f;
  doc.timeStep = 3600.0f;
  EXPECT_TRUE(ClockCanRun(doc));
  TimerSettings plan;
  plan.timeStep = doc.timeStep;
  plan.clicksPerDraw = 1;
  plan.timeScaling = 1.0f;
  plan.drawInClicks = true;
  EXPECT_EQ(PlanTimer(plan).intervalMs, 3600000u);
  doc.timeStep = 3601.0f;
  std::string why;
  EXPECT_FALSE(ClockCanRun(doc, &why));
  EXPECT_EQ(why, "The clock cannot run with that: the steps of one tick would take more than an hour.");
}

}  // namespace
}  // namespace qw
