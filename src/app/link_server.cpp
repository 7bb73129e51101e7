#include "app/link_server.h"

#include <unistd.h>

#include <QJsonDocument>
#include <QScopedValueRollback>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/http_request.h"
#include "app/peer_owner.h"
#include "app/websocket_frames.h"
#include "link/control_record.h"
#include "link/link_notice.h"
#include "link/little_endian.h"
#include "link/page_answers.h"

namespace qw {

namespace {

// A request head longer than this is refused.
constexpr qsizetype kMaxRequestHead = 8192;
// A page's JSON event is short.
constexpr qsizetype kMaxTextFrame = 4096;
// Bigger messages close the connection.
constexpr qsizetype kMaxMessage = 64 * 1024;
// Pictures wait while this much is still unsent to the page.
constexpr qint64 kMaxUnsentBytes = 4 * 1024 * 1024;
// A connection whose request head does not come in time is closed.
constexpr int kRequestTimeoutMs = 10000;
// A closing link that the page does not close in this time is cut.
constexpr int kCloseTimeoutMs = 2000;

using Kind = WebSocketReader::Kind;

// The close code of a link the program ends for what it did (or did not do).
constexpr std::uint16_t kPolicyViolation = 1008;

}  // namespace

struct LinkServer::Connection {
  enum class Link { Calls, GivesColour, Other };
  explicit Connection(QTcpSocket* s) : socket(s), reader(kMaxMessage) {}

  QTcpSocket* socket;
  WebSocketReader reader;
  Link link = Link::Other;
  QString path;
  bool ownOrigin = false;
  bool closing = false;
  // When it last sent a frame; none before its first.
  std::optional<qint64> lastHeard;
  qint64 opened = 0;
  std::deque<QByteArray> pending;
  // The program's id of each of the page's control ids.
  std::map<std::uint32_t, std::uint32_t> windows;
  std::uint64_t floodRefused = 0;
  qint64 lastFloodLog = -1000;
};

LinkServer::LinkServer(WebFiles files, QStringList extraOrigins, QObject* parent)
    : QObject(parent),
      files_(std::move(files)),
      extraOrigins_(std::move(extraOrigins)),
      v4_(new QTcpServer(this)),
      v6_(new QTcpServer(this)) {
  clock_.start();
  for (QTcpServer* server : {v4_, v6_}) {
    connect(server, &QTcpServer::newConnection, this, [this, server] { OnTcpConnection(server); });
  }
  leftOutTimer_.setSingleShot(true);
  leftOutTimer_.setInterval(1000);
  connect(&leftOutTimer_, &QTimer::timeout, this, &LinkServer::LogLeftOut);
}

LinkServer::~LinkServer() {
  for (auto& [socket, c] : connections_) socket->disconnect(this);
  for (auto& [socket, since] : requests_) socket->disconnect(this);
}

bool LinkServer::Listen(quint16 port) {
  // With port 0 the system chooses a free one; the IPv6 server then asks for that same number
  // through serverPort, so both addresses have one port.
  if (!v4_->listen(QHostAddress::LocalHost, port)) {
    Log(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(v4_->errorString()));
    return false;
  }
  // Where the machine has no IPv6 loopback, 127.0.0.1 alone serves.
  if (!v6_->listen(QHostAddress::LocalHostIPv6, v4_->serverPort())) {
    Log(QStringLiteral("not listening on [::1]:%1: %2").arg(v4_->serverPort()).arg(v6_->errorString()));
  }
  return true;
}

quint16 LinkServer::Port() const { return v4_->serverPort(); }

bool LinkServer::TakeLogLine() {
  const qint64 now = clock_.elapsed();
  logAllowance_ = std::min(double(kLogBurst), logAllowance_ + double(now - logRefilled_) * kLogLinesPerSecond / 1000.0);
  logRefilled_ = now;
  if (logAllowance_ < 1.0) return false;
  logAllowance_ -= 1.0;
  return true;
}

void LinkServer::WriteLog(const QString& line) {
  std::fprintf(stderr, "Qwell link: %s\n", line.toLocal8Bit().constData());
  emit logged(line);
}

void LinkServer::Log(const QString& line) {
  // A flood of faults would otherwise fill the terminal and the disk.
  if (!TakeLogLine()) {
    ++logLeftOut_;
    if (!leftOutTimer_.isActive()) leftOutTimer_.start();
    return;
  }
  WriteLog(line);
}

void LinkServer::LogLeftOut() {
  if (!logLeftOut_) return;
  if (!TakeLogLine()) {
    leftOutTimer_.start();
    return;
  }
  WriteLog(QStringLiteral("left %1 lines out of the log").arg(std::exchange(logLeftOut_, 0)));
}

bool LinkServer::OwnOrigin(const QByteArray& origin) const {
  const QByteArray port = QByteArray::number(Port());
  return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port ||
         origin == "http://[::1]:" + port;
}

bool LinkServer::OwnHost(const QByteArray& host) const {
  const QByteArray name = host.toLower();
  const QByteArray port = QByteArray::number(Port());
  for (const char* own : {"127.0.0.1", "localhost", "[::1]"}) {
    if (name == own + (':' + port) || (Port() == 80 && name == own)) return true;
  }
  return false;
}

void LinkServer::OnTcpConnection(QTcpServer* server) {
  while (QTcpSocket* socket = server->nextPendingConnection()) {
    const std::optional<unsigned> owner =
        PeerOwner({socket->peerAddress(), socket->peerPort()}, {socket->localAddress(), socket->localPort()});
    // A browser of another account on the machine, or any of its programs, may not steer
    // this user's program, nor read what it serves.
    if (!socket->peerAddress().isLoopback() || owner != unsigned(geteuid())) {
      Log(owner ? QStringLiteral("refused a connection from port %1 of another user (uid %2)")
                      .arg(socket->peerPort())
                      .arg(*owner)
                : QStringLiteral("refused a connection from port %1, which the kernel's socket table does not list")
                      .arg(socket->peerPort()));
      socket->abort();
      socket->deleteLater();
      continue;
    }
    if (requests_.size() >= std::size_t(kMaxRequests)) {
      // Connections that never finish their head would otherwise pile up.
      const auto oldest =
          std::min_element(requests_.begin(), requests_.end(), [](auto& a, auto& b) { return a.second < b.second; });
      QTcpSocket* old = oldest->first;
      requests_.erase(oldest);
      old->disconnect(this);
      old->abort();
      old->deleteLater();
    }
    requests_[socket] = clock_.elapsed();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnRequestBytes(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { requests_.erase(socket); });
    QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
      if (requests_.count(socket)) socket->abort();
    });
  }
}

void LinkServer::Answer(QTcpSocket* socket, const HttpReply& reply) {
  requests_.erase(socket);
  socket->disconnect(this);
  socket->readAll();
  socket->write(reply.Bytes());
  socket->disconnectFromHost();
}

void LinkServer::OnRequestBytes(QTcpSocket* socket) {
  const QByteArray bytes = socket->peek(kMaxRequestHead + 1);
  RequestHead head;
  qsizetype length = 0;
  const HeadStatus status = ReadRequestHead(bytes, head, length);
  if (status == HeadStatus::Incomplete) {
    if (bytes.size() > kMaxRequestHead) Answer(socket, TextReply(431, "The request head is too long."));
    return;
  }
  if (status == HeadStatus::Bad) {
    Answer(socket, TextReply(400, "Bad request."));
    return;
  }
  // A page of another site that has its name point at this machine must not read the files.
  const std::optional<QByteArray> host = head.Single("host");
  if (!host || !OwnHost(*host)) {
    Log(QStringLiteral("refused a request for host \"%1\"").arg(QString::fromLatin1(host.value_or("?"))));
    Answer(socket, TextReply(host ? 403 : 400, "This is not the program's host name."));
    return;
  }
  if (!head.HasToken("upgrade", "websocket")) {
    if (QUrl(QString::fromLatin1(head.target)).path() == QLatin1String(kDocumentsPath)) {
      AnswerDocuments(socket, head);
      return;
    }
    Answer(socket, files_.Serve(head.method, head.target));
    return;
  }
  bool ownOrigin = false;
  if (const std::optional<HttpReply> refusal = UpgradeRefusal(head, &ownOrigin)) {
    Answer(socket, *refusal);
    return;
  }
  OpenLink(socket, head, length, ownOrigin);
}

void LinkServer::AnswerDocuments(QTcpSocket* socket, const RequestHead& head) {
  if (head.method != "GET" && head.method != "HEAD") {
    Answer(socket, TextReply(405, "Only GET and HEAD are served."));
    return;
  }
  // A page of another site reads the tree no more than it may open a socket: a browser names
  // the origin of every request a page's script makes to another, and the program's own
  // pages send none or their own.
  QByteArray allowOrigin;
  // A browser says where a request comes from: a page of another site gets nothing, whatever
  // its request looks like, unless the settings list its origin.
  const std::optional<QByteArray> site = head.Single("sec-fetch-site");
  const bool elsewhere = site && *site != "same-origin" && *site != "none";
  if (elsewhere && head.Count("origin") == 0) {
    Log(QStringLiteral("refused the documents to a page of another site"));
    Answer(socket, TextReply(403, "This origin may not read the documents."));
    return;
  }
  if (head.Count("origin") > 0) {
    const std::optional<QByteArray> origin = head.Single("origin");
    const bool listed = origin && head.Plain("origin") && extraOrigins_.contains(QString::fromLatin1(*origin));
    if (!origin || !head.Plain("origin") || (!OwnOrigin(*origin) && !listed)) {
      Log(QStringLiteral("refused the documents to origin \"%1\"").arg(QString::fromLatin1(origin.value_or("?"))));
      Answer(socket, TextReply(403, "This origin may not read the documents."));
      return;
    }
    if (listed) allowOrigin = *origin;
  }
  HttpReply reply;
  reply.contentType = "application/json";
  reply.body = onDocumentsJson ? onDocumentsJson() : QByteArray("{\"schema\":1,\"documents\":[]}");
  reply.headOnly = head.method == "HEAD";
  reply.extraHeaders = "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n";
  if (!allowOrigin.isEmpty())
    reply.extraHeaders += "Access-Control-Allow-Origin: " + allowOrigin + "\r\nVary: Origin\r\n";
  Answer(socket, reply);
}

std::optional<HttpReply> LinkServer::UpgradeRefusal(const RequestHead& head, bool* ownOrigin) {
  const std::optional<QByteArray> key = head.Single("sec-websocket-key");
  if (head.method != "GET" || head.version != "HTTP/1.1" || !head.HasToken("connection", "upgrade") || !key ||
      QByteArray::fromBase64(*key).size() != 16) {
    return TextReply(400, "Bad WebSocket request.");
  }
  if (head.Single("sec-websocket-version") != QByteArray("13")) {
    HttpReply reply = TextReply(426, "Only WebSocket version 13 is spoken here.");
    reply.extraHeaders = "Sec-WebSocket-Version: 13\r\n";
    return reply;
  }
  // One origin, written plainly: two readers of a doubled or padded header could each take
  // another one.
  if (!head.Plain("origin")) {
    const int count = head.Count("origin");
    Log(count == 1 ? QStringLiteral("refused a socket whose Origin header has spaces around or inside it")
                   : QStringLiteral("refused a socket with %1 Origin headers").arg(count));
    return TextReply(403, "This origin may not open a link.");
  }
  const QByteArray origin = *head.Single("origin");
  *ownOrigin = OwnOrigin(origin);
  // Any site can send "null" (a sandboxed frame, a data: page), so only the settings let it in.
  if (!*ownOrigin && !extraOrigins_.contains(QString::fromLatin1(origin))) {
    Log(QStringLiteral("refused a socket from origin \"%1\"").arg(QString::fromLatin1(origin)));
    return TextReply(403, "This origin may not open a link.");
  }
  if (!MakeRoom(*ownOrigin)) {
    Log(QStringLiteral("refused a socket: %1 are open").arg(kMaxConnections));
    return TextReply(503, "Too many links are open.");
  }
  return std::nullopt;
}

bool LinkServer::MakeRoom(bool ownOrigin) {
  std::size_t open = 0;
  Connection* quietest = nullptr;
  for (const auto& [socket, c] : connections_) {
    if (c->closing) continue;
    ++open;
    const qint64 heard = c->lastHeard.value_or(c->opened);
    if (!quietest || heard < quietest->lastHeard.value_or(quietest->opened)) quietest = c.get();
  }
  if (open < std::size_t(kMaxConnections)) return true;
  // Sockets that say nothing must not lock the lessons out.
  if (!ownOrigin || !quietest) return false;
  CloseLink(quietest, kPolicyViolation, QStringLiteral("a page of the program's own origin needs its place"));
  return true;
}

void LinkServer::OpenLink(QTcpSocket* socket, const RequestHead& head, qsizetype headLength, bool ownOrigin) {
  requests_.erase(socket);
  socket->disconnect(this);
  disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  socket->read(headLength);
  auto owned = std::make_unique<Connection>(socket);
  Connection* c = owned.get();
  c->path = QUrl(QString::fromLatin1(head.target)).path();
  c->link = c->path == QLatin1String(kLinkPath)     ? Connection::Link::Calls
            : c->path == QLatin1String(kColourPath) ? Connection::Link::GivesColour
                                                    : Connection::Link::Other;
  c->ownOrigin = ownOrigin;
  c->opened = clock_.elapsed();
  connections_[socket] = std::move(owned);
  socket->write(
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
      WebSocketAccept(*head.Single("sec-websocket-key")) + "\r\n\r\n");
  connect(socket, &QTcpSocket::readyRead, this, [this, c] { OnLinkBytes(c); });
  connect(socket, &QTcpSocket::disconnected, this, [this, c] { Forget(c); });
  QTimer::singleShot(firstFrameTimeoutMs, socket, [this, socket] {
    const auto it = connections_.find(socket);
    if (it != connections_.end() && !it->second->lastHeard) {
      CloseLink(it->second.get(), kPolicyViolation, QStringLiteral("a socket said nothing"));
    }
  });
  if (c->link == Connection::Link::Other) {
    Log(QStringLiteral("a socket opened on %1, a link message the program does not know: its frames will be refused")
            .arg(c->path));
  }
  // Frames that came with the head.
  if (socket->bytesAvailable()) OnLinkBytes(c);
}

void LinkServer::OnLinkBytes(Connection* c) {
  const QByteArray bytes = c->socket->readAll();
  if (c->closing) return;
  std::vector<WebSocketReader::Message> messages;
  const bool sound = c->reader.Feed(bytes, messages);
  for (WebSocketReader::Message& m : messages) {
    if (c->closing) return;
    c->lastHeard = clock_.elapsed();
    switch (m.kind) {
      case Kind::Binary: Enqueue(c, m.payload); break;
      case Kind::Text: OnText(c, QString::fromUtf8(m.payload)); break;
      case Kind::Ping: Send(*c, WebSocketFrame(Kind::Pong, m.payload)); break;
      case Kind::Pong: break;
      case Kind::Close:
        // The page's code goes back to it, as the protocol's closing handshake asks.
        Send(*c, WebSocketFrame(Kind::Close, m.payload.left(2)));
        c->closing = true;
        c->socket->disconnectFromHost();
        return;
    }
  }
  if (!sound) CloseLink(c, c->reader.FaultCode(), QString::fromLatin1(c->reader.FaultText()));
}

void LinkServer::Send(Connection& c, const QByteArray& frame) {
  if (!c.closing) c.socket->write(frame);
}

void LinkServer::CloseLink(Connection* c, std::uint16_t code, const QString& why) {
  if (c->closing) return;
  Log(QStringLiteral("closed a link: %1").arg(why));
  Send(*c, WebSocketCloseFrame(code));
  c->closing = true;
  QTcpSocket* socket = c->socket;
  socket->disconnectFromHost();
  QTimer::singleShot(kCloseTimeoutMs, socket, [socket] { socket->abort(); });
}

// A null string means the size fits, which is why the caller tests isNull. Only the size is judged
// here; the content waits until HandleFrame.
QString LinkServer::SizeFault(const Connection& c, qsizetype size) {
  switch (c.link) {
    case Connection::Link::Other: return QStringLiteral("the socket speaks another link message");
    case Connection::Link::GivesColour:
      if (size == qsizetype(LinkNotice::kSize)) return {};
      return QStringLiteral("a colour message is 12 bytes (%1 bytes)").arg(size);
    case Connection::Link::Calls:
      if (size == qsizetype(LinkNotice::kSize) || size == qsizetype(ControlRecord::kSize)) return {};
      return QStringLiteral("%1 (%2 bytes)").arg(QLatin1String(RecordFaultText(RecordFault::WrongSize))).arg(size);
  }
  return {};
}

void LinkServer::Enqueue(Connection* c, const QByteArray& frame) {
  // Refused before it waits, so that what waits is small.
  if (const QString fault = SizeFault(*c, frame.size()); !fault.isNull()) {
    Refuse(c, fault);
    return;
  }
  if (c->pending.size() >= maxPendingFrames) {
    ++c->floodRefused;
    ++refused_;
    // One line a second for a flood, not one a frame.
    const qint64 now = clock_.elapsed();
    if (now - c->lastFloodLog >= 1000) {
      c->lastFloodLog = now;
      Log(QStringLiteral("refused %1 frames of a flood (more than %2 waiting)")
              .arg(c->floodRefused)
              .arg(maxPendingFrames));
    }
    return;
  }
  c->pending.push_back(frame);
  if (!drainScheduled_) {
    drainScheduled_ = true;
    QTimer::singleShot(0, this, &LinkServer::Drain);
  }
}

void LinkServer::Drain() {
  drainScheduled_ = false;
  // A record may run an event loop (a dialog); the frames that come meanwhile wait for it to end.
  if (draining_) return;
  const QScopedValueRollback draining(draining_, true);
  const qint64 start = clock_.elapsed();
  int budget = kFramesPerTurn;
  bool more = true;
  while (budget > 0 && more && clock_.elapsed() - start < kTurnMs) {
    more = false;
    // Round the connections, one frame each, so that no page starves the others.
    std::vector<QTcpSocket*> sockets;
    for (const auto& [socket, c] : connections_) sockets.push_back(socket);
    for (QTcpSocket* socket : sockets) {
      const auto it = connections_.find(socket);
      if (it == connections_.end() || it->second->pending.empty()) continue;
      Connection* c = it->second.get();
      const QByteArray frame = std::move(c->pending.front());
      c->pending.pop_front();
      if (!c->closing) HandleFrame(c, frame);
      --budget;
      if (connections_.count(socket) && !c->pending.empty()) more = true;
    }
  }
  // No frame is in hand any more.
  forgotten_.clear();
  // Frames that came while a record ran its own event loop wait too.
  more =
      std::any_of(connections_.begin(), connections_.end(), [](const auto& e) { return !e.second->pending.empty(); });
  if (more && !drainScheduled_) {
    drainScheduled_ = true;
    QTimer::singleShot(0, this, &LinkServer::Drain);
  }
}

// Counts and logs, but leaves the link open. The connection is not used, so the call is allowed
// after that connection has gone; code added here must keep to that.
void LinkServer::Refuse(Connection*, const QString& why) {
  ++refused_;
  Log(QStringLiteral("refused a frame: ") + why);
}

void LinkServer::HandleFrame(Connection* c, const QByteArray& frame) {
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(frame.constData()), std::size_t(frame.size()));
  // Frames of the wrong size were refused as they came.
  const std::optional<LinkNotice> notice = ParseNotice(bytes);
  if (c->link == Connection::Link::GivesColour) {
    ++applied_;
    if (onBackgroundColour) onBackgroundColour(notice->wParam, std::uint32_t(notice->lParam));
    return;
  }
  if (notice) {
    // A control's link message: wParam 0 looks for the program, lParam naming the control.
    if (notice->wParam != 0) {
      Refuse(c, QStringLiteral("a link message the program does not take"));
      return;
    }
    const std::optional<std::uint32_t> window = Claim(c, std::uint32_t(notice->lParam));
    if (!window) return;
    ++applied_;
    if (onDiscovery) onDiscovery(*window);
    return;
  }
  ControlRecord record;
  const RecordFault fault = ParseRecord(bytes, record);
  if (fault != RecordFault::None) {
    Refuse(c, QStringLiteral("%1 (%2 bytes)").arg(QLatin1String(RecordFaultText(fault))).arg(frame.size()));
    return;
  }
  const std::uint32_t pageWindow = record.controlWindow;
  const std::optional<std::uint32_t> window = Claim(c, pageWindow);
  if (!window) return;
  record.controlWindow = *window;
  const LinkOutcome outcome = onRecord ? onRecord(record) : LinkOutcome{};
  if (outcome.refusal) {
    Refuse(c, QStringLiteral("message %1 from control %2: %3%4")
                  .arg(record.messageType)
                  .arg(pageWindow)
                  .arg(QLatin1String(outcome.refusal))
                  .arg(outcome.detail.empty() ? QString()
                                              : QStringLiteral(" (%1)").arg(QString::fromStdString(outcome.detail))));
    refusedControls_.Refused(*window);
    SendAnswer(*c, ErrorAnswer(pageWindow, record.messageType, outcome));
  } else {
    ++applied_;
    if (refusedControls_.Taken(*window)) SendAnswer(*c, ClearedAnswer(pageWindow));
  }
}

// Gives the program's id for a page's control, making one at first sight. Two pages that both
// number a control 7 get different ids, and PageWindow gives 7 for each. Ids count against the
// link's limit until it closes.
std::optional<std::uint32_t> LinkServer::Claim(Connection* c, std::uint32_t pageWindow) {
  const auto known = c->windows.find(pageWindow);
  if (known != c->windows.end()) return known->second;
  if (c->windows.size() >= kMaxControls) {
    Refuse(c, QStringLiteral("more than %1 controls on one link").arg(kMaxControls));
    return std::nullopt;
  }
  // A new id each time, so that what the program keeps of a closed page's window never matches
  // another page's control.
  const std::uint32_t window = nextWindow_++;
  Q_ASSERT(window != 0);
  // Both tables are filled together here and emptied together in Close, so the connection found
  // through windows_ is one that is still open to the program.
  windows_[window] = {c, pageWindow};
  c->windows[pageWindow] = window;
  return window;
}

std::uint32_t LinkServer::PageWindow(std::uint32_t window) const {
  const auto it = windows_.find(window);
  return it == windows_.end() ? 0 : it->second.page;
}

bool LinkServer::SameLink(std::uint32_t a, std::uint32_t b) const {
  const std::uintptr_t link = LinkOf(a);
  return link != 0 && link == LinkOf(b);
}

std::uintptr_t LinkServer::LinkOf(std::uint32_t window) const {
  const auto it = windows_.find(window);
  return it == windows_.end() ? 0 : reinterpret_cast<std::uintptr_t>(it->second.connection);
}

void LinkServer::OnText(Connection* c, const QString& text) {
  if (text.size() > kMaxTextFrame) {
    Refuse(c, QStringLiteral("an event of %1 characters").arg(text.size()));
    return;
  }
  // Text that is not a JSON object gives an empty one, so control becomes -1 and the test below
  // refuses it.
  const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
  const double control = event.value(QLatin1String("control")).toDouble(-1.0);
  // The upper bound is the largest 32-bit number; beyond it the conversion to an id would be
  // undefined.
  if (control < 0 || control > 4294967295.0 || !event.value(QLatin1String("type")).isString()) {
    Refuse(c, QStringLiteral("an event without a control and a type"));
    return;
  }
  const std::optional<std::uint32_t> window = Claim(c, std::uint32_t(control));
  if (!window) return;
  if (onSurfaceEvent) onSurfaceEvent(*window, event);
}

void LinkServer::Forget(Connection* c) {
  QTcpSocket* socket = c->socket;
  std::vector<std::uint32_t> windows;
  for (const auto& [page, window] : c->windows) {
    windows.push_back(window);
    windows_.erase(window);
    refusedControls_.Forget(window);
  }
  const auto it = connections_.find(socket);
  if (it != connections_.end()) {
    // Deleted later: a frame of this connection may be in hand further up the stack.
    forgotten_.push_back(std::move(it->second));
    connections_.erase(it);
    // A frame is in hand while the frames drain: the drain lets them go when it ends.
    QTimer::singleShot(0, this, [this] {
      if (!draining_) forgotten_.clear();
    });
  }
  socket->disconnect(this);
  socket->deleteLater();
  for (std::uint32_t window : windows) {
    if (onWindowGone) onWindowGone(window);
  }
}

void LinkServer::Post(const LinkNotice& notice) {
  const auto it = windows_.find(notice.window);
  if (it == windows_.end()) return;
  const auto bytes = PackNotice({it->second.page, notice.wParam, notice.lParam});
  Send(*it->second.connection, WebSocketFrame(Kind::Binary, QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                                           qsizetype(bytes.size()))));
}

void LinkServer::SendText(std::uint32_t window, const QString& text) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  const QJsonObject message{{QStringLiteral("control"), double(it->second.page)}, {QStringLiteral("text"), text}};
  Send(*it->second.connection, WebSocketFrame(Kind::Text, QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void LinkServer::SendValue(std::uint32_t window, std::int32_t parameterId, std::optional<float> value) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  SendAnswer(*it->second.connection, ValueAnswer(it->second.page, parameterId, value));
}

void LinkServer::SendAnswer(Connection& c, const std::string& json) {
  Send(c, WebSocketFrame(Kind::Text, QByteArray::fromStdString(json)));
}

void LinkServer::SendChanged() {
  const QByteArray frame = WebSocketFrame(Kind::Text, QByteArray(kChangedAnswer));
  for (const auto& [socket, c] : connections_) {
    if (c->link == Connection::Link::Calls) Send(*c, frame);
  }
}

bool LinkServer::ReadyForPicture(std::uint32_t window) const {
  const auto it = windows_.find(window);
  return it != windows_.end() && !it->second.connection->closing &&
         it->second.connection->socket->bytesToWrite() <= kMaxUnsentBytes;
}

void LinkServer::SendPicture(std::uint32_t window, const QByteArray& png) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  std::array<std::uint8_t, 4> page{};
  WriteU32(page, 0, it->second.page);
  Send(*it->second.connection,
       WebSocketFrame(Kind::Binary, QByteArray(reinterpret_cast<const char*>(page.data()), 4) + png));
}

}  // namespace qw
