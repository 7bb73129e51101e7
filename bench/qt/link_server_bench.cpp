#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>
#include <QWebSocket>

#include "app/link_server.h"
#include "bench_application.h"
#include "link/control_record.h"
#include "support/fake_link_host.h"

namespace qw {
namespace {

// Records per second through the link's port: one page of the program's own origin sends 10,000
// records over a WebSocket to a server on 127.0.0.1 that parses each and hands it on; the
// program's part is left out (see BM_DispatchRecord).
void BM_LinkServerRecords(benchmark::State& state) {
  BenchApplication();
  constexpr int kRecords = 10000;
  LinkServer server{WebFiles(QString())};
  if (!server.Listen(0)) {
    state.SkipWithError("the link cannot listen");
    return;
  }
  server.onRecord = [](const ControlRecord&) { return LinkOutcome{}; };
  QWebSocket page(QStringLiteral("http://127.0.0.1:%1").arg(server.Port()));
  QEventLoop loop;
  QObject::connect(&page, &QWebSocket::connected, &loop, &QEventLoop::quit);
  QObject::connect(&page, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
  page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(server.Port()).arg(QLatin1String(LinkServer::kLinkPath))));
  loop.exec();
  // A refused page would otherwise wait for records that never come, and report nothing.
  if (page.state() != QAbstractSocket::ConnectedState) {
    state.SkipWithError("the page's link was refused");
    return;
  }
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
