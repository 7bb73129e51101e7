#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "app/link_web_files.h"
#include "link/link_dispatcher.h"
#include "link/page_answers.h"

class QTcpServer;
class QTcpSocket;

namespace qw {

struct LinkNotice;
struct RequestHead;

// The port web pages reach the program on: plain HTTP for the web control's files, and
// WebSocket connections that carry control records (168 bytes), link notices (12 bytes) and,
// as JSON text, texts for the page and the page's size, mouse and key events for the pictures
// it shows. It listens on the loopback addresses only, takes connections only from processes of
// the user who runs the program, answers only requests addressed to the program's own host
// names, and lets a socket open only for pages of its own origin and the origins the settings
// list.
//
// Each page numbers its controls from 1, so the program knows a page's control by an id of its
// own, never given twice; the page sees only its own ids.
class LinkServer final : public QObject {
  Q_OBJECT

 public:
  // A socket's path names the link message its 12-byte frames are: the link message proper, whose
  // socket alone carries records, or the one that gives a bar or the view its background colour.
  // On any other path every frame is refused.
  static constexpr const char* kLinkPath = "/KlaxoCallsQuarkwell";
  static constexpr const char* kColourPath = "/KlaxoGivesQWBGColour";
  static constexpr quint16 kDefaultPort = 47800;
  // Sockets open at once. When all are taken, a page of the program's own origin takes the place
  // of the one that has been quiet longest; other pages are refused.
  static constexpr int kMaxConnections = 64;
  // Connections still sending their request head; more close the oldest of them.
  static constexpr int kMaxRequests = 64;
  // A page's controls look for the program as soon as its socket opens: a socket that says
  // nothing in this time is not a page, and is closed.
  static constexpr int kFirstFrameTimeoutMs = 5000;
  // Frames a connection may have waiting; more are refused until it catches up.
  static constexpr std::size_t kMaxPendingFrames = 20000;
  // Frames handled in one turn of the event loop, and the time a turn may take, so that the
  // program stays responsive.
  static constexpr int kFramesPerTurn = 200;
  static constexpr int kTurnMs = 20;
  // Control windows one connection may speak for.
  static constexpr std::size_t kMaxControls = 1024;
  // The log writes this many lines at once, then this many a second; what it leaves out it
  // counts in a line of its own.
  static constexpr int kLogBurst = 100;
  static constexpr int kLogLinesPerSecond = 10;

  explicit LinkServer(WebFiles files, QStringList extraOrigins = {}, QObject* parent = nullptr);
  ~LinkServer() override;

  // Frames a connection may have waiting, kMaxPendingFrames unless a test floods with fewer.
  std::size_t maxPendingFrames = kMaxPendingFrames;
  // kFirstFrameTimeoutMs unless a test waits less.
  int firstFrameTimeoutMs = kFirstFrameTimeoutMs;

  // Listens on 127.0.0.1 (and ::1 where there is one); port 0 takes any free port.
  bool Listen(quint16 port);
  quint16 Port() const;

  // What the program does with what arrives. A record's outcome counts it as applied or refused.
  std::function<LinkOutcome(const ControlRecord&)> onRecord;
  // A control looks for the program (a notice with wParam 0): the program answers.
  std::function<void(std::uint32_t window)> onDiscovery;
  // A background colour (0x00BBGGRR) for a bar (0 energy, 1 distribution, 2 graph, 3 attractor) or
  // the current view (-1).
  std::function<void(std::int32_t target, std::uint32_t colour)> onBackgroundColour;
  // A page's event for the picture shown in the control's window.
  std::function<void(std::uint32_t window, const QJsonObject& event)> onSurfaceEvent;
  // The connection that held the control's window has closed: the id is never seen again.
  std::function<void(std::uint32_t window)> onWindowGone;
  // The body of GET /api/documents.json: the published tree of the open documents.
  std::function<QByteArray()> onDocumentsJson;
  static constexpr const char* kDocumentsPath = "/api/documents.json";

  // A window is a control of a connection that is still open.
  bool WindowExists(std::uint32_t window) const { return windows_.count(window) != 0; }
  // The id the page knows the window by; 0 when the window is gone.
  std::uint32_t PageWindow(std::uint32_t window) const;
  // Both windows are controls of the same open connection.
  bool SameLink(std::uint32_t a, std::uint32_t b) const;
  // A number for the connection the window's control speaks through, the same for all its
  // controls; 0 when the window is gone.
  std::uintptr_t LinkOf(std::uint32_t window) const;
  void Post(const LinkNotice& notice);
  // One line of the link's log.
  void Log(const QString& line);
  void SendText(std::uint32_t window, const QString& text);
  // The answer to a read-back: {"control", "type": "value", "parameterId", "value"}, the value
  // null when nothing answers.
  void SendValue(std::uint32_t window, std::int32_t parameterId, std::optional<float> value);
  // {"type": "changed"} to every page: the published tree is not what it was.
  void SendChanged();
  // A picture for the control's window: the window's id, then the PNG.
  void SendPicture(std::uint32_t window, const QByteArray& png);
  // The page has taken what was sent before, so that a new picture does not pile up behind
  // the last ones.
  bool ReadyForPicture(std::uint32_t window) const;

  std::uint64_t RecordsApplied() const { return applied_; }
  std::uint64_t RecordsRefused() const { return refused_; }

 signals:
  // One line of the link's log; also written to standard error.
  void logged(const QString& line);

 private:
  struct Connection;

  void OnTcpConnection(QTcpServer* server);
  void OnRequestBytes(QTcpSocket* socket);
  // Answers a plain request, or refuses one, and closes its connection.
  void Answer(QTcpSocket* socket, const HttpReply& reply);
  // The reply that refuses an upgrade; none when the socket may open.
  std::optional<HttpReply> UpgradeRefusal(const RequestHead& head, bool* ownOrigin);
  // A place for one more socket, made for a page of the program's own origin by closing the
  // one quiet longest; false when there is none.
  bool MakeRoom(bool ownOrigin);
  void OpenLink(QTcpSocket* socket, const RequestHead& head, qsizetype headLength, bool ownOrigin);
  void OnLinkBytes(Connection* c);
  // Why a frame of this size cannot be on the connection; null when it can.
  static QString SizeFault(const Connection& c, qsizetype size);
  void Enqueue(Connection* c, const QByteArray& frame);
  void OnText(Connection* c, const QString& text);
  void Drain();
  void HandleFrame(Connection* c, const QByteArray& frame);
  void Refuse(Connection* c, const QString& why);
  // A text frame of an answer's JSON.
  void SendAnswer(Connection& c, const std::string& json);
  // The published tree, to a page of an origin that may read it.
  void AnswerDocuments(QTcpSocket* socket, const RequestHead& head);
  // The program's id of the page's control, reached through this connection from now on;
  // refused when the connection already speaks for kMaxControls others.
  std::optional<std::uint32_t> Claim(Connection* c, std::uint32_t pageWindow);
  void Send(Connection& c, const QByteArray& frame);
  // Ends the link with a close frame of that code, and a log line that says why.
  void CloseLink(Connection* c, std::uint16_t code, const QString& why);
  // The connection is gone: what it held goes with it.
  void Forget(Connection* c);
  bool OwnOrigin(const QByteArray& origin) const;
  bool OwnHost(const QByteArray& host) const;
  // One line more fits the log's allowance, which it takes.
  bool TakeLogLine();
  void WriteLog(const QString& line);
  void LogLeftOut();

  WebFiles files_;
  QStringList extraOrigins_;
  QTcpServer* v4_;
  QTcpServer* v6_;
  std::map<QTcpSocket*, std::unique_ptr<Connection>> connections_;
  // Connections forgotten while a frame of theirs may be in hand further up the stack; they go
  // at the next turn of the event loop outside the drain of frames, or with the server.
  std::vector<std::unique_ptr<Connection>> forgotten_;
  struct Window {
    Connection* connection;
    std::uint32_t page;
  };
  std::map<std::uint32_t, Window> windows_;
  RefusedControls refusedControls_;
  std::uint32_t nextWindow_ = 1;
  // Connections still sending their head, with when each came.
  std::map<QTcpSocket*, qint64> requests_;
  QElapsedTimer clock_;
  bool drainScheduled_ = false;
  bool draining_ = false;
  std::uint64_t applied_ = 0;
  std::uint64_t refused_ = 0;
  // The log's allowance of lines, refilled with time, and what it left out meanwhile.
  double logAllowance_ = kLogBurst;
  qint64 logRefilled_ = 0;
  std::uint64_t logLeftOut_ = 0;
  QTimer leftOutTimer_;
};

}  // namespace qw
