#pragma once

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <memory>
#include <vector>

#include "app/child_window.h"
#include "app/link_server.h"
#include "app/main_frame.h"
#include "app/program_link.h"
#include "app/qwell_app.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "link/control_record.h"
#include "link/link_notice.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "support/manual_tick_timer.h"

namespace qw::test {

// The bytes of a record fixture.
inline QByteArray Fixture(const char* name) {
  QFile file(QStringLiteral(QW_RECORD_FIXTURES "/%1.bin").arg(QLatin1String(name)));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// The record a fixture holds.
inline ControlRecord RecordOf(const char* name) {
  ControlRecord r;
  const QByteArray bytes = Fixture(name);
  EXPECT_EQ(ParseRecord(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 168), r), RecordFault::None)
      << name;
  return r;
}

inline QByteArray Bytes(const ControlRecord& r) {
  const RecordBytes b = PackRecord(r);
  return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

// A page's end of a link: a real WebSocket that keeps what the program sends.
class PageSocket {
 public:
  // A page of the program's own origin unless told another; it waits `waitMs` for the socket
  // to open or be refused.
  explicit PageSocket(quint16 port, const QString& origin = {}, const char* path = LinkServer::kLinkPath,
                      int waitMs = 5000)
      : socket_(origin.isNull() ? QStringLiteral("http://127.0.0.1:%1").arg(port) : origin) {
    QObject::connect(&socket_, &QWebSocket::binaryMessageReceived,
                     [this](const QByteArray& m) { binary.push_back(m); });
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& m) { texts.push_back(m); });
    socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(QLatin1String(path))));
    (void)QTest::qWaitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState || refused(); }, waitMs);
  }
  bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
  void Send(const QByteArray& frame) { socket_.sendBinaryMessage(frame); }
  void SendText(const QString& text) { socket_.sendTextMessage(text); }
  // The notices received so far.
  std::vector<LinkNotice> Notices() const {
    std::vector<LinkNotice> out;
    for (const QByteArray& m : binary) {
      if (auto n = ParseNotice(std::span(reinterpret_cast<const std::uint8_t*>(m.data()), std::size_t(m.size())))) {
        out.push_back(*n);
      }
    }
    return out;
  }
  QWebSocket& Socket() { return socket_; }
  // Pings the program and waits for its answer, which it gives as it reads: every frame sent
  // before has reached it.
  bool Echo(int waitMs = 5000) {
    bool answered = false;
    const auto connection = QObject::connect(&socket_, &QWebSocket::pong, [&answered] { answered = true; });
    socket_.ping("sentinel");
    const bool echoed = QTest::qWaitFor([&answered] { return answered; }, waitMs);
    QObject::disconnect(connection);
    return echoed;
  }

  std::vector<QByteArray> binary;
  std::vector<QString> texts;

 private:
  bool refused() const {
    return socket_.state() == QAbstractSocket::UnconnectedState &&
           socket_.error() != QAbstractSocket::UnknownSocketError;
  }
  QWebSocket socket_;
};

// The program with its link on a free port, serving a directory of its own.
class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    app = std::make_unique<QwellApp>(documents);
    app->frameCreated = [this](MainFrame& frame) { documents.AttachFrame(frame); };
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
    auto server = std::make_unique<LinkServer>(WebFiles(web.path()));
    ASSERT_TRUE(server->Listen(0));
    link = std::make_unique<ProgramLink>(app->Frame(), documents, documents.Clock(), std::move(server));
  }
  void TearDown() override {
    link.reset();
    app.reset();
    ResetGlobalContext();
  }
  LinkServer& Server() { return link->Server(); }
  quint16 Port() { return Server().Port(); }
  // Waits until the server has taken `count` more frames (applied or refused).
  // Runs the event loop as the program does, without the pauses of QTest::qWaitFor.
  bool Handled(std::uint64_t count) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (Taken() >= count) loop.quit();
    });
    check.start(0);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return Taken() >= count;
  }
  std::uint64_t Taken() { return Server().RecordsApplied() + Server().RecordsRefused(); }
  // The picture shown in the page's control; null when there is none.
  RemoteSurface* PageSurface(std::uint32_t pageWindow) {
    for (std::uint32_t window = 1; window <= 4 * LinkServer::kMaxControls; ++window) {
      if (Server().PageWindow(window) == pageWindow) return link->Surface(window);
    }
    return nullptr;
  }
  // Opens a document of a built-in world (the first unless told another) saved as `name`.
  SimulationDocument& OpenAs(const QString& name, int worldIndex = 0) {
    const QString path = files.filePath(name);
    CQwellDoc world;
    BuildNewDocument(world, worldIndex);
    std::string error;
    EXPECT_TRUE(SaveDocumentFile(world, path.toStdString(), &error)) << error;
    EXPECT_TRUE(app->OpenDocument(path));
    return *static_cast<SimulationDocument*>(app->Frame().Children().back()->Document());
  }

  QTemporaryDir web;
  QTemporaryDir files;
  FakeClock clock;
  ManualTickTimer timer;
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<QwellApp> app;
  std::unique_ptr<ProgramLink> link;
};

}  // namespace qw::test
