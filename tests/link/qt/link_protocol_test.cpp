/*
 * Checks the byte-level parts of the link one at a time: the request head reader, the WebSocket
 * frame reader and writer, and the lookup of the user who owns the peer's socket. Most tests feed
 * literal bytes or tables to one function and compare its result, so no application window or link
 * server is needed. ClientFrame builds the input for both reader tests, and each case there gets a
 * new WebSocketReader because a reader keeps partial frames, unfinished messages and its fault
 * between calls. Only the last test opens real sockets, on the loopback addresses.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

#include "app/http_request.h"
#include "app/peer_owner.h"
#include "app/websocket_frames.h"

namespace qw {
namespace {

TEST(RequestHead, ReadsOnlyHeadsThatCannotBeTakenTwoWays) {
  struct Case {
    const char* bytes;
    HeadStatus status;
  };
  // Incomplete means that more bytes could still make a valid head. The third case ends in a
  // carriage return whose line feed may yet come, so it is Incomplete, while in the sixth a Y
  // follows the carriage return and no later byte can mend that.
  const Case cases[] = {
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:80\r\n\r\n", HeadStatus::Complete},
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1:80\r\n", HeadStatus::Incomplete},
      {"GET / HTTP/1.1\r", HeadStatus::Incomplete},
      // A bare line feed or carriage return is told at once, complete head or not.
      {"GET / HTTP/1.1\nHost: x\n\n", HeadStatus::Bad},
      {"GET / HTTP/1.1\nHost: x", HeadStatus::Bad},
      {"GET / HTTP/1.1\r\nHost: x\rY: z\r\n\r\n", HeadStatus::Bad},
      {"GET / HTTP/1.1\r\nHost: x\r\n\n", HeadStatus::Bad},
      {"GET / HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", HeadStatus::Bad},
      {"GET / HTTP/1.1\r\nHost : x\r\n\r\n", HeadStatus::Bad},
      {"GET / HTTP/1.1\r\nno colon\r\n\r\n", HeadStatus::Bad},
      {"GET / HTTP/1.1\r\nHost: a\x01z\r\n\r\n", HeadStatus::Bad},
      {"GET  / HTTP/1.1\r\n\r\n", HeadStatus::Bad},
      {"GET / HTTP/2\r\n\r\n", HeadStatus::Bad},
  };
  for (const Case& c : cases) {
    RequestHead head;
    qsizetype length = 0;
    EXPECT_EQ(ReadRequestHead(c.bytes, head, length), c.status) << c.bytes;
  }
  RequestHead head;
  qsizetype length = 0;
  const QByteArray bytes = "GET /a?b HTTP/1.1\r\nHost:  h:1 \r\nOrigin: x\r\norigin: y\r\n\r\nrest";
  ASSERT_EQ(ReadRequestHead(bytes, head, length), HeadStatus::Complete);
  // The length covers the head and its blank line but not the four bytes of "rest", so a caller
  // can tell where the next data starts.
  EXPECT_EQ(length, bytes.size() - 4);
  EXPECT_EQ(head.target, "/a?b");
  // Names are looked up in lower case whatever case the head used, and Single trims the spaces
  // around the value.
  EXPECT_EQ(head.Single("host"), QByteArray("h:1"));
  EXPECT_FALSE(head.Plain("host"));  // spaces around the value
  EXPECT_EQ(head.Count("origin"), 2);
  // "Origin" and "origin" count as the same header. Single gives nothing for a repeated header
  // rather than choosing between x and y.
  EXPECT_EQ(head.Single("origin"), std::nullopt);
  EXPECT_FALSE(head.Plain("origin"));
}

// Plain is stricter than the head reader: every line here makes a Complete head, yet extra spaces,
// a tab, a space inside the value or an empty value make it not plain.
TEST(RequestHead, AnOriginIsPlainWithOneSpaceAfterTheColonAtMost) {
  const std::pair<const char*, bool> cases[] = {
      {"Origin: http://a:1", true},
      {"Origin:http://a:1", true},
      {"Origin:  http://a:1", false},
      {"Origin: http://a:1 ", false},
      {"Origin: http://a:1\t", false},
      {"Origin: http://a :1", false},
      {"Origin:", false},
      {"Origin: ", false},
  };
  for (const auto& [line, plain] : cases) {
    RequestHead head;
    qsizetype length = 0;
    ASSERT_EQ(ReadRequestHead(QByteArray("GET / HTTP/1.1\r\n") + line + "\r\n\r\n", head, length),
              HeadStatus::Complete);
    EXPECT_EQ(head.Plain("origin"), plain) << line;
  }
}

// A page's frame: masked with the key 1 2 3 4, as a client must.
QByteArray ClientFrame(std::uint8_t first, const QByteArray& payload, bool masked = true) {
  QByteArray frame;
  frame.append(char(first));
  const qsizetype n = payload.size();
  const char mask = masked ? char(0x80) : char(0);
  // Lengths below 126 fit in the second byte. Longer ones put 126 there and the length in two
  // bytes, high byte first: 300 is 0x012C, sent as 01 2C. The eight-byte form is not built, so a
  // payload must stay below 65536 bytes.
  if (n < 126) {
    frame.append(char(mask | char(n)));
  } else {
    frame.append(char(mask | 126));
    frame.append(char(n >> 8));
    frame.append(char(n & 0xFF));
  }
  const char key[] = {1, 2, 3, 4};
  if (masked) frame.append(key, 4);
  // Each byte is XORed with the key byte at its index modulo 4, so the "r" of "record" (0x72) goes
  // out as 0x73.
  for (qsizetype i = 0; i < n; ++i) frame.append(masked ? char(payload[i] ^ key[i % 4]) : payload[i]);
  return frame;
}

TEST(WebSocketReader, ReadsMaskedFramesHoweverTheBytesCome) {
  // In the first byte, 0x80 marks the last frame of a message and the low four bits are the
  // opcode. The text starts in 0x01, without that mark, and ends in the continuation 0x80, with a
  // pong in between, as the protocol allows for control frames.
  const QByteArray stream = ClientFrame(0x82, "record") + ClientFrame(0x89, "ping") + ClientFrame(0x01, "{\"a\":") +
                            ClientFrame(0x8A, "") + ClientFrame(0x80, "1}") + ClientFrame(0x82, QByteArray(300, 'x')) +
                            ClientFrame(0x88, QByteArray::fromHex("03e8"));
  using K = WebSocketReader::Kind;
  // A message comes out when its last frame is complete, so the pong precedes the text it
  // interrupted, and the text arrives joined as one message.
  const std::vector<std::pair<K, QByteArray>> expected = {{K::Binary, "record"},
                                                          {K::Ping, "ping"},
                                                          {K::Pong, ""},
                                                          {K::Text, "{\"a\":1}"},
                                                          {K::Binary, QByteArray(300, 'x')},
                                                          {K::Close, QByteArray::fromHex("03e8")}};
  // Whole, byte by byte, and in sevens. The first frame takes 12 bytes (2 of header, 4 of key, 6
  // of payload), so the second chunk of seven holds the last five bytes of its payload and the
  // first two of the ping.
  for (const qsizetype chunk : {stream.size(), qsizetype(1), qsizetype(7)}) {
    WebSocketReader reader(64 * 1024);
    std::vector<WebSocketReader::Message> messages;
    for (qsizetype at = 0; at < stream.size(); at += chunk) ASSERT_TRUE(reader.Feed(stream.mid(at, chunk), messages));
    ASSERT_EQ(messages.size(), expected.size()) << chunk;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(messages[i].kind, expected[i].first) << i;
      EXPECT_EQ(messages[i].payload, expected[i].second) << i;
    }
  }
}

TEST(WebSocketReader, EndsTheLinkOnFramesAClientMayNotSend) {
  struct Case {
    const char* what;
    QByteArray bytes;
    std::uint16_t code;
  };
  // Most cases change one thing in a valid frame: 0xC2 is 0x82 with a reserved bit set, 0x09 is a
  // ping without its final mark, and 126 bytes is one more than a control frame may carry. "Too
  // big" stops after the length 07 D0 (2000), so the limit must act before any payload is stored.
  const Case cases[] = {
      // Told from the first two bytes, before the payload comes.
      {"unmasked", ClientFrame(0x82, "record", false).left(2), WebSocketReader::kProtocolError},
      {"extension bits", ClientFrame(0xC2, "x"), WebSocketReader::kProtocolError},
      {"unknown opcode", ClientFrame(0x83, "x"), WebSocketReader::kProtocolError},
      {"unknown control opcode", ClientFrame(0x8B, "x"), WebSocketReader::kProtocolError},
      {"split ping", ClientFrame(0x09, "x"), WebSocketReader::kProtocolError},
      {"long ping", ClientFrame(0x89, QByteArray(126, 'x')), WebSocketReader::kProtocolError},
      {"lone continuation", ClientFrame(0x80, "x"), WebSocketReader::kProtocolError},
      {"message inside a message", ClientFrame(0x02, "x") + ClientFrame(0x82, "y"), WebSocketReader::kProtocolError},
      {"close of one byte", ClientFrame(0x88, "x"), WebSocketReader::kProtocolError},
      {"too big", ClientFrame(0x82, QByteArray(2000, 'x')).left(4), WebSocketReader::kTooBig},
      {"too big in parts", ClientFrame(0x02, QByteArray(600, 'x')) + ClientFrame(0x80, QByteArray(600, 'x')),
       WebSocketReader::kTooBig},
      {"no UTF-8", ClientFrame(0x81, "\xff\xfe"), WebSocketReader::kInvalidText},
  };
  for (const Case& c : cases) {
    // With a limit of 1024, each 600-byte part passes alone and only their sum of 1200 is too big,
    // so the reader must count the whole message and not just the frame.
    WebSocketReader reader(1024);
    std::vector<WebSocketReader::Message> messages;
    EXPECT_FALSE(reader.Feed(c.bytes, messages)) << c.what;
    EXPECT_EQ(reader.FaultCode(), c.code) << c.what;
    EXPECT_TRUE(messages.empty()) << c.what;
    // Nothing is read after the fault.
    EXPECT_FALSE(reader.Feed(ClientFrame(0x82, "ok"), messages)) << c.what;
    EXPECT_TRUE(messages.empty()) << c.what;
  }
}

TEST(WebSocketFrames, TheProgramsFramesAndTheHandshakeAnswer) {
  // The program's own frames carry no mask: 81 is a final text frame, 02 its length, then "hi".
  EXPECT_EQ(WebSocketFrame(WebSocketReader::Kind::Text, "hi"), QByteArray::fromHex("81026869"));
  const QByteArray long16 = WebSocketFrame(WebSocketReader::Kind::Binary, QByteArray(300, 'x'));
  EXPECT_EQ(long16.left(4), QByteArray::fromHex("827e012c"));
  EXPECT_EQ(long16.size(), 304);
  // 70000 does not fit in 16 bits, so the length byte is 127 (7F) and eight bytes follow, ending
  // in 01 11 70.
  const QByteArray long64 = WebSocketFrame(WebSocketReader::Kind::Binary, QByteArray(70000, 'x'));
  EXPECT_EQ(long64.left(10), QByteArray::fromHex("827f0000000000011170"));
  // The close code is two bytes, high byte first: 1002 is 0x03EA.
  EXPECT_EQ(WebSocketCloseFrame(1002), QByteArray::fromHex("880203ea"));
  // The example of RFC 6455, section 1.3.
  EXPECT_EQ(WebSocketAccept("dGhlIHNhbXBsZSBub25jZQ=="), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(PeerOwner, TheOwnerIsTheUidOfThePeersOwnSocket) {
  // Port 0xC22B listens; 0x9C40 is the peer's end of a connection to it, owned by uid 1000, and
  // 0xC22B's accepted end of that connection is the program's (uid 0).
  const QByteArray v4 =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 0100007F:C22B 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 1 1\n"
      "   1: 0100007F:9C40 0100007F:C22B 01 00000000:00000000 00:00000000 00000000  1000        0 2 1\n"
      "   2: 0100007F:C22B 0100007F:9C40 01 00000000:00000000 00:00000000 00000000     0        0 3 1\n";
  const SocketEnd program{QHostAddress(QStringLiteral("127.0.0.1")), 0xC22B};
  // Row 1 has the peer as local and the program as remote end. Row 2 holds the same two ends
  // swapped, with uid 0, so matching them in either order could return the wrong owner. The port
  // 0x9C41 below is in no row and gives nothing.
  EXPECT_EQ(OwnerInSocketTable(v4, {QHostAddress(QStringLiteral("127.0.0.1")), 0x9C40}, program), 1000u);
  EXPECT_EQ(OwnerInSocketTable(v4, {QHostAddress(QStringLiteral("127.0.0.1")), 0x9C41}, program), std::nullopt);
  const QByteArray v6 =
      "  sl  local_address                         remote_address                        st tx_queue rx_queue tr "
      "tm->when retrnsmt   uid  timeout inode\n"
      "   0: 00000000000000000000000001000000:9C40 00000000000000000000000001000000:C22B 01 00000000:00000000 "
      "00:00000000 00000000    65534        0 2 1\n";
  // The table prints an IPv6 address as four 32-bit words in the machine's byte order, so on a
  // little-endian machine ::1 ends in 01000000.
  EXPECT_EQ(
      OwnerInSocketTable(v6, {QHostAddress(QStringLiteral("::1")), 0x9C40}, {QHostAddress::LocalHostIPv6, 0xC22B}),
      65534u);
}

TEST(PeerOwner, TheKernelNamesThisUserAsTheOwnerOfALiveConnection) {
  for (const QHostAddress& loopback :
       {QHostAddress(QHostAddress::LocalHost), QHostAddress(QHostAddress::LocalHostIPv6)}) {
    QTcpServer server;
    if (!server.listen(loopback)) continue;  // a machine without IPv6
    QTcpSocket client;
    client.connectToHost(loopback, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(server.waitForNewConnection(5000));
    const SocketEnd peer{client.localAddress(), client.localPort()};
    const SocketEnd local{loopback, server.serverPort()};
    // This process opened both ends, so the owner must be its own effective uid.
    EXPECT_EQ(OwnerFromSocketDiagnostics(peer, local), unsigned(geteuid())) << loopback.toString().toStdString();
    EXPECT_EQ(PeerOwner(peer, local), unsigned(geteuid()));
    // Flipping the lowest bit gives a neighbouring port, 40001 for 40000, which is not the
    // client's: a connection that does not exist has no owner.
    EXPECT_EQ(OwnerFromSocketDiagnostics({loopback, quint16(client.localPort() ^ 1)}, local), std::nullopt);
  }
}

}  // namespace
}  // namespace qw
