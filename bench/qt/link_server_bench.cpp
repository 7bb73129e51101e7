#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebSocket>
#include <memory>

#include "app/link_server.h"
#include "link/control_record.h"
#include "support/fake_link_host.h"

namespace qw {
namespace {

// Records per second through the link's port: one page sends 10,000 records over a WebSocket
// to a server on 127.0.0.1 that parses each and hands it on; the program's part is left out
// (see BM_DispatchRecord).
void BM_LinkServerRecords(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "qwbench";
  static char* argv[] = {name, nullptr};
  std::unique_ptr<QCoreApplication> app;
  if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, argv);
  constexpr int kRecords = 10000;
  LinkServer server{WebFiles(QString())};
  server.Listen(0);
  server.onRecord = [](const ControlRecord&) { return LinkOutcome{}; };
  QWebSocket page(QStringLiteral("null"));
  QEventLoop loop;
  QObject::connect(&page, &QWebSocket::connected, &loop, &QEventLoop::quit);
  page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(server.Port()).arg(QLatin1String(LinkServer::kLinkPath))));
  loop.exec();
  const RecordBytes bytes = PackRecord(test::Record(1024));
  const QByteArray record(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  for (auto _ : state) {
    const std::uint64_t target = server.RecordsApplied() + kRecords;
    for (int i = 0; i < kRecords; ++i) page.sendBinaryMessage(record);
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (server.RecordsApplied() >= target) loop.quit();
    });
    check.start(0);
    loop.exec();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LinkServerRecords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
