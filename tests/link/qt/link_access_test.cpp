/*
 * Drives the program's link port with real sockets, to check who may open it and what ends a
 * connection. Raw QTcpSocket clients send exact request and frame bytes that a proper WebSocket
 * client would not produce, while PageSocket stands for well-behaved pages. Client and server
 * share one thread, so each wait has to run the event loop for the server to answer at all. The
 * tests go from the request head, through frame masking, to the connection limit and the user id
 * of the peer.
 */
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpSocket>

#include "app/websocket_frames.h"
#include "link/qt/link_fixture.h"

namespace qw {
namespace {

using test::PageSocket;

class LinkAccess : public test::LinkTest {};

// Builds the upgrade request by plain joining, so the two arguments differ in form: `extra` must
// bring its own line end, while `origin` must not, because the blank line that ends the head
// follows it. A case can therefore repeat a header or add a stray space and have it sent exactly
// so. The key is fixed, which makes the accept value in the reply a constant.
QByteArray Upgrade(quint16 port, const QByteArray& origin, const QByteArray& extra = {}) {
  return "GET /KlaxoCallsQuarkwell HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n" + extra +
         origin + "\r\n\r\n";
}

TEST_F(LinkAccess, RequestsAreAnsweredAtOnceAndOnlyForTheProgramsHostNames) {
  QFile file(web.filePath(QStringLiteral("index.html")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<p>lesson</p>");
  file.close();
  const QByteArray port = QByteArray::number(Port());
  const QByteArray own = "Origin: http://127.0.0.1:" + port;
  const QByteArray v13 = "Sec-WebSocket-Version: 13\r\n";
  struct Case {
    QByteArray request;
    const char* status;
  };
  // Host decides first: missing or doubled is 400, a single one with the wrong name or without the
  // port is 403. For upgrades the Origin line is compared to the byte, so a second space after the
  // colon or one trailing space is already 403. Another protocol version gets 426, and a second
  // key header 400.
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", "200"},
      {"GET / HTTP/1.1\r\nHost: LOCALHOST:" + port + "\r\n\r\n", "200"},
      {"GET / HTTP/1.1\r\nHost: [::1]:" + port + "\r\n\r\n", "200"},
      // A page that had another name point at this machine does not read the files.
      {"GET / HTTP/1.1\r\nHost: rebound.example:" + port + "\r\n\r\n", "403"},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "403"},
      {"GET / HTTP/1.1\r\n\r\n", "400"},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\nHost: rebound.example\r\n\r\n", "400"},
      // Bare line feeds are answered as soon as they come, not when the head times out.
      {"GET / HTTP/1.1\nHost: 127.0.0.1:" + port + "\n\n", "400"},
      {"GET / HTTP/1.1\nHost: 127.0.0.1:" + port, "400"},
      {Upgrade(Port(), own, v13), "101"},
      {Upgrade(Port(), own + "\r\n" + own, v13), "403"},
      {Upgrade(Port(), "Origin:  http://127.0.0.1:" + port, v13), "403"},
      {Upgrade(Port(), own + " ", v13), "403"},
      {Upgrade(Port(), "Origin: http://evil.example", v13), "403"},
      {Upgrade(Port(), own, "Sec-WebSocket-Version: 8\r\n"), "426"},
      {Upgrade(Port(), own, v13 + "Sec-WebSocket-Key: AAAA\r\n"), "400"},
  };
  // A new connection for each case keeps an error reply, or a link that stays open after 101, from
  // touching the next request.
  for (const Case& c : cases) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, Port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    socket.write(c.request);
    QByteArray reply;
    // The two seconds are part of the check: a reply that came only after a long head timeout
    // would fail here, which matters for the request that never sends a blank line.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          reply += socket.readAll();
          return reply.contains("\r\n\r\n");
        },
        2000))
        << c.request.constData();
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 " + QByteArray(c.status) + ' '))
        << c.request.constData() << reply.constData();
    // The wait above ends with the head, and the body may arrive in a later read, so this one goes
    // on appending to the same reply.
    if (QByteArray(c.status) == "200") {
      EXPECT_TRUE(QTest::qWaitFor([&] { return (reply += socket.readAll()).endsWith("<p>lesson</p>"); }, 2000));
    }
    if (QByteArray(c.status) == "426") { EXPECT_TRUE(reply.contains("Sec-WebSocket-Version: 13\r\n")); }
    if (QByteArray(c.status) == "101") {
      EXPECT_TRUE(reply.contains("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"));
    }
  }
}

// A link that opened by hand: the handshake done, its answer read.
std::unique_ptr<QTcpSocket> OpenRawLink(quint16 port) {
  // Needed because QWebSocket masks its frames by itself and cannot send a wrong one. Returns null
  // if the connection, the wait for the head or the 101 fails, so callers assert on the pointer
  // before writing. Whatever has been read along with the head is dropped with `reply`.
  auto socket = std::make_unique<QTcpSocket>();
  socket->connectToHost(QHostAddress::LocalHost, port);
  if (!socket->waitForConnected(5000)) return nullptr;
  socket->write(Upgrade(port, "Origin: http://127.0.0.1:" + QByteArray::number(port), "Sec-WebSocket-Version: 13\r\n"));
  QByteArray reply;
  if (!QTest::qWaitFor([&] { return (reply += socket->readAll()).contains("\r\n\r\n"); }, 5000)) return nullptr;
  if (!reply.startsWith("HTTP/1.1 101 ")) return nullptr;
  return socket;
}

TEST_F(LinkAccess, AnUnmaskedFrameClosesTheLink) {
  const QByteArray discovery = QByteArray::fromHex("050000000000000005000000");
  // Masked with a key of zeros, as a client may: answered.
  std::unique_ptr<QTcpSocket> masked = OpenRawLink(Port());
  ASSERT_NE(masked, nullptr);
  // 0x82 is a final binary frame; 0x8c is the mask bit plus the length 12, followed by the four
  // key bytes. The unmasked frame below has 0x0c, the same length without the bit. The answer
  // comes unmasked, as a server must send it: 2 header bytes and 12 of payload make the 14 waited
  // for.
  masked->write(QByteArray::fromHex("828c00000000") + discovery);
  QByteArray answer;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (answer += masked->readAll()).size() >= 14; }, 5000));
  EXPECT_EQ(answer, QByteArray::fromHex("820c") + QByteArray::fromHex("050000000000000001000000"));

  std::unique_ptr<QTcpSocket> unmasked = OpenRawLink(Port());
  ASSERT_NE(unmasked, nullptr);
  // Read after the masked exchange, so that only the unmasked frame could move the count.
  const std::uint64_t taken = Taken();
  unmasked->write(QByteArray::fromHex("820c") + discovery);
  QByteArray closing;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        closing += unmasked->readAll();
        return unmasked->state() == QAbstractSocket::UnconnectedState;
      },
      5000));
  // Comparing all the bytes shows that the close frame is the only thing sent: the discovery gets
  // no answer. The count below shows that the frame was neither applied nor refused as a record.
  EXPECT_EQ(closing + unmasked->readAll(), WebSocketCloseFrame(WebSocketReader::kProtocolError));
  EXPECT_EQ(Taken(), taken);
}

// Sockets that open and say nothing, up to the most the program keeps, do not lock a lesson
// out: the page of the program's own origin takes the place of the one quiet longest, and the
// silent ones close in time.
TEST_F(LinkAccess, IdleSocketsLeaveRoomForThePagesOfTheProgram) {
  // Long enough that no idle socket times out during the test; the one that closes must have given
  // way to the lesson.
  Server().firstFrameTimeoutMs = 60000;
  std::vector<std::unique_ptr<PageSocket>> idle;
  for (int i = 0; i < LinkServer::kMaxConnections; ++i) {
    idle.push_back(std::make_unique<PageSocket>(Port()));
    ASSERT_TRUE(idle.back()->Connected()) << i;
  }
  PageSocket lesson(Port(), {}, LinkServer::kLinkPath, 2000);
  EXPECT_TRUE(lesson.Connected());
  // A client learns of its closing only when its events run, hence the wait before the count.
  // Exactly one may be gone, since one place is all the lesson needs.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return std::any_of(idle.begin(), idle.end(), [](const auto& s) { return !s->Connected(); }); }, 5000));
  EXPECT_EQ(std::count_if(idle.begin(), idle.end(), [](const auto& s) { return !s->Connected(); }), 1);
  // The lesson is heard.
  lesson.Send(QByteArray::fromHex("070000000000000007000000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !lesson.Notices().empty(); }, 5000));
  EXPECT_EQ(lesson.Notices().front(), (LinkNotice{7, 0, 1}));
}

TEST(LinkServerIdle, ASocketThatSaysNothingIsClosedAndAFullPortTurnsOtherOriginsAway) {
  // Has a server of its own instead of the fixture's, because the list of further origins is given
  // to the constructor and the timeout has to be short.
  LinkServer server(WebFiles(QDir::tempPath()), {QStringLiteral("http://lessons.example")});
  server.firstFrameTimeoutMs = 300;
  ASSERT_TRUE(server.Listen(0));
  PageSocket silent(server.Port());
  PageSocket talking(server.Port());
  ASSERT_TRUE(silent.Connected() && talking.Connected());
  // One frame is what sets this socket apart from the silent one, which was opened just before it
  // under the same timeout.
  talking.Send(QByteArray::fromHex("010000000000000001000000"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.Connected(); }, 5000));
  EXPECT_TRUE(talking.Connected());

  std::vector<std::unique_ptr<PageSocket>> pages;
  // The 1 stands for `talking`; the silent socket has already left its place. With a limit of N
  // the loop opens N - 1 pages and the port is full. Each page sends a frame at once, or the 300
  // ms timeout would free places again before the last check.
  while (pages.size() + 1 < std::size_t(LinkServer::kMaxConnections)) {
    pages.push_back(std::make_unique<PageSocket>(server.Port()));
    ASSERT_TRUE(pages.back()->Connected());
    pages.back()->Send(QByteArray::fromHex("010000000000000001000000"));
  }
  // The origin is on the server's list, but no open connection gives way to it, unlike the
  // program's own page in the test above.
  PageSocket listed(server.Port(), QStringLiteral("http://lessons.example"));
  EXPECT_FALSE(listed.Connected());
  EXPECT_TRUE(talking.Connected());
}

// The kernel's socket table names the user of the peer: another account on the machine gets
// nothing, not even the files. Root runs the client as nobody.
TEST_F(LinkAccess, APeerOfAnotherUserIsRefused) {
  const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
  const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
  if (geteuid() != 0 || setpriv.isEmpty() || bash.isEmpty()) {
    GTEST_SKIP() << "cannot run a client under another user id: that needs root, setpriv and bash";
  }
  QFile file(web.filePath(QStringLiteral("index.html")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("<p>lesson</p>");
  file.close();
  // arg() fills in both %1 marks, the port to connect to and the one in the Host header. `cat`
  // reads until the server closes the connection, so the client's exit also marks the end of the
  // reply.
  const QString fetch =
      QStringLiteral(
          "exec 3<>/dev/tcp/127.0.0.1/%1 && printf 'GET / HTTP/1.1\\r\\nHost: 127.0.0.1:%1\\r\\n\\r\\n' "
          ">&3 && cat <&3")
          .arg(Port());
  const auto run = [&](QStringList program) {
    QProcess client;
    // start() takes the list by reference, so it sees the arguments without the program name,
    // whichever of the two is evaluated first.
    client.start(program.takeFirst(), program);
    // The server answers from this event loop.
    const bool done = QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, 10000);
    return done ? client.readAllStandardOutput() : QByteArray("(still running)");
  };
  const QStringList nobody = {setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")};
  // Being root is not always enough to change the user id, as in a restricted container, so a
  // harmless command is tried first. execute() may block here because this command does not need
  // the server.
  if (QProcess::execute(nobody.front(), nobody.mid(1) + QStringList{QStringLiteral("true")}) != 0) {
    GTEST_SKIP() << "setpriv cannot run a program as uid 65534 here";
  }
  QSignalSpy log(&Server(), &LinkServer::logged);
  const QByteArray asNobody = run(nobody + QStringList{bash, QStringLiteral("-c"), fetch});
  EXPECT_FALSE(asNobody.contains("lesson")) << asNobody.constData();
  // Output without the lesson could also come from a client that never connected. The log entry
  // shows that the server saw the peer and turned it away because of its uid.
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.back().front().toString().contains(QStringLiteral("another user (uid 65534)")))
      << log.back().front().toString().toStdString();
  // The same client as the program's own user reads the page.
  EXPECT_TRUE(run({bash, QStringLiteral("-c"), fetch}).endsWith("<p>lesson</p>"));
}

}  // namespace
}  // namespace qw
