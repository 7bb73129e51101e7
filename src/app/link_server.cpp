#include "app/link_server.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QScopedValueRollback>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <array>
#include <cstdio>

#include "link/control_record.h"
#include "link/link_notice.h"
#include "link/little_endian.h"

namespace qw {

namespace {

// A request head longer than this is refused.
constexpr qsizetype kMaxRequestHead = 8192;
// A page's JSON event is short.
constexpr qsizetype kMaxTextFrame = 4096;
// Bigger frames close the connection (the socket refuses them itself).
constexpr quint64 kMaxFrame = 64 * 1024;
// Pictures wait while this much is still unsent to the page.
constexpr qint64 kMaxUnsentBytes = 4 * 1024 * 1024;
// A connection whose request head does not come in time is closed.
constexpr int kRequestTimeoutMs = 10000;

struct RequestHead {
  QByteArray method, target;
  std::map<QByteArray, QByteArray> headers;  // names in lower case
};

bool ParseHead(const QByteArray& bytes, RequestHead& head) {
  const QList<QByteArray> lines = bytes.split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  if (first.size() != 3 || !first[2].startsWith("HTTP/1.")) return false;
  head.method = first[0];
  head.target = first[1];
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) head.headers[line.left(colon).trimmed().toLower()] = line.mid(colon + 1).trimmed();
  }
  return true;
}

QByteArray Header(const RequestHead& head, const QByteArray& name) {
  const auto it = head.headers.find(name);
  return it == head.headers.end() ? QByteArray() : it->second;
}

}  // namespace

struct LinkServer::Connection {
  enum class Link { Calls, GivesColour, Other };
  QWebSocket* socket = nullptr;
  Link link = Link::Other;
  std::deque<QByteArray> pending;
  // The program's id of each of the page's control ids.
  std::map<std::uint32_t, std::uint32_t> windows;
  std::uint64_t floodRefused = 0;
  qint64 lastFloodLog = 0;
};

LinkServer::LinkServer(WebFiles files, QStringList extraOrigins, QObject* parent)
    : QObject(parent),
      files_(std::move(files)),
      extraOrigins_(std::move(extraOrigins)),
      v4_(new QTcpServer(this)),
      v6_(new QTcpServer(this)),
      sockets_(new QWebSocketServer(QStringLiteral("Quarkwell"), QWebSocketServer::NonSecureMode, this)) {
  for (QTcpServer* server : {v4_, v6_}) {
    connect(server, &QTcpServer::newConnection, this, [this, server] { OnTcpConnection(server); });
  }
  connect(sockets_, &QWebSocketServer::newConnection, this, &LinkServer::OnWebSocket);
}

LinkServer::~LinkServer() {
  for (auto& [socket, c] : connections_) socket->disconnect(this);
}

bool LinkServer::Listen(quint16 port) {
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

void LinkServer::Log(const QString& line) {
  std::fprintf(stderr, "Qwell link: %s\n", line.toLocal8Bit().constData());
  emit logged(line);
}

bool LinkServer::OriginAllowed(const QByteArray& origin) const {
  const QString o = QString::fromLatin1(origin);
  const QString port = QString::number(Port());
  // Any site can send "null" (a sandboxed frame, a data: page), so only the settings let it in.
  return o == QStringLiteral("http://127.0.0.1:") + port || o == QStringLiteral("http://localhost:") + port ||
         o == QStringLiteral("http://[::1]:") + port || (!o.isEmpty() && extraOrigins_.contains(o));
}

void LinkServer::OnTcpConnection(QTcpServer* server) {
  while (QTcpSocket* socket = server->nextPendingConnection()) {
    if (!socket->peerAddress().isLoopback()) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    requests_.insert(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnRequestBytes(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { requests_.erase(socket); });
    QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
      if (requests_.count(socket)) socket->abort();
    });
  }
}

void LinkServer::OnRequestBytes(QTcpSocket* socket) {
  // Peeked, not read: a WebSocket request goes on whole to the WebSocket server.
  const QByteArray bytes = socket->peek(kMaxRequestHead + 1);
  const qsizetype end = bytes.indexOf("\r\n\r\n");
  auto answer = [this, socket](const HttpReply& reply) {
    requests_.erase(socket);
    socket->disconnect(this);
    socket->readAll();
    socket->write(reply.Bytes());
    socket->disconnectFromHost();
  };
  if (end < 0) {
    if (bytes.size() > kMaxRequestHead) answer(TextReply(431, "The request head is too long."));
    return;
  }
  RequestHead head;
  if (!ParseHead(bytes.left(end), head)) {
    answer(TextReply(400, "Bad request."));
    return;
  }
  if (!Header(head, "upgrade").toLower().contains("websocket")) {
    answer(files_.Serve(head.method, head.target));
    return;
  }
  const QByteArray origin = Header(head, "origin");
  if (!OriginAllowed(origin)) {
    Log(QStringLiteral("refused a socket from origin \"%1\"").arg(QString::fromLatin1(origin)));
    answer(TextReply(403, "This origin may not open a link."));
    return;
  }
  if (connections_.size() >= std::size_t(kMaxConnections)) {
    Log(QStringLiteral("refused a socket: %1 are open").arg(kMaxConnections));
    answer(TextReply(503, "Too many links are open."));
    return;
  }
  requests_.erase(socket);
  socket->disconnect(this);
  disconnect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  sockets_->handleConnection(socket);
}

void LinkServer::OnWebSocket() {
  while (QWebSocket* socket = sockets_->nextPendingConnection()) {
    auto c = std::make_unique<Connection>();
    c->socket = socket;
    const QString path = socket->requestUrl().path();
    c->link = path == QLatin1String(kLinkPath)     ? Connection::Link::Calls
              : path == QLatin1String(kColourPath) ? Connection::Link::GivesColour
                                                   : Connection::Link::Other;
    socket->setMaxAllowedIncomingFrameSize(kMaxFrame);
    socket->setMaxAllowedIncomingMessageSize(kMaxFrame);
    Connection* raw = c.get();
    connections_[socket] = std::move(c);
    connect(socket, &QWebSocket::binaryMessageReceived, this,
            [this, raw](const QByteArray& frame) { Enqueue(raw, frame); });
    connect(socket, &QWebSocket::textMessageReceived, this, [this, raw](const QString& text) { OnText(raw, text); });
    connect(socket, &QWebSocket::disconnected, this, [this, raw] { Close(raw); });
    if (raw->link == Connection::Link::Other) {
      Log(QStringLiteral("a socket opened on %1, a link message the program does not know: its frames will be refused")
              .arg(socket->requestUrl().path()));
    }
  }
}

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
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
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
  int budget = kFramesPerTurn;
  bool more = true;
  while (budget > 0 && more) {
    more = false;
    // Round the connections, one frame each, so that no page starves the others.
    std::vector<QWebSocket*> sockets;
    for (const auto& [socket, c] : connections_) sockets.push_back(socket);
    for (QWebSocket* socket : sockets) {
      const auto it = connections_.find(socket);
      if (it == connections_.end() || it->second->pending.empty()) continue;
      Connection* c = it->second.get();
      const QByteArray frame = std::move(c->pending.front());
      c->pending.pop_front();
      HandleFrame(c, frame);
      --budget;
      if (connections_.count(socket) && !c->pending.empty()) more = true;
    }
  }
  // Frames that came while a record ran its own event loop wait too.
  more =
      std::any_of(connections_.begin(), connections_.end(), [](const auto& e) { return !e.second->pending.empty(); });
  if (more && !drainScheduled_) {
    drainScheduled_ = true;
    QTimer::singleShot(0, this, &LinkServer::Drain);
  }
}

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
    Refuse(c, QStringLiteral("message %1 from control %2: %3")
                  .arg(record.messageType)
                  .arg(pageWindow)
                  .arg(QLatin1String(outcome.refusal)));
  } else {
    ++applied_;
  }
}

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
  windows_[window] = {c, pageWindow};
  c->windows[pageWindow] = window;
  return window;
}

std::uint32_t LinkServer::PageWindow(std::uint32_t window) const {
  const auto it = windows_.find(window);
  return it == windows_.end() ? 0 : it->second.page;
}

bool LinkServer::SameLink(std::uint32_t a, std::uint32_t b) const {
  const auto first = windows_.find(a);
  const auto second = windows_.find(b);
  return first != windows_.end() && second != windows_.end() && first->second.connection == second->second.connection;
}

void LinkServer::OnText(Connection* c, const QString& text) {
  if (text.size() > kMaxTextFrame) {
    Refuse(c, QStringLiteral("an event of %1 characters").arg(text.size()));
    return;
  }
  const QJsonObject event = QJsonDocument::fromJson(text.toUtf8()).object();
  const double control = event.value(QLatin1String("control")).toDouble(-1.0);
  if (control < 0 || control > 4294967295.0 || !event.value(QLatin1String("type")).isString()) {
    Refuse(c, QStringLiteral("an event without a control and a type"));
    return;
  }
  const std::optional<std::uint32_t> window = Claim(c, std::uint32_t(control));
  if (!window) return;
  if (onSurfaceEvent) onSurfaceEvent(*window, event);
}

void LinkServer::Close(Connection* c) {
  QWebSocket* socket = c->socket;
  std::vector<std::uint32_t> windows;
  for (const auto& [page, window] : c->windows) {
    windows.push_back(window);
    windows_.erase(window);
  }
  const auto it = connections_.find(socket);
  if (it != connections_.end()) {
    // Deleted later: a frame of this connection may be in hand further up the stack.
    it->second.release();
    connections_.erase(it);
    QTimer::singleShot(0, [c] { delete c; });
  }
  socket->deleteLater();
  for (std::uint32_t window : windows) {
    if (onWindowGone) onWindowGone(window);
  }
}

void LinkServer::Post(const LinkNotice& notice) {
  const auto it = windows_.find(notice.window);
  if (it == windows_.end()) return;
  const auto bytes = PackNotice({it->second.page, notice.wParam, notice.lParam});
  it->second.connection->socket->sendBinaryMessage(
      QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
}

void LinkServer::SendText(std::uint32_t window, const QString& text) {
  const auto it = windows_.find(window);
  if (it == windows_.end()) return;
  const QJsonObject message{{QStringLiteral("control"), double(it->second.page)}, {QStringLiteral("text"), text}};
  it->second.connection->socket->sendTextMessage(
      QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

bool LinkServer::SendPicture(std::uint32_t window, const QByteArray& png) {
  const auto it = windows_.find(window);
  if (it == windows_.end() || it->second.connection->socket->bytesToWrite() > kMaxUnsentBytes) return false;
  std::array<std::uint8_t, 4> page{};
  WriteU32(page, 0, it->second.page);
  it->second.connection->socket->sendBinaryMessage(QByteArray(reinterpret_cast<const char*>(page.data()), 4) + png);
  return true;
}

}  // namespace qw
