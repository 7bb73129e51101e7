#pragma once

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/link_web_files.h"
#include "link/link_dispatcher.h"

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace qw {

struct LinkNotice;

// The port web pages reach the program on: plain HTTP for the web control's files, and
// WebSocket connections that carry control records (168 bytes), link notices (12 bytes) and,
// as JSON text, texts for the page and the page's size, mouse and key events for the pictures
// it shows. It listens on the loopback addresses only and lets a socket open only for pages of
// its own origin and the origins the settings list.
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
  static constexpr int kMaxConnections = 64;
  // Frames a connection may have waiting; more are refused until it catches up.
  static constexpr std::size_t kMaxPendingFrames = 20000;
  // Frames handled in one turn of the event loop, so that the program stays responsive.
  static constexpr int kFramesPerTurn = 200;
  // Control windows one connection may speak for.
  static constexpr std::size_t kMaxControls = 1024;

  explicit LinkServer(WebFiles files, QStringList extraOrigins = {}, QObject* parent = nullptr);
  ~LinkServer() override;

  // Frames a connection may have waiting, kMaxPendingFrames unless a test floods with fewer.
  std::size_t maxPendingFrames = kMaxPendingFrames;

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

  // A window is a control of a connection that is still open.
  bool WindowExists(std::uint32_t window) const { return windows_.count(window) != 0; }
  // The id the page knows the window by; 0 when the window is gone.
  std::uint32_t PageWindow(std::uint32_t window) const;
  // Both windows are controls of the same open connection.
  bool SameLink(std::uint32_t a, std::uint32_t b) const;
  void Post(const LinkNotice& notice);
  // One line of the link's log.
  void Log(const QString& line);
  void SendText(std::uint32_t window, const QString& text);
  // A picture for the control's window: the window's id, then the PNG. False (not sent) while
  // the page has not taken the last ones.
  bool SendPicture(std::uint32_t window, const QByteArray& png);

  std::uint64_t RecordsApplied() const { return applied_; }
  std::uint64_t RecordsRefused() const { return refused_; }

 signals:
  // One line of the link's log; also written to standard error.
  void logged(const QString& line);

 private:
  struct Connection;

  void OnTcpConnection(QTcpServer* server);
  void OnRequestBytes(QTcpSocket* socket);
  void OnWebSocket();
  // Why a frame of this size cannot be on the connection; null when it can.
  static QString SizeFault(const Connection& c, qsizetype size);
  void Enqueue(Connection* c, const QByteArray& frame);
  void OnText(Connection* c, const QString& text);
  void Drain();
  void HandleFrame(Connection* c, const QByteArray& frame);
  void Refuse(Connection* c, const QString& why);
  // The program's id of the page's control, reached through this connection from now on;
  // refused when the connection already speaks for kMaxControls others.
  std::optional<std::uint32_t> Claim(Connection* c, std::uint32_t pageWindow);
  void Close(Connection* c);
  bool OriginAllowed(const QByteArray& origin) const;

  WebFiles files_;
  QStringList extraOrigins_;
  QTcpServer* v4_;
  QTcpServer* v6_;
  QWebSocketServer* sockets_;
  std::map<QWebSocket*, std::unique_ptr<Connection>> connections_;
  struct Window {
    Connection* connection;
    std::uint32_t page;
  };
  std::map<std::uint32_t, Window> windows_;
  std::uint32_t nextWindow_ = 1;
  std::set<QTcpSocket*> requests_;
  bool drainScheduled_ = false;
  bool draining_ = false;
  std::uint64_t applied_ = 0;
  std::uint64_t refused_ = 0;
};

}  // namespace qw
