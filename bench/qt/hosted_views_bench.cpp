#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/link_server.h"
#include "app/main_frame.h"
#include "app/program_link.h"
#include "app/qwell_app.h"
#include "app/simulation_documents.h"
#include "bench_application.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "link/control_record.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "support/fake_link_host.h"

namespace qw {
namespace {

// The program's resident memory now, and the most it had since the last reset, in MB.
double StatusMb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0.0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field))
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toDouble() / 1024;
  }
  return 0.0;
}

void ResetPeakMemory() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Runs the event loop for `ms`, with a timer that should fire every 10 ms: the gaps between
// its firings are how long the program's own windows waited for it.
std::vector<qint64> Gaps(int ms) {
  std::vector<qint64> gaps;
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(10);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    gaps.push_back(now - last);
    last = now;
  });
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  probe.start();
  loop.exec();
  std::sort(gaps.begin(), gaps.end());
  return gaps;
}

qint64 Percentile(const std::vector<qint64>& sorted, double p) {
  return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())))];
}

// One page asks a playing program for views of 2048 × 2048, 32 of them (the most a page may
// show, at the largest size) or one: how long the program's own windows wait for it meanwhile (the longest gap
// and the 99th percentile of a 10 ms timer's gaps) and how much memory it takes, against the
// same program before the page came. The page is a socket in this process, so its reading of
// the pictures counts against the program too.
void BM_PageOfLargeViews(benchmark::State& state) {
  const auto views = std::uint32_t(state.range(0));
  BenchApplication();
  ResetGlobalContext();
  RegisterDocumentClasses(ClassRegistry::Global());
  QTemporaryDir files;
  const QString path = files.filePath(QStringLiteral("balls1.qw"));
  {
    CQwellDoc world;
    BuildNewDocument(world, 0);
    SaveDocumentFile(world, path.toStdString(), nullptr);
  }
  SimulationDocuments documents(*GlobalContext().clock);
  auto app = std::make_unique<QwellApp>(documents);
  app->frameCreated = [&documents](MainFrame& frame) { documents.AttachFrame(frame); };
  if (app->Start({QStringLiteral("Qwell")}) || !app->OpenDocument(path)) {
    state.SkipWithError("the program did not start with its document");
    return;
  }
  app->Frame().show();
  QTemporaryDir web;
  auto server = std::make_unique<LinkServer>(WebFiles(web.path()));
  if (!server->Listen(0)) {
    state.SkipWithError("the link cannot listen");
    return;
  }
  const quint16 port = server->Port();
  auto link = std::make_unique<ProgramLink>(app->Frame(), documents, documents.Clock(), std::move(server));

  for (auto _ : state) {
    Gaps(1000);  // the program settles
    const std::vector<qint64> alone = Gaps(3000);
    const double memoryAlone = StatusMb("VmRSS:");

    ResetPeakMemory();
    QWebSocket page(QStringLiteral("http://127.0.0.1:%1").arg(port));
    std::uint64_t pictures = 0;
    QObject::connect(&page, &QWebSocket::binaryMessageReceived, [&pictures](const QByteArray& m) {
      if (m.size() > 12) ++pictures;
    });
    QEventLoop opened;
    QObject::connect(&page, &QWebSocket::connected, &opened, &QEventLoop::quit);
    QObject::connect(&page, &QWebSocket::disconnected, &opened, &QEventLoop::quit);
    page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(QLatin1String(LinkServer::kLinkPath))));
    opened.exec();
    if (page.state() != QAbstractSocket::ConnectedState) {
      state.SkipWithError("the page's link was refused");
      return;
    }
    for (std::uint32_t control = 1; control <= views; ++control) {
      page.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("control"), double(control)},
                                                                       {QStringLiteral("type"), QStringLiteral("size")},
                                                                       {QStringLiteral("width"), 2048},
                                                                       {QStringLiteral("height"), 2048}})
                                                 .toJson(QJsonDocument::Compact)));
      ControlRecord view = test::Record(512, "balls1.qw");
      view.controlWindow = control;
      view.parameterId = 3;  // the first camera
      view.ViewName = "view " + std::to_string(control);
      const RecordBytes bytes = PackRecord(view);
      page.sendBinaryMessage(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    const std::vector<qint64> withPage = Gaps(8000);
    state.counters["views"] = link->SurfaceCount();
    state.counters["pictures_per_s"] = double(pictures) / 8.0;
    state.counters["desktop_max_ms"] = double(withPage.back());
    state.counters["desktop_p99_ms"] = double(Percentile(withPage, 0.99));
    state.counters["desktop_max_ms_alone"] = double(alone.back());
    state.counters["desktop_max_ratio"] = double(withPage.back()) / double(std::max<qint64>(alone.back(), 1));
    state.counters["memory_mb"] = StatusMb("VmHWM:");
    state.counters["memory_mb_alone"] = memoryAlone;
    page.close();
    Gaps(200);
  }
  link.reset();
  app.reset();
  ResetGlobalContext();
}
BENCHMARK(BM_PageOfLargeViews)->Arg(32)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
