#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpSocket>

#include "app/remote_surface.h"
#include "app/simulation_view.h"
#include "link/data_handles.h"
#include "link/qt/link_fixture.h"

namespace qw {
namespace {

using test::Fixture;
using test::PageSocket;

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
  ControlRecord upperRecord;
  ParseRecord(std::span(reinterpret_cast<const std::uint8_t*>(Fixture("linked_text").constData()), 168), upperRecord);
  upperRecord.FileTitle = "Abc.qw";
  upperRecord.parameterId = 6;
  page.Send(test::Bytes(upperRecord));
  ASSERT_TRUE(Handled(before + 2));
  EXPECT_EQ(longer.Linked().linkedTextWindows[7], 4097u);
  EXPECT_EQ(exact.Linked().linkedTextWindows[7], 0u);
  EXPECT_EQ(upper.Linked().linkedTextWindows[7], 0u);
  EXPECT_EQ(upper.Linked().linkedTextWindows[6], 4097u);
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
  ControlRecord follow;
  const QByteArray bytes = Fixture("switch_group");
  ParseRecord(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 168), follow);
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
  app->Frame().RefreshFrame(*app->Frame().Children().back()->Document(), 1, false);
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
  ControlRecord again;
  const QByteArray bytes = Fixture("data_bar_energy");
  ParseRecord(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 168), again);
  again.colour = 0x00204080;
  page.Send(test::Bytes(again));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binary.size() == 2; }, 5000));
  std::uint32_t window = 0;
  EXPECT_EQ(PictureIn(page.binary.back(), &window).pixelColor(1, 1), QColor(0x80, 0x40, 0x20));

  // The colour message: target 0 is the energy bar, -1 the current view, 4 nothing.
  PageSocket colours(Port(), QStringLiteral("null"), LinkServer::kColourPath);
  ASSERT_TRUE(colours.Connected());
  const std::uint64_t before = Taken();
  colours.Send(QByteArray::fromHex("00000000" "00000000" "0000ff00"));  // blue
  colours.Send(QByteArray::fromHex("00000000" "ffffffff" "00ff0000"));  // green
  colours.Send(QByteArray::fromHex("00000000" "04000000" "ff000000"));
  ASSERT_TRUE(Handled(before + 3));
  app->Frame().RefreshFrame(doc, 1, false);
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
  ControlRecord again;
  const QByteArray bytes = Fixture("new_view");
  ParseRecord(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 168), again);
  again.controlWindow = 4098;
  second.Send(test::Bytes(again));
  ASSERT_TRUE(Handled(before + 2));
  EXPECT_EQ(link->SurfaceCount(), 1);
  EXPECT_EQ(doc.Doc().Views().size(), views + 1);
  ASSERT_NE(link->Surface(4098), nullptr);
  EXPECT_EQ(link->Surface(4098)->Frame()->Name(), "orbit");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !second.binary.empty(); }, 5000));
  std::uint32_t window = 0;
  EXPECT_EQ(PictureIn(second.binary.back(), &window).size(), RemoteSurface::kDefaultSize);

  // 513 names the hosted view; the page's window going away takes the view with it.
  ControlRecord index = again;
  index.messageType = 513;
  index.parameterId = 1;
  second.Send(test::Bytes(index));
  ASSERT_TRUE(Handled(before + 3));
  EXPECT_EQ(link->Surface(4098)->Frame()->View().ViewIndex(), 1);
  second.Socket().close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return link->SurfaceCount() == 0; }, 5000));
  EXPECT_EQ(doc.Doc().Views().size(), views);
}

TEST_F(LinkServerTest, AForeignOriginIsRefusedWithALogLine) {
  QSignalSpy log(&Server(), &LinkServer::logged);
  PageSocket foreign(Port(), QStringLiteral("http://evil.example"));
  EXPECT_FALSE(foreign.Connected());
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.back().front().toString().contains(QStringLiteral("http://evil.example")));
  // The program's own origin is let in, by either name.
  PageSocket own(Port(), QStringLiteral("http://localhost:%1").arg(Port()));
  EXPECT_TRUE(own.Connected());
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
  PageSocket other(Port(), QStringLiteral("null"), "/SomeOtherLink");
  ASSERT_TRUE(other.Connected());
  other.Send(good);
  ASSERT_TRUE(Handled(taken + 9));
  EXPECT_EQ(doc.Doc().timeScaling, 2.0f * scaling);
}

TEST_F(LinkServerTest, LinkedTextsAndDisplayHandlesGetTheirTextsOnRefresh) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  doc.Doc().linkedTexts[7] = "Red: 4";
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  page.Send(Fixture("linked_text"));
  ASSERT_TRUE(Handled(before + 1));
  app->Frame().RefreshFrame(doc, 1, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.texts.empty(); }, 5000));
  const QJsonObject text = QJsonDocument::fromJson(page.texts.back().toUtf8()).object();
  EXPECT_EQ(text.value(QStringLiteral("control")).toInt(), 4097);
  EXPECT_EQ(text.value(QStringLiteral("text")).toString(), QStringLiteral("Red: 4"));
  // The same text is not sent again.
  app->Frame().RefreshFrame(doc, 1, false);
  QTest::qWait(50);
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

TEST_F(LinkServerTest, PlainRequestsGetTheWebFiles) {
  QFile page(web.filePath(QStringLiteral("index.html")));
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<p>control</p>");
  page.close();
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, Port());
  ASSERT_TRUE(socket.waitForConnected(5000));
  socket.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  QByteArray reply;
  QTest::qWaitFor([&] {
    reply += socket.readAll();
    return socket.state() == QAbstractSocket::UnconnectedState || reply.endsWith("</p>");
  }, 5000);
  EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n")) << reply.constData();
  EXPECT_TRUE(reply.contains("Content-Type: text/html")) << reply.constData();
  EXPECT_TRUE(reply.endsWith("<p>control</p>")) << reply.constData();
}

}  // namespace
}  // namespace qw
