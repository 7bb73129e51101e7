// What the link tells page authors: the published tree at /api/documents.json, the error
// and value frames a control hears, and the frame that says the tree changed.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include "compound/compound_object.h"
#include "core/remote_target.h"
#include "link/qt/link_fixture.h"
#include "support/fake_link_host.h"

namespace qw {
namespace {

using test::PageSocket;

// Helpers for the two ways a page learns things: Request and Body for a plain HTTP fetch, Messages
// and Heard for the text frames a PageSocket has gathered.
class LinkPageApi : public test::LinkTest {
 protected:
  // The reply to a plain request: its status line and headers, then its body.
  QByteArray Request(const QByteArray& method, const QByteArray& headers = {}) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, Port());
    EXPECT_TRUE(socket.waitForConnected(5000));
    // The last line end closes the head, so each line in `headers` must end with its own.
    socket.write(method + " /api/documents.json HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(Port()) + "\r\n" +
                 headers + "\r\n");
    QByteArray reply;
    (void)QTest::qWaitFor(
        [&] {
          // The end of the reply is known by the server closing the connection, not by a length.
          // If that takes over five seconds, the caller gets what has come so far and its own
          // checks fail.
          reply += socket.readAll();
          return socket.state() == QAbstractSocket::UnconnectedState;
        },
        5000);
    return reply + socket.readAll();
  }
  static QJsonObject Body(const QByteArray& reply) {
    // The 4 skips the blank line after the headers. A body that does not parse gives an empty
    // object, whose values read as 0 or an empty string, so the checks fail without a crash.
    return QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).object();
  }
  // The JSON text frames of the page's socket that have a type, in the order they came.
  static std::vector<QJsonObject> Messages(const PageSocket& page) {
    std::vector<QJsonObject> out;
    for (const QString& text : page.texts) {
      // Text that is no JSON object becomes an empty one here and drops out for want of a type.
      QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
      if (m.contains(QLatin1String("type"))) out.push_back(m);
    }
    return out;
  }
  static bool Heard(const PageSocket& page, const char* type, std::size_t count = 1) {
    // Counts over the whole life of the socket, so waiting for a second message of a type needs
    // `count` 2; with 1 it would return at once on the old one.
    std::size_t n = 0;
    for (const QJsonObject& m : Messages(page)) n += m.value(QLatin1String("type")).toString() == QLatin1String(type);
    return n >= count;
  }
};

TEST_F(LinkPageApi, TheTreeIsServedToTheProgramsOwnPagesAlone) {
  OpenAs(QStringLiteral("balls.qw"));
  // Ends with a line end, so `own + own` below is two whole Origin headers.
  const QByteArray own = "Origin: http://127.0.0.1:" + QByteArray::number(Port()) + "\r\n";
  struct Case {
    QByteArray method;
    QByteArray headers;
    const char* status;
  };
  // A request with neither Origin nor Sec-Fetch-Site is served. An Origin must be the program's
  // own and come once, and the text "null" does not pass. Without an Origin, the fetch header
  // alone can still refuse a request from another site.
  const Case cases[] = {
      {"GET", {}, "200"},
      {"GET", own, "200"},
      {"HEAD", own, "200"},
      {"GET", "Origin: http://evil.example\r\n", "403"},
      {"GET", "Origin: null\r\n", "403"},
      {"GET", own + own, "403"},
      {"GET", "Sec-Fetch-Site: same-origin\r\n", "200"},
      {"GET", "Sec-Fetch-Site: none\r\n", "200"},
      {"GET", "Sec-Fetch-Site: cross-site\r\n", "403"},
      {"POST", own, "405"},
  };
  for (const Case& c : cases) {
    const QByteArray reply = Request(c.method, c.headers);
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 " + QByteArray(c.status) + ' '))
        << c.method.constData() << ' ' << c.headers.constData() << reply.left(80).constData();
  }
  const QByteArray reply = Request("GET", own);
  EXPECT_TRUE(reply.contains("Content-Type: application/json")) << reply.left(300).constData();
  EXPECT_TRUE(reply.contains("Cache-Control: no-store"));
  const QJsonObject tree = Body(reply);
  EXPECT_EQ(tree.value(QLatin1String("schema")).toInt(), 1);
  // The program's first document, then the one opened.
  const QJsonArray listed = tree.value(QLatin1String("documents")).toArray();
  ASSERT_EQ(listed.size(), 2);
  const QJsonObject doc = listed[1].toObject();
  EXPECT_EQ(doc.value(QLatin1String("title")).toString(), QLatin1String("balls.qw"));
  bool gravity = false;
  for (const QJsonValue o : doc.value(QLatin1String("objects")).toArray()) {
    // Title and id must match on the same object; `|=` keeps a match found earlier in the list.
    gravity |= o.toObject().value(QLatin1String("title")).toString() == QLatin1String("gravity") &&
               o.toObject().value(QLatin1String("remoteId")).toInt() == 1;
  }
  EXPECT_TRUE(gravity);
}

TEST_F(LinkPageApi, AControlHearsWhyItsRecordWasRefusedAndWhenTheNextOneIsTaken) {
  OpenAs(QStringLiteral("balls.qw"));
  PageSocket page(Port());
  ControlRecord r = test::Record(768, "balls.qw");
  r.controlWindow = 7;
  r.parameterId = std::int32_t(MakeRemoteCode(kRemoteElasticity, 2));
  r.value = 2.0f;  // the floor's 1, doubled: out of range
  // The base for Handled below: four records follow, namely the refused one, two good ones and the
  // read-back.
  const std::uint64_t before = Taken();
  page.Send(test::Bytes(r));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Heard(page, "error"); }, 5000));
  const QJsonObject error = Messages(page).back();
  EXPECT_EQ(error.value(QLatin1String("control")).toInt(), 7);
  EXPECT_EQ(error.value(QLatin1String("message")).toInt(), 768);
  EXPECT_EQ(error.value(QLatin1String("error")).toString(), QLatin1String("out-of-range"));
  EXPECT_TRUE(error.value(QLatin1String("text")).toString().startsWith(QLatin1String("Elasticity of \"floor\"")));

  r.value = 0.5f;
  page.Send(test::Bytes(r));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Heard(page, "cleared"); }, 5000));
  // The control hears "cleared" only on the change from refused to taken. This repeat should be
  // silent, which the count of three messages below confirms.
  page.Send(test::Bytes(r));  // well already: nothing more to hear
  r.messageType = 794;
  page.Send(test::Bytes(r));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Heard(page, "value"); }, 5000));
  // Makes sure that all four records were taken before the messages are counted: error, cleared
  // and value, in that order.
  ASSERT_TRUE(Handled(before + 4));
  const std::vector<QJsonObject> heard = Messages(page);
  ASSERT_EQ(heard.size(), 3u);
  // The read-back names the same parameter, and its value is the floor's first elasticity 1 times
  // the 0.5 sent.
  EXPECT_EQ(heard[2].value(QLatin1String("parameterId")).toInt(), r.parameterId);
  EXPECT_FLOAT_EQ(float(heard[2].value(QLatin1String("value")).toDouble()), 0.5f);
}

TEST_F(LinkPageApi, PagesHearWhenATreeChangesButNotWhenTimePasses) {
  SimulationDocument& doc = OpenAs(QStringLiteral("balls.qw"));
  PageSocket page(Port());
  ControlRecord r = test::Record(794, "balls.qw");
  r.parameterId = std::int32_t(MakeRemoteCode(kRemoteMass, 1));
  // `count` is the total of values heard since the socket opened, so each call must pass one more
  // than the last.
  const auto readBack = [&](std::size_t count) {
    page.Send(test::Bytes(r));
    return QTest::qWaitFor([&] { return Heard(page, "value", count); }, 5000);
  };
  ASSERT_TRUE(readBack(1));
  // Runs before the count is taken, so that anything this check sends about the freshly opened
  // document is not laid to the steps below.
  link->CheckTree();
  const std::size_t before = Messages(page).size();
  // Time passes and values change: the outline stays.
  for (int i = 0; i < 20; ++i) doc.Doc().MainStep();
  link->CheckTree();
  // The name is part of the outline, so this is a change. The first check after it reports it, and
  // the second finds nothing new and stays silent.
  doc.Doc().world->children.front()->name = "weight";
  link->CheckTree();
  link->CheckTree();
  // A read-back after them is the sentinel: what the checks sent came before it.
  ASSERT_TRUE(readBack(2));
  const std::vector<QJsonObject> heard = Messages(page);
  std::vector<QString> types;
  for (std::size_t i = before; i < heard.size(); ++i) types.push_back(heard[i].value(QLatin1String("type")).toString());
  // Three checks ran since `before`, and just one "changed" came: none for the 20 steps, one for
  // the new name, none for the repeat. The "value" is the sentinel's.
  EXPECT_EQ(types, (std::vector<QString>{QStringLiteral("changed"), QStringLiteral("value")}));
  // Opening a document changes the tree as well. The 2 takes in the "changed" already heard for
  // the name.
  OpenAs(QStringLiteral("other.qw"), 2);
  link->CheckTree();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Heard(page, "changed", 2); }, 5000));
}

}  // namespace
}  // namespace qw
