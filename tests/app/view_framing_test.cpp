#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QToolBar>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qwell_app.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "app/simulation_view.h"
#include "doc/camera.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/settings_store.h"
#include "support/manual_tick_timer.h"
#include "support/picture_discs.h"

namespace qw {
namespace {

class ViewFramingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    app = std::make_unique<QwellApp>(documents);
    app->frameCreated = [this](MainFrame& frame) { documents.AttachFrame(frame); };
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
  }
  void TearDown() override {
    app.reset();
    ResetGlobalContext();
  }
  SimulationView& View() { return *static_cast<SimulationView*>(app->Frame().ActiveView()); }
  CQwellDoc& Doc() { return static_cast<SimulationDocument*>(app->Frame().ActiveDocument())->Doc(); }
  // The view at a new size, painted as it is shown.
  void Show(QSize size) {
    View().resize(size);
    QApplication::processEvents();
    View().CurrentPicture();
  }
  test::PictureDiscs Discs() { return test::DiscsOf(Doc(), View().Model(), {View().width(), View().height()}); }
  CommandRegistry& Commands() { return app->Frame().Commands(); }

  FakeClock clock;
  test::ManualTickTimer timer;
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<QwellApp> app;
};

// Whatever the user did to a view, Fit World shows the whole world in it again: moved far off
// and zoomed in, every world comes back framed.
TEST_F(ViewFramingTest, FitWorldFramesEveryBuiltInWorld) {
  const QSize size(480, 360);
  for (int world = 0; world < kWorldCount; ++world) {
    SCOPED_TRACE(WorldAt(world)->name);
    GlobalContext().newWorldIndex = world;
    ASSERT_TRUE(app->NewDocument());
    Show(size);
    CQwellDoc& doc = Doc();
    if (CCamera* camera = View().Model().Camera()) {
      camera->zoom *= 50.0f;
    } else {
      Xform2& base = doc.planeTransforms[std::size_t(View().Model().axis)];
      base.tx += 1e6f * base.a;
      doc.planeViewZoom *= 50.0f;
    }
    ASSERT_TRUE(Commands().State(cmd::kFitWorld).enabled);
    ASSERT_TRUE(Commands().Execute(cmd::kFitWorld));
    EXPECT_TRUE(Discs().Framed({size.width(), size.height()}));
  }
}

// A new document's view keeps its world framed as the window is resized, until the user zooms
// or pans; from then on the view stays as the user left it.
TEST_F(ViewFramingTest, ANewViewFollowsItsSizeUntilTheUserZooms) {
  Show({400, 300});
  const Xform2 small = Doc().planeTransforms[2];
  Show({800, 300});
  const Xform2 wide = Doc().planeTransforms[2];
  EXPECT_NE(wide, small);
  EXPECT_TRUE(Discs().Framed({800, 300}));
  Doc().planeViewZoom *= 2.0f;  // as the wheel zooms
  Show({600, 400});
  EXPECT_EQ(Doc().planeTransforms[2], wide);
}

// A file opens as it was saved, at whatever size its window has.
TEST_F(ViewFramingTest, AFileOpensAsItWasSaved) {
  Show({400, 300});
  const Xform2 framed = Doc().planeTransforms[2];
  // The same file written by another program: the document stays without it.
  QTemporaryDir dir;
  QFile file(dir.filePath("framed.qw"));
  const std::vector<std::uint8_t> bytes = SaveDocumentBytes(Doc());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  file.close();
  ASSERT_TRUE(app->OpenDocument(file.fileName()));
  Show({900, 500});
  EXPECT_EQ(Doc().planeTransforms[2], framed);
}

// Projector mode is the program's: it is kept in the settings, every window (a new one too) and
// data bar draws in it, and the tool bars take larger pictures; leaving it brings back the
// document's background.
TEST_F(ViewFramingTest, ProjectorModeIsASettingOfTheProgram) {
  Show({400, 300});
  const COLORREF own = View().Model().backgroundColour;
  ASSERT_TRUE(Commands().Execute(cmd::kProjectorMode));
  EXPECT_TRUE(Commands().State(cmd::kProjectorMode).checked);
  EXPECT_EQ(GlobalContext().settings->GetInt("Settings", "ProjectorMode", 0), 1);
  EXPECT_TRUE(View().Model().style.projector);
  EXPECT_EQ(app->Frame().ToolBar(cmd::kStandardBar)->iconSize(), QSize(32, 32));
  ASSERT_TRUE(Commands().Execute(cmd::kProjectorBlack));
  EXPECT_EQ(View().Model().backgroundColour, 0x000000u);
  EXPECT_EQ(GlobalContext().settings->GetString("Settings", "ProjectorBackground", ""), "black");
  ASSERT_TRUE(Commands().Execute(cmd::kNewWindow));
  EXPECT_TRUE(View().Model().style.projector);
  EXPECT_TRUE(View().Model().style.dark);
  ASSERT_TRUE(Commands().Execute(cmd::kProjectorMode));
  EXPECT_FALSE(View().Model().style.projector);
  EXPECT_EQ(View().Model().backgroundColour, own);
  EXPECT_EQ(app->Frame().ToolBar(cmd::kStandardBar)->iconSize(), QSize(20, 20));
  // Smooth lines on their own, outside projector mode.
  ASSERT_TRUE(Commands().Execute(cmd::kSmoothLines));
  EXPECT_TRUE(View().Model().style.antialias);
  EXPECT_EQ(GlobalContext().settings->GetInt("Settings", "SmoothLines", 0), 1);
}

int BluePixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
  }
  return n;
}

// "Leave tracks" leaves the paths of the falling balls, but their velocity arrows only where
// the balls are now; with "Tracks of arrows too" the arrows leave theirs as well.
TEST_F(ViewFramingTest, LeaveTracksLeavesThePathsAndTheArrowsOnlyWhenAsked) {
  Show({400, 300});
  ASSERT_TRUE(Doc().showVelocity);
  const auto run = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      clock.Advance(50);
      documents.Clock().OnTimer();
      View().CurrentPicture();
    }
    return View().CurrentPicture().copy();
  };
  ASSERT_TRUE(Commands().Execute(cmd::kShowTracks));
  const QImage paths = run(30);
  ASSERT_TRUE(Commands().Execute(cmd::kShowTracks));  // a fresh picture of the same moment
  const QImage now = run(0);
  // The tracks: much more of the picture is drawn on than in a picture of the moment.
  int drawnPaths = 0, drawnNow = 0;
  for (int y = 0; y < 300; ++y) {
    for (int x = 0; x < 400; ++x) {
      drawnPaths += qGray(paths.pixel(x, y)) < 128;
      drawnNow += qGray(now.pixel(x, y)) < 128;
    }
  }
  EXPECT_GT(drawnPaths, drawnNow * 3 / 2);
  // The arrows of the moment alone.
  EXPECT_NEAR(BluePixels(paths), BluePixels(now), BluePixels(now) / 10 + 5);

  // The same fall again.
  ASSERT_TRUE(Commands().Execute(cmd::kRewind));
  ASSERT_TRUE(Commands().Execute(cmd::kShowTracks));
  ASSERT_TRUE(Commands().Execute(cmd::kArrowTracks));
  EXPECT_TRUE(Commands().State(cmd::kArrowTracks).checked);
  const QImage arrows = run(30);
  EXPECT_GT(BluePixels(arrows), 2 * BluePixels(now));
}

}  // namespace
}  // namespace qw
