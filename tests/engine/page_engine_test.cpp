// The simulation of a web page: records from the page's controls reach its worlds through the
// link's dispatcher and come back as the messages the page shows; views paint into pixels; the
// mouse selects and throws as in the desktop's plane views.

#include "engine/page_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "compound/compound_object.h"
#include "compound/selection_set.h"
#include "core/simple_object.h"
#include "core/simple_sphere.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "engine/engine_api.h"
#include "link/control_record.h"
#include "platform/context.h"
#include "support/sphere_builder.h"
#include "view/plane_view_painter.h"

namespace qw {
namespace {

class PageEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGlobalContext(); }
  void TearDown() override { ResetGlobalContext(); }

  bool Send(const ControlRecord& r) {
    const RecordBytes bytes = PackRecord(r);
    return engine.Record(bytes).refusal == nullptr;
  }

  PageEngine engine;
};

// balls1: seventeen balls over three fixed ones; gas piston 1: the gas lesson's world, whose
// trace 1 is the gas's temperature.
constexpr int kBalls = 0;
constexpr int kGasPiston = 19;

TEST_F(PageEngineTest, ALessonsRecordsReachTheWorldAndAnswerAsTheProgramDoes) {
  std::string error;
  const int world = engine.NewWorld(kGasPiston, "", &error);
  ASSERT_NE(world, 0) << error;
  // A title that names no world of the page is answered as the program answers it.
  ControlRecord view;
  view.controlWindow = 7;
  view.messageType = 512;
  view.FileTitle = "spring.qw";
  view.parameterId = 3;
  EXPECT_FALSE(Send(view));
  EXPECT_EQ(engine.TakeMessages(),
            "[[\"notice\",7,0,65535],[\"message\",7,{\"control\":7,\"type\":\"error\",\"message\":512,"
            "\"error\":\"no-document\",\"reason\":\"no open document has that name\","
            "\"text\":\"no document named \\\"spring.qw\\\" is open\"}]]");
  view.FileTitle = "gas.qw";
  const int own = engine.OpenView(world, 0);
  ASSERT_NE(own, 0);

  engine.Discover(7);
  engine.WindowSize(7, {200, 150});
  EXPECT_TRUE(Send(view));
  const std::string shown = engine.TakeMessages();
  EXPECT_NE(shown.find("[\"notice\",7,0,1]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("{\"control\":7,\"type\":\"cleared\"}"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[\"show\",7,"), std::string::npos) << shown;
  // The hosted camera view paints at the size the control told.
  const int surface = std::stoi(shown.substr(shown.find("[\"show\",7,") + 10));
  ASSERT_TRUE(engine.Surface(surface)->Paint());
  EXPECT_EQ(engine.Surface(surface)->Image().GetSize(), (Size{200, 150}));
  EXPECT_FALSE(engine.Surface(surface)->Paint()) << "nothing changed since";

  // A display of the temperature (type 771 of trace 1) follows the refresh.
  ControlRecord display;
  display.controlWindow = 8;
  display.messageType = 771;
  display.FileTitle = "gas";
  display.parameterId = -101;
  EXPECT_TRUE(Send(display));
  engine.TakeMessages();
  engine.World(world)->Doc().RefreshDataBars(true);
  EXPECT_NE(engine.TakeMessages().find("[\"text\",8,"), std::string::npos);

  // A bad record is refused whole and changes nothing.
  RecordBytes bad = PackRecord(display);
  // The value, a float at byte 48, is no number.
  bad[50] = 0xC0;
  bad[51] = 0x7F;
  EXPECT_NE(engine.Record(bad).refusal, nullptr);
  EXPECT_EQ(engine.TakeMessages(), "[]");

  // A window that goes takes its picture with it.
  engine.WindowGone(7);
  EXPECT_EQ(engine.Surface(surface), nullptr);
}

TEST_F(PageEngineTest, TheMouseSelectsAtRestAndThrowsWhileTheWorldRuns) {
  std::string error;
  const int world = engine.NewWorld(kBalls, "", &error);
  const int surface = engine.OpenView(world, 0);
  PageSurface& view = *engine.Surface(surface);
  ASSERT_TRUE(view.Resize({400, 300}));
  view.Paint();
  CQwellDoc& doc = engine.World(world)->Doc();
  // The first free ball, where the front view shows it.
  CQWSimpleObject* ball = nullptr;
  for (const auto& child : doc.world->children) {
    if (auto* body = child->AsBody(); body && body->free()) {
      ball = body;
      break;
    }
  }
  ASSERT_NE(ball, nullptr);
  CQwellView model;
  model.InitFromDocument(doc);
  const Xform2 m = PlaneViewPainter::PixelMapping(doc, model, 400, 300);
  float u = ball->position().x, v = ball->position().y;
  m.Apply(u, v);
  const int x = int(u), y = int(v);

  doc.Pause();
  engine.Mouse(surface, 0, x, y, 0, 1, 0);
  engine.Mouse(surface, 2, x, y, 0, 0, 0);
  EXPECT_TRUE(ball->IsSelected());

  doc.Play();
  const Vec3 before = ball->velocity();
  engine.Mouse(surface, 0, x, y, 0, 1, 0);
  for (int i = 1; i <= 5; ++i) {
    engine.Mouse(surface, 1, x + 8 * i, y, 0, 1, 0);
    doc.MainStep();
  }
  engine.Mouse(surface, 2, x + 40, y, 0, 0, 0);
  EXPECT_GT(ball->velocity().x, before.x) << "thrown to the right";
}

TEST_F(PageEngineTest, ATickRunsThePlannedStepsOfItsWorld) {
  std::string error;
  const int world = engine.NewWorld(kBalls, "", &error);
  engine.OpenView(world, 0);
  PageWorld& w = *engine.World(world);
  EXPECT_GT(w.TickIntervalMs(), 0u);
  const double before = w.Doc().simTime;
  w.Tick();
  EXPECT_GT(w.Doc().simTime, before);
  EXPECT_EQ(engine.NewWorld(99, "", &error), 0);
  EXPECT_EQ(error, "There is no built-in world 99.");
}

// A body sent past the largest float, 7.5e37 a step: the page's steps stop at the fifth, as
// the desktop's runner's do, and its ticks stop the clock; both say what the desktop says
// until the world is rewound.
TEST_F(PageEngineTest, AWorldThatBecomesUnstableStopsAndSaysSo) {
  const std::string path = testing::TempDir() + "unstable.qw";
  {
    CQwellDoc doc;
    BuildNewDocument(doc, -1);
    doc.timeStep = 0.25f;
    test::AddSphere(*doc.world, {.velocity = {3e38f, 0, 0}});
    std::string error;
    ASSERT_TRUE(SaveDocumentFile(doc, path, &error)) << error;
  }
  const std::string said =
      "The simulation became numerically unstable at t = 1.250000 seconds; rewind or reduce the time step.";
  const int stepped = qw_open_file(path.c_str(), "unstable.qw");
  ASSERT_NE(stepped, 0) << qw_error();
  EXPECT_STREQ(qw_unstable(stepped), "");
  EXPECT_EQ(qw_steps(stepped, 10), 5);
  EXPECT_STREQ(qw_unstable(stepped), said.c_str());
  EXPECT_EQ(qw_playing(stepped), 0);
  qw_rewind(stepped);
  EXPECT_STREQ(qw_unstable(stepped), "");

  const int ticked = qw_open_file(path.c_str(), "unstable.qw");
  ASSERT_NE(qw_open_view(ticked, 0), 0);
  for (int tick = 0; tick < 20 && qw_playing(ticked); ++tick) qw_tick(ticked);
  EXPECT_EQ(qw_playing(ticked), 0);
  EXPECT_NE(std::string(qw_unstable(ticked)).find("numerically unstable"), std::string::npos);
  qw_close_world(stepped);
  qw_close_world(ticked);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace qw
