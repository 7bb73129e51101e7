#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTcpSocket>
#include <QToolBar>
#include <utility>

#include "app/command_ids.h"
#include "app/qt_notifier.h"
#include "app/remote_surface.h"
#include "app/simulation_view.h"
#include "compound/compound_object.h"
#include "link/data_handles.h"
#include "link/qt/link_fixture.h"

namespace qw {
namespace {

using test::Fixture;
using test::PageSocket;
using test::RecordOf;

class LinkServerTest : public test::LinkTest {};

// abc names abcd.qw, the first open document whose title starts with it, never Abc.qw.
TEST_F(LinkServerTest, AFileTitleNamesTheFirstDocumentItPrefixes) {
  SimulationDocument& upper = OpenAs(QStringLiteral("Abc.qw"));
  SimulationDocument& longer = OpenAs(QStringLiteral("abcd.qw"));
  SimulationDocument& exact = OpenAs(QStringLiteral("abc.qw"));
  PageSocket page(Port());
  ASSERT_TRUE(page.Connected());
  const std::uint64_t before = Taken();
  page.Send(Fixture("linked_text"));  // abc.qw, text 7, control 4097
  ControlRecord upperRecord = RecordOf("linked_text");
  upperRecord.FileTitle = "Abc.qw";
  upperRecord.parameterId = 6;
  page.Send(test::Bytes(upperRecord));
  ASSERT_TRUE(Handled(before + 2));
  EXPECT_EQ(Server().PageWindow(longer.Linked().linkedTextWindows[7]), 4097u);
  EXPECT_EQ(exact.Linked().linkedTextWindows[7], 0u);
  EXPECT_EQ(upper.Linked().linkedTextWindows[7], 0u);
  EXPECT_EQ(Server().PageWindow(upper.Linked().linkedTextWindows[6]), 4097u);
  // The named document takes the focus, and with it the clock.
  EXPECT_EQ(documents.Clock().BoundDocument(), &upper.Doc());
  EXPECT_TRUE(page.Notices().empty());
}

TEST_F(LinkServerTest, AnyDocumentNotOpenIsAnsweredWithFFFF) {
  PageSocket page(Port());
  ASSERT_TRUE(page.Connected());
  page.Send(Fixture("find_document"));  // abc.qw is not open
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.Notices().empty(); }, 5000));
  EXPECT_EQ(page.Notices().front(), (LinkNotice{4097, 0, 0xFFFF}));

  // A discovery is answered with the program's id.
  page.Send(QByteArray::fromHex("020000000000000002000000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.Notices().size() == 2; }, 5000));
  EXPECT_EQ(page.Notices()[1], (LinkNotice{2, 0, 1}));
}

TEST_F(LinkServerTest, TimeMessagesReachTheNamedDocumentsClock) {
  CQwellDoc& d = OpenAs(QStringLiteral("abc.qw")).Doc();
  d.clicksPerDraw = 5;
  d.timeScaling = 10.0f;
  d.timeStep = 0.01f;
  d.speedFactor = 1.0f;
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  page.Send(Fixture("time_773"));  // 10 clicks, rescaled: the scaling doubles
  ASSERT_TRUE(Handled(before + 1));
  EXPECT_EQ(d.clicksPerDraw, 10u);
  EXPECT_EQ(d.timeScaling, 20.0f);
  d.clicksPerDraw = 5;
  page.Send(Fixture("time_774"));  // 3 × the base of 5 clicks
  ASSERT_TRUE(Handled(before + 2));
  EXPECT_EQ(d.clicksPerDraw, 15u);
  EXPECT_EQ(d.timeControlBase, 5.0f);
  d.clicksPerDraw = 5;
  d.timeScaling = 10.0f;
  d.timeControlBase = 0.0f;
  page.Send(Fixture("time_777"));  // twice the scaling: 60 clicks make a 30 ms tick
  ASSERT_TRUE(Handled(before + 3));
  EXPECT_EQ(d.timeScaling, 20.0f);
  EXPECT_EQ(d.clicksPerDraw, 60u);
  // The clock now runs the named document at the new pace.
  EXPECT_EQ(documents.Clock().BoundDocument(), &d);
  EXPECT_EQ(documents.Clock().StepsPerTick(), 60u);
}

TEST_F(LinkServerTest, AGroupOfPositionHandlesSwitchesAndFollows) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  page.Send(Fixture("attach_parameter"));  // "speeds", mode 1: suspended
  page.Send(Fixture("switch_group"));      // value 1: suspend, tell mode 2
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.Notices().empty(); }, 5000));
  ASSERT_TRUE(Handled(before + 2));
  ASSERT_EQ(doc.Linked().dataHandles.size(), 1u);
  EXPECT_EQ(page.Notices().back(), (LinkNotice{4097, 2, -3}));
  ControlRecord follow = RecordOf("switch_group");
  follow.value = 0.0f;
  page.Send(test::Bytes(follow));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.Notices().size() == 2; }, 5000));
  EXPECT_EQ(page.Notices().back(), (LinkNotice{4097, 3, -3}));
  EXPECT_EQ(doc.Linked().dataHandles[0].suspended, 0);
  EXPECT_EQ(doc.Linked().dataHandles[0].parameterId, 0x20005);
}

QImage PictureIn(const QByteArray& frame, std::uint32_t* window) {
  *window = std::uint32_t(std::uint8_t(frame[0])) | std::uint32_t(std::uint8_t(frame[1])) << 8 |
            std::uint32_t(std::uint8_t(frame[2])) << 16 | std::uint32_t(std::uint8_t(frame[3])) << 24;
  return QImage::fromData(frame.mid(4), "PNG");
}

TEST_F(LinkServerTest, ADataBarIsSentAtTheSizeThePageAsks) {
  OpenAs(QStringLiteral("abc.qw"));
  PageSocket page(Port());
  page.SendText(QStringLiteral(R"({"control":4097,"type":"size","width":240,"height":160})"));
  page.Send(Fixture("data_bar_energy"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.binary.empty(); }, 5000));
  std::uint32_t window = 0;
  const QImage picture = PictureIn(page.binary.back(), &window);
  EXPECT_EQ(window, 4097u);
  EXPECT_EQ(picture.size(), QSize(240, 160));
  // The record's background colour (0x00E0FFFF: light yellow) fills the bar.
  EXPECT_EQ(picture.pixelColor(1, 1), QColor(0xFF, 0xFF, 0xE0));

  // Nothing changed: nothing more is sent; a new size sends a new picture.
  const std::size_t sent = page.binary.size();
  app->Frame().RefreshFrame(*app->Frame().Children().back()->Document(), false);
  page.SendText(QStringLiteral(R"({"control":4097,"type":"size","width":100,"height":90})"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binary.size() > sent; }, 5000));
  EXPECT_EQ(page.binary.size(), sent + 1);
  EXPECT_EQ(PictureIn(page.binary.back(), &window).size(), QSize(100, 90));
}

TEST_F(LinkServerTest, BackgroundColoursForABarAndTheCurrentView) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  PageSocket page(Port());
  page.SendText(QStringLiteral(R"({"control":4097,"type":"size","width":60,"height":50})"));
  page.Send(Fixture("data_bar_energy"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.binary.empty(); }, 5000));

  // A second record for the bar already shown only brings its colours.
  ControlRecord again = RecordOf("data_bar_energy");
  again.colour = 0x00204080;
  page.Send(test::Bytes(again));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binary.size() == 2; }, 5000));
  std::uint32_t window = 0;
  EXPECT_EQ(PictureIn(page.binary.back(), &window).pixelColor(1, 1), QColor(0x80, 0x40, 0x20));

  // The colour message: target 0 is the energy bar, -1 the current view, 4 nothing.
  PageSocket colours(Port(), {}, LinkServer::kColourPath);
  ASSERT_TRUE(colours.Connected());
  const std::uint64_t before = Taken();
  colours.Send(
      QByteArray::fromHex("00000000"
                          "00000000"
                          "0000ff00"));  // blue
  colours.Send(
      QByteArray::fromHex("00000000"
                          "ffffffff"
                          "00ff0000"));  // green
  colours.Send(
      QByteArray::fromHex("00000000"
                          "04000000"
                          "ff000000"));
  ASSERT_TRUE(Handled(before + 3));
  app->Frame().RefreshFrame(doc, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binary.size() == 3; }, 5000));
  EXPECT_EQ(PictureIn(page.binary.back(), &window).pixelColor(1, 1), QColor(0, 0, 0xFF));
  auto* view = dynamic_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Model().backgroundColour, 0x0000FF00u);
  // Records on the colour socket are not the link's.
  colours.Send(Fixture("time_777"));
  ASSERT_TRUE(Handled(before + 4));
  EXPECT_EQ(doc.Doc().timeControlBase, 0.0f);
}

TEST_F(LinkServerTest, TheSameViewNameTwiceLeavesOneView) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  const std::size_t views = doc.Doc().Views().size();
  PageSocket first(Port());
  PageSocket second(Port());
  const std::uint64_t before = Taken();
  first.Send(Fixture("new_view"));  // "orbit", view index 3: the first camera
  ASSERT_TRUE(Handled(before + 1));
  ControlRecord again = RecordOf("new_view");
  again.controlWindow = 4098;
  second.Send(test::Bytes(again));
  ASSERT_TRUE(Handled(before + 2));
  EXPECT_EQ(link->SurfaceCount(), 1);
  EXPECT_EQ(doc.Doc().Views().size(), views + 1);
  ASSERT_NE(PageSurface(4098), nullptr);
  EXPECT_EQ(PageSurface(4098)->Frame()->Name(), "orbit");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !second.binary.empty(); }, 5000));
  std::uint32_t window = 0;
  EXPECT_EQ(PictureIn(second.binary.back(), &window).size(), RemoteSurface::kDefaultSize);

  // 513 names the hosted view; the page's window going away takes the view with it.
  ControlRecord index = again;
  index.messageType = 513;
  index.parameterId = 1;
  second.Send(test::Bytes(index));
  ASSERT_TRUE(Handled(before + 3));
  EXPECT_EQ(PageSurface(4098)->Frame()->View().ViewIndex(), 1);
  second.Socket().close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->SurfaceCount() == 0; }, 5000));
  EXPECT_EQ(doc.Doc().Views().size(), views);
}

// The commands of a tool bar's buttons, in order; separators and panes are left out.
std::vector<int> Buttons(const QToolBar& bar) {
  std::vector<int> ids;
  for (QAction* action : bar.actions()) {
    if (action->data().toInt() != 0) ids.push_back(action->data().toInt());
  }
  return ids;
}

QAction* ButtonOf(const QToolBar& bar, int id) {
  for (QAction* action : bar.actions()) {
    if (action->data().toInt() == id) return action;
  }
  return nullptr;
}

QImage Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

TEST_F(LinkServerTest, AToolBarRecordShowsItsButtonsAboveTheHostedViewAndTheyWork) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  PageSocket page(Port());
  page.Send(Fixture("new_view"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.binary.empty(); }, 5000));
  EmbeddedViewFrame& frame = *PageSurface(4097)->Frame();
  EXPECT_FALSE(frame.ToolBarShown());

  // 256 + 0x11: the activity indicator with its Rewind, then Rewind and Pause (the document plays).
  ASSERT_TRUE(doc.IsPlaying());
  std::size_t sent = page.binary.size();
  page.Send(Fixture("in_place_tool_bar"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binary.size() > sent; }, 5000));
  ASSERT_TRUE(frame.ToolBarShown());
  const QToolBar& bar = *frame.ToolBar();
  EXPECT_EQ(Buttons(bar), (std::vector<int>{cmd::kRewind, cmd::kRewind, cmd::kPause}));
  std::uint32_t window = 0;
  QImage picture = Opaque(PictureIn(page.binary.back(), &window));
  EXPECT_EQ(picture.size(), RemoteSurface::kDefaultSize);
  // The page sees the bar at the top, each button as the bar draws it, and the view below it.
  QAction* pause = ButtonOf(bar, cmd::kPause);
  const QRect pauseRect = bar.widgetForAction(pause)->geometry();
  ASSERT_FALSE(pauseRect.isEmpty());
  EXPECT_EQ(picture.copy(pauseRect), Opaque(bar.widgetForAction(pause)->grab().toImage()));
  EXPECT_EQ(frame.View().geometry(), QRect(0, bar.height(), 320, 240 - bar.height()));
  EXPECT_EQ(picture.copy(frame.View().geometry()), Opaque(frame.View().CurrentPicture()));

  // A click on Pause where the page shows it pauses the document; the bar then offers Play.
  const QPoint at = pauseRect.center();
  sent = page.binary.size();
  page.SendText(QStringLiteral(R"({"control":4097,"type":"mousedown","x":%1,"y":%2,"button":0,"buttons":1})")
                    .arg(at.x())
                    .arg(at.y()));
  page.SendText(QStringLiteral(R"({"control":4097,"type":"mouseup","x":%1,"y":%2,"button":0,"buttons":0})")
                    .arg(at.x())
                    .arg(at.y()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !doc.IsPlaying() && page.binary.size() > sent; }, 5000));
  EXPECT_EQ(Buttons(*frame.ToolBar()), (std::vector<int>{cmd::kRewind, cmd::kRewind, cmd::kPlay}));
  picture = Opaque(PictureIn(page.binary.back(), &window));
  QWidget* play = frame.ToolBar()->widgetForAction(ButtonOf(*frame.ToolBar(), cmd::kPlay));
  EXPECT_EQ(picture.copy(play->geometry()), Opaque(play->grab().toImage()));

  // No bits only redraw, and a bar shown already keeps its buttons.
  ControlRecord again = RecordOf("in_place_tool_bar");
  const std::uint64_t before = Taken();
  again.messageType = 256;
  page.Send(test::Bytes(again));
  again.messageType = 256 + 0x04;
  page.Send(test::Bytes(again));
  ASSERT_TRUE(Handled(before + 2));
  EXPECT_EQ(frame.LayoutBits(), 0x11);
  EXPECT_EQ(Buttons(*frame.ToolBar()), (std::vector<int>{cmd::kRewind, cmd::kRewind, cmd::kPlay}));
  EXPECT_FALSE(doc.IsPlaying());
}

// While "Rotate and resize" is on and the world paused, the page sees the frame around the
// selection as the program's own views show it.
TEST_F(LinkServerTest, AHostedViewsPictureShowsTheSelectionFrame) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  PageSocket page(Port());
  page.Send(Fixture("new_view"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.binary.empty(); }, 5000));
  SimulationView& view = PageSurface(4097)->Frame()->View();
  view.SetViewIndex(0);  // the front view: the frame is a plane view's
  const bool rotateResize = SimulationDocument::RotateResize();
  SimulationDocument::RotateResize() = true;
  doc.SetPlaying(false);
  doc.RunCommand(cmd::kSelectAll);
  ASSERT_GT(doc.Doc().selection->MemberCount(), 0);
  const std::size_t sent = page.binary.size();
  app->Frame().RefreshFrame(doc, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binary.size() > sent; }, 5000));
  std::uint32_t window = 0;
  const QImage picture = Opaque(PictureIn(page.binary.back(), &window));
  EXPECT_NE(picture, Opaque(view.CurrentPicture()));
  EXPECT_EQ(picture, Opaque(view.grab().toImage()));
  SimulationDocument::RotateResize() = rotateResize;
}

TEST_F(LinkServerTest, AForeignOriginIsRefusedWithALogLine) {
  QSignalSpy log(&Server(), &LinkServer::logged);
  PageSocket foreign(Port(), QStringLiteral("http://evil.example"));
  EXPECT_FALSE(foreign.Connected());
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.back().front().toString().contains(QStringLiteral("http://evil.example")));
  // The program's own origin is let in, by any of its names; "null", which any site can send,
  // is not.
  for (const QString& host : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("[::1]")}) {
    PageSocket own(Port(), QStringLiteral("http://%1:%2").arg(host).arg(Port()));
    EXPECT_TRUE(own.Connected()) << host.toStdString();
  }
  PageSocket null(Port(), QStringLiteral("null"));
  EXPECT_FALSE(null.Connected());
}

TEST(LinkServerOrigins, NullOpensOnlyWhenTheSettingsListIt) {
  LinkServer server(WebFiles(QDir::tempPath()), {QStringLiteral("null")});
  ASSERT_TRUE(server.Listen(0));
  PageSocket page(server.Port(), QStringLiteral("null"));
  EXPECT_TRUE(page.Connected());
}

TEST_F(LinkServerTest, BadFramesAreRefusedOneByOneAndTheLinkStays) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  const float scaling = doc.Doc().timeScaling;
  PageSocket page(Port());
  const std::uint64_t taken = Taken();
  const std::uint64_t refused = Server().RecordsRefused();
  const QByteArray good = Fixture("time_777");
  page.Send(good.left(167));
  page.Send(good + '\0');
  page.Send(Fixture("bad_title_without_nul"));
  page.Send(Fixture("bad_nan_value"));
  page.Send(Fixture("bad_infinite_scale"));
  page.Send(Fixture("bad_linked_text_index"));
  page.Send(QByteArray(12, '\x01'));  // a link message the program does not take
  ASSERT_TRUE(Handled(taken + 7));
  EXPECT_EQ(Server().RecordsRefused(), refused + 7);
  EXPECT_EQ(doc.Doc().timeScaling, scaling);
  EXPECT_EQ(doc.Linked().linkedTextWindows, (std::array<std::uint32_t, 8>{}));
  EXPECT_TRUE(page.Connected());
  page.Send(good);
  ASSERT_TRUE(Handled(taken + 8));
  EXPECT_EQ(doc.Doc().timeScaling, 2.0f * scaling);

  // A socket opened for another link message has every record refused.
  PageSocket other(Port(), {}, "/SomeOtherLink");
  ASSERT_TRUE(other.Connected());
  other.Send(good);
  ASSERT_TRUE(Handled(taken + 9));
  EXPECT_EQ(doc.Doc().timeScaling, 2.0f * scaling);
}

// Frames past those a connection may have waiting are refused, with one log line for the flood
// rather than one a frame; none is lost, and the link takes records again once it caught up.
TEST_F(LinkServerTest, AFloodIsRefusedPastTheFramesWaitingAndTheLinkStays) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  const float scaling = doc.Doc().timeScaling;
  Server().maxPendingFrames = 10;
  QSignalSpy log(&Server(), &LinkServer::logged);
  PageSocket page(Port());
  const std::uint64_t taken = Taken();
  const std::uint64_t applied = Server().RecordsApplied();
  constexpr int kFrames = 2000;
  const QByteArray nothing = Fixture("nothing_to_do");
  for (int i = 0; i < kFrames; ++i) page.Send(nothing);
  ASSERT_TRUE(Handled(taken + kFrames));
  EXPECT_TRUE(page.Connected());
  // The link still takes records, and once the last is taken nothing more is counted: no frame
  // of the flood was taken twice.
  page.Send(Fixture("time_777"));
  ASSERT_TRUE(Handled(taken + kFrames + 1));
  EXPECT_EQ(Taken(), taken + kFrames + 1);
  EXPECT_EQ(doc.Doc().timeScaling, 2.0f * scaling);
  const std::uint64_t refused = Taken() - taken - (Server().RecordsApplied() - applied);
  EXPECT_GT(refused, 0u);
  EXPECT_GE(Server().RecordsApplied() - applied, 11u);
  const auto floods = std::count_if(log.begin(), log.end(), [](const QList<QVariant>& line) {
    return line.front().toString().contains(QStringLiteral("flood"));
  });
  EXPECT_GE(floods, 1);
  EXPECT_LT(floods, 10);
}

// A record may open a dialog (a rewind whose file has gone says so): the frames that come
// meanwhile wait for it to close instead of running inside its event loop, where they would
// drop the document the record still holds.
TEST_F(LinkServerTest, ADialogARecordOpensHoldsTheNextFramesUntilItCloses) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  ASSERT_TRUE(QFile::remove(files.filePath(QStringLiteral("abc.qw"))));
  // Message boxes as the program shows them, modal.
  QtNotifier boxes;
  Notifier* const scripted = std::exchange(GlobalContext().notifier, &boxes);
  const auto restore = qScopeGuard([scripted] { GlobalContext().notifier = scripted; });
  // The record's parameter (kind 1 of remote id 5) is the gravity's, so that the record is taken.
  CQWObject& gravity = *doc.Doc().world->children.front();
  gravity.remoteId = 5;
  gravity.remoteEnabled = 1;
  PageSocket first(Port());
  PageSocket second(Port());
  const std::uint64_t before = Taken();
  const std::uint64_t refused = Server().RecordsRefused();
  std::optional<std::uint64_t> takenWhileAsking;
  QWidget* asking = nullptr;
  QTimer dialogWatch;
  QObject::connect(&dialogWatch, &QTimer::timeout, [&] {
    asking = QApplication::activeModalWidget();
    if (!asking) return;
    dialogWatch.stop();
    second.Send(Fixture("attach_parameter"));
    second.Send(Fixture("nothing_to_do"));
    // Once the program answers the ping that follows them, both frames have reached it.
    if (second.Echo()) takenWhileAsking = Taken();
    static_cast<QDialog*>(asking)->reject();
  });
  dialogWatch.start(10);
  // Were the second page's record to run inside the dialog, a nested one would be answered too.
  QTimer nestedWatch;
  QObject::connect(&nestedWatch, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog && asking && dialog != asking) static_cast<QDialog*>(dialog)->reject();
  });
  nestedWatch.start(10);
  first.Send(Fixture("rewind"));
  ASSERT_TRUE(Handled(before + 3));
  ASSERT_TRUE(takenWhileAsking.has_value());
  EXPECT_EQ(*takenWhileAsking, before);
  EXPECT_EQ(Server().RecordsRefused(), refused);
  // The parameter the second page set, once the dialog had closed.
  EXPECT_FALSE(doc.Linked().dataHandles.empty());
}

// A change a page makes to a paused world shows at once: the frame refreshes once for it, so
// that each of the pages' pictures is drawn once.
TEST_F(LinkServerTest, AChangeToAPausedWorldRefreshesTheFrameOnce) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  doc.SetPlaying(false);
  // The record's parameter (kind 1 of remote id 5) is the gravity's, so that the record is taken.
  CQWObject& gravity = *doc.Doc().world->children.front();
  gravity.remoteId = 5;
  gravity.remoteEnabled = 1;
  // A clock of the test's, well past the refreshes of the opening, so that none is throttled.
  FakeClock frameClock;
  Clock* const steady = std::exchange(GlobalContext().clock, &frameClock);
  const auto restore = qScopeGuard([steady] { GlobalContext().clock = steady; });
  frameClock.Advance(1000);
  QSignalSpy refreshed(&app->Frame(), &MainFrame::refreshed);
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  page.Send(Fixture("attach_parameter"));
  ASSERT_TRUE(Handled(before + 1));
  EXPECT_EQ(refreshed.count(), 1);
}

// Every page numbers its controls from 1: two pages with the same ids keep their own texts and
// pictures, and what a closed page left behind never reaches a page that came after it.
TEST_F(LinkServerTest, PagesWithTheSameControlIdsKeepToTheirOwn) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  doc.Doc().linkedTexts[7] = "Red: 4";
  const QByteArray discovery = QByteArray::fromHex("011000000000000001100000");  // control 4097
  auto texted = std::make_unique<PageSocket>(Port());
  PageSocket viewer(Port());
  std::uint64_t before = Taken();
  texted->Send(Fixture("linked_text"));  // text 7 in control 4097
  ASSERT_TRUE(Handled(before + 1));
  ControlRecord view = RecordOf("new_view");
  view.controlWindow = 4097;
  viewer.Send(test::Bytes(view));
  viewer.Send(discovery);
  ASSERT_TRUE(Handled(before + 3));
  ASSERT_EQ(link->SurfaceCount(), 1);
  app->Frame().RefreshFrame(doc, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !texted->texts.empty(); }, 5000));
  // The program answers a ping after what it sent before: a text on its way would be here.
  ASSERT_TRUE(viewer.Echo());
  ASSERT_TRUE(texted->Echo());
  EXPECT_TRUE(viewer.texts.empty());
  EXPECT_EQ(viewer.Notices(), (std::vector<LinkNotice>{{4097, 0, 1}}));
  EXPECT_TRUE(texted->binary.empty());

  // The page with the text goes; the other's view stays, and a new page's 4097 gets no text.
  texted.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Server().PageWindow(doc.Linked().linkedTextWindows[7]) == 0; }, 5000));
  EXPECT_EQ(link->SurfaceCount(), 1);
  PageSocket next(Port());
  before = Taken();
  next.Send(discovery);
  ASSERT_TRUE(Handled(before + 1));
  doc.Doc().linkedTexts[7] = "Red: 5";
  app->Frame().RefreshFrame(doc, false);
  ASSERT_TRUE(next.Echo());
  ASSERT_TRUE(viewer.Echo());
  EXPECT_TRUE(next.texts.empty());
  EXPECT_TRUE(viewer.texts.empty());
}

// Pictures cost a render and an encoding each refresh: a page may show a bounded number of them.
TEST_F(LinkServerTest, APageShowsABoundedNumberOfPictures) {
  OpenAs(QStringLiteral("abc.qw"));
  QSignalSpy log(&Server(), &LinkServer::logged);
  ControlRecord bar = RecordOf("data_bar_energy");
  std::vector<std::unique_ptr<PageSocket>> pages;
  const std::uint64_t before = Taken();
  std::uint64_t sent = 0;
  for (int p = 0; p < 3; ++p) {
    pages.push_back(std::make_unique<PageSocket>(Port()));
    for (std::uint32_t control = 1; control <= std::uint32_t(ProgramLink::kMaxSurfacesPerLink) + 1; ++control) {
      bar.controlWindow = control;
      pages.back()->Send(test::Bytes(bar));
      ++sent;
    }
  }
  ASSERT_TRUE(Handled(before + sent));
  EXPECT_EQ(std::size_t(link->SurfaceCount()), ProgramLink::kMaxSurfaces);
  const auto refusals = std::count_if(log.begin(), log.end(), [](const QList<QVariant>& line) {
    return line.front().toString().startsWith(QStringLiteral("refused a picture"));
  });
  EXPECT_EQ(refusals, std::ptrdiff_t(sent - ProgramLink::kMaxSurfaces));
  // A page's window may still change what it shows.
  bar.messageType = 2;
  bar.controlWindow = 1;
  pages.front()->Send(test::Bytes(bar));
  ASSERT_TRUE(Handled(before + sent + 1));
  EXPECT_EQ(std::size_t(link->SurfaceCount()), ProgramLink::kMaxSurfaces);
  EXPECT_EQ(PageSurface(1)->Role(), BarRole::Graph);
}

// A frame that is neither a notice nor a record is refused as it comes, never held waiting; the
// log writes a burst of its refusals, then counts what it left out in a line of its own.
TEST_F(LinkServerTest, FramesOfNoLinkSizeAreRefusedBeforeTheyWait) {
  Server().maxPendingFrames = 10;
  QSignalSpy log(&Server(), &LinkServer::logged);
  PageSocket page(Port());
  const std::uint64_t refused = Server().RecordsRefused();
  constexpr int kFrames = 2000;
  for (int i = 0; i < kFrames; ++i) page.Send(QByteArray(1000, '\x01'));
  ASSERT_TRUE(Handled(Taken() - Server().RecordsRefused() + refused + kFrames));
  EXPECT_EQ(Server().RecordsRefused(), refused + kFrames);
  EXPECT_TRUE(page.Connected());
  const auto leftOut = [&] {
    return std::find_if(log.begin(), log.end(), [](const QList<QVariant>& line) {
      return line.front().toString().startsWith(QStringLiteral("left "));
    });
  };
  ASSERT_TRUE(QTest::qWaitFor([&] { return leftOut() != log.end(); }, 5000));
  const qsizetype written = leftOut() - log.begin();
  EXPECT_GE(written, 1);
  EXPECT_LE(written, LinkServer::kLogBurst + 2 * LinkServer::kLogLinesPerSecond);
  EXPECT_TRUE(std::all_of(log.begin(), leftOut(), [](const QList<QVariant>& line) {
    return line.front().toString().endsWith(QStringLiteral("(1000 bytes)"));
  }));
  EXPECT_EQ(leftOut()->front().toString(), QStringLiteral("left %1 lines out of the log").arg(kFrames - written));
}

TEST_F(LinkServerTest, LinkedTextsAndDisplayHandlesGetTheirTextsOnRefresh) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  doc.Doc().linkedTexts[7] = "Red: 4";
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  page.Send(Fixture("linked_text"));
  ASSERT_TRUE(Handled(before + 1));
  app->Frame().RefreshFrame(doc, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.texts.empty(); }, 5000));
  const QJsonObject text = QJsonDocument::fromJson(page.texts.back().toUtf8()).object();
  EXPECT_EQ(text.value(QStringLiteral("control")).toInt(), 4097);
  EXPECT_EQ(text.value(QStringLiteral("text")).toString(), QStringLiteral("Red: 4"));
  // The same text is not sent again.
  app->Frame().RefreshFrame(doc, false);
  ASSERT_TRUE(page.Echo());
  EXPECT_EQ(page.texts.size(), 1u);
}

TEST_F(LinkServerTest, RewindTellsTheNotifyWindows) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  page.Send(Fixture("view_control"));  // registers 4097 to be told
  page.Send(Fixture("rewind"));
  ASSERT_TRUE(Handled(before + 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.Notices().empty(); }, 5000));
  EXPECT_EQ(page.Notices().back(), (LinkNotice{4097, -1, -1}));
  EXPECT_EQ(doc.Doc().simTime, 0.0);
}

// A port another program holds leaves the program without a link, and the teacher told so
// in the status bar, with the ways to choose another port.
TEST_F(LinkServerTest, APortInUseIsReportedWithTheWaysToChooseAnother) {
  EXPECT_EQ(ProgramLink::Start(app->Frame(), documents, documents.Clock(), Port()), nullptr);
  const QString shown = app->Frame().statusBar()->currentMessage();
  EXPECT_EQ(shown.toStdString(), QStringLiteral("Web pages cannot reach Quarkwell: port %1 is taken; use --link-port N "
                                                "or the LinkPort setting")
                                     .arg(Port())
                                     .toStdString());
}

TEST_F(LinkServerTest, PlainRequestsGetTheWebFiles) {
  QFile page(web.filePath(QStringLiteral("index.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<p>control</p>");
  page.close();
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, Port());
  ASSERT_TRUE(socket.waitForConnected(5000));
  socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(Port()) + "\r\n\r\n");
  QByteArray reply;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        reply += socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState || reply.endsWith("</p>");
      },
      5000));
  EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n")) << reply.constData();
  EXPECT_TRUE(reply.contains("Content-Type: text/html")) << reply.constData();
  EXPECT_TRUE(reply.endsWith("<p>control</p>")) << reply.constData();
}

}  // namespace
}  // namespace qw
