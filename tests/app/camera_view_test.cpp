#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qwell_app.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "app/simulation_view.h"
#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/camera.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "support/manual_tick_timer.h"

namespace qw {
namespace {

class CameraViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    app = std::make_unique<QwellApp>(documents);
    app->frameCreated = [this](MainFrame& frame) { documents.AttachFrame(frame); };
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
    view = static_cast<SimulationView*>(app->Frame().ActiveView());
    ASSERT_TRUE(view);
    view->resize(400, 300);
    QApplication::processEvents();
  }
  void TearDown() override {
    app.reset();
    ResetGlobalContext();
  }
  CQwellDoc& Doc() { return static_cast<SimulationDocument*>(app->Frame().ActiveDocument())->Doc(); }
  // The user picks an entry of the view-mode list.
  void Choose(int index) {
    QComboBox* list = app->Frame().ViewModeList();
    list->setCurrentIndex(index);
    emit list->activated(index);
    QApplication::processEvents();
  }
  QImage Picture() {
    view->Repaint();
    return view->Picture();
  }

  FakeClock clock;
  test::ManualTickTimer timer;
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<QwellApp> app;
  SimulationView* view = nullptr;
};

// The list holds the plane views, then the document's cameras; choosing switches the view.
TEST_F(CameraViewTest, TheViewModeListSwitchesBetweenPlaneAndCameraViews) {
  app->Frame().RefreshCommands();
  QComboBox* list = app->Frame().ViewModeList();
  QStringList entries;
  for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
  EXPECT_EQ(entries, (QStringList{"Front view", "Side view", "Top view", "CameraA", "CameraB", "CameraC", "CameraD"}));

  const QImage front = Picture();
  Choose(3);
  EXPECT_EQ(view->ViewIndex(), 3);
  EXPECT_FALSE(view->Model().IsPlaneView());
  const QImage camera = Picture();
  EXPECT_NE(camera, front);
  Choose(0);
  EXPECT_EQ(view->ViewIndex(), 0);
  EXPECT_EQ(Picture(), front);
}

// "Look at" and "Look from" attach the view's camera to the selection and let go again; plane
// views have no camera to attach.
TEST_F(CameraViewTest, LookAtAndLookFromFollowTheSelection) {
  CommandRegistry& commands = app->Frame().Commands();
  EXPECT_FALSE(commands.State(cmd::kLookAt).enabled);
  Choose(4);
  EXPECT_FALSE(commands.State(cmd::kLookAt).enabled);  // nothing selected

  CQWObject* ball = Doc().world->children.back().get();
  ball->SetSelected(true);
  ASSERT_TRUE(commands.State(cmd::kLookAt).enabled);
  ASSERT_TRUE(commands.Execute(cmd::kLookAt));
  CCamera& camera = *Doc().cameras[1];
  EXPECT_EQ(camera.lookAtObject, ball);
  const QImage lookingAtTheBall = Picture();
  view->OnUpdate(Hint::Everything, nullptr);
  EXPECT_EQ(Picture(), lookingAtTheBall);  // the old picture was erased
  EXPECT_TRUE(commands.State(cmd::kLookAt).checked);
  ASSERT_TRUE(commands.Execute(cmd::kLookFrom));
  EXPECT_EQ(camera.lookFromObject, ball);
  EXPECT_TRUE(commands.State(cmd::kLookFrom).checked);

  ball->SetSelected(false);
  ASSERT_TRUE(commands.Execute(cmd::kLookAt));
  EXPECT_EQ(camera.lookAtObject, nullptr);
  EXPECT_EQ(camera.lookAtMode, LookAlongDirection);
  ASSERT_TRUE(commands.Execute(cmd::kLookFrom));
  EXPECT_EQ(camera.lookFromMode, LookFromPoint);
  EXPECT_FALSE(commands.State(cmd::kLookFrom).enabled);

  Choose(0);
  ball->SetSelected(true);
  EXPECT_FALSE(commands.State(cmd::kLookFrom).enabled);
  EXPECT_FALSE(commands.State(cmd::kEditCamera).enabled);
}

// With several objects selected the camera follows the selection as a whole: its centre of
// mass. A file names no object for that: the camera reopens where it last looked from.
TEST_F(CameraViewTest, LookAtAndLookFromSeveralObjectsFollowTheirCentreOfMass) {
  CommandRegistry& commands = app->Frame().Commands();
  Choose(4);
  CQwellDoc& doc = Doc();
  auto* a = doc.world->children.back()->AsBody();
  auto* b = doc.world->children[doc.world->children.size() - 2]->AsBody();
  a->SetSelected(true);
  b->SetSelected(true);
  ASSERT_TRUE(commands.Execute(cmd::kLookAt));
  ASSERT_TRUE(commands.Execute(cmd::kLookFrom));
  CCamera& camera = *doc.cameras[1];
  EXPECT_EQ(camera.lookAtObject, doc.selection.get());
  EXPECT_EQ(camera.lookFromObject, doc.selection.get());
  EXPECT_TRUE(commands.State(cmd::kLookAt).checked);
  const Vec3 centre = (a->position() * a->mass() + b->position() * b->mass()) / (a->mass() + b->mass());
  const Vec3 eye = camera.GetLookFrom(nullptr);
  EXPECT_NEAR((eye - centre).Length(), 0.0f, 1e-3f * centre.Length());

  auto reread = std::make_unique<CQwellDoc>();
  std::string error;
  ASSERT_TRUE(LoadDocumentBytes(*reread, SaveDocumentBytes(doc), &error)) << error;
  const CCamera& saved = *reread->cameras[1];
  EXPECT_EQ(saved.lookAtObject, nullptr);
  EXPECT_EQ(saved.lookFromObject, nullptr);
  EXPECT_EQ(saved.lookFrom, eye);
}

int DarkPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += qGray(image.pixel(x, y)) < 128;
  return n;
}

// With "Leave tracks" ticks and single-object updates paint over the old picture, so a moved
// ball leaves its old image behind; anything else starts from the background.
TEST_F(CameraViewTest, LeaveTracksKeepsTheOldPictureUntilTheViewIsRedrawn) {
  const int before = DarkPixels(Picture());
  CommandRegistry& commands = app->Frame().Commands();
  ASSERT_TRUE(commands.Execute(cmd::kShowTracks));
  EXPECT_TRUE(commands.State(cmd::kShowTracks).checked);
  EXPECT_EQ(DarkPixels(Picture()), before);

  // The lowest ball of the stack, moved across into the empty space on the right.
  CQWObject* ball = Doc().world->children[5].get();
  ASSERT_TRUE(ball->free());
  ball->SetPosition(ball->Position() + Vec3{250, 0, 0});
  int trails = 0;
  for (const int hint : {Hint::Direct, Hint::EraseObject, Hint::ObjectRange}) {
    view->OnUpdate(hint, nullptr);
    trails = DarkPixels(Picture());
    EXPECT_GT(trails, before) << hint;
  }
  view->OnUpdate(Hint::Everything, nullptr);
  EXPECT_LT(DarkPixels(Picture()), trails);
}

}  // namespace
}  // namespace qw
