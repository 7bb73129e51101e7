// qwell-sim: runs Quarkwell documents without a display, with the same step code as the program.
#include <QGuiApplication>
#include <QImage>
#include <QFile>
#include <QJsonDocument>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "headless_host.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "app/qpainter_draw_context.h"
#include "document_json.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace {

using namespace qw;

constexpr const char* kUsage =
    "Usage: qwell-sim COMMAND [options]\n"
    "\n"
    "Commands:\n"
    "  worlds                         list the built-in worlds: dialog index, catalogue kind, name\n"
    "  new INDEX -o FILE.qw           build built-in world INDEX and save it\n"
    "  info FILE.qw                   print the document as JSON\n"
    "  run (FILE.qw | --world INDEX) (--steps N | --until T)\n"
    "      [--json OUT] [--png OUT --view V --size WxH] [--save OUT.qw]\n"
    "                                 run a document; OUT '-' is standard output;\n"
    "                                 V: 0 front, 1 side, 2 top, 3 + k camera k\n";

int UsageError(const char* message) {
  std::fprintf(stderr, "qwell-sim: %s\n\n%s", message, kUsage);
  return 2;
}

bool WriteOutput(const QString& target, const QByteArray& bytes) {
  if (target == "-") {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return true;
  }
  QFile file(target);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "qwell-sim: cannot write %s: %s\n", qPrintable(target), qPrintable(file.errorString()));
    return false;
  }
  return true;
}

// A short account of the run for a person at a terminal.
void PrintSummary(const CQwellDoc& doc) {
  const WorldEntry* world = WorldAt(doc.worldIndex);
  std::printf("%s after %.3f s of simulated time\n", world ? world->name : "world", doc.simTime);
  std::printf("%-18s %28s %28s\n", "object", "position", "velocity");
  for (const auto& child : doc.world->children) {
    Vec3 p;
    child->GetPosition(&p);
    // Groups report the velocity of their centre of mass.
    Vec3 v;
    if (const auto* body = dynamic_cast<const CQWSimpleObject*>(child.get())) {
      v = body->velocity;
    } else if (const auto* group = dynamic_cast<const CQWCompoundObject*>(child.get())) {
      group->GetCentreOfMassVelocity(&v);
    }
    std::printf("%-18s (%8.2f %8.2f %8.2f) (%8.2f %8.2f %8.2f)%s\n", child->GetRuntimeClass()->name, p.x, p.y, p.z,
                v.x, v.y, v.z, child->free ? "" : "  fixed");
  }
}

std::unique_ptr<CQwellDoc> NewWorld(int index) {
  GlobalContext().newWorldIndex = index;
  auto doc = std::make_unique<CQwellDoc>();
  BuildNewDocument(*doc, index);
  return doc;
}

// The document of a file, or null after the system's message on standard error.
std::unique_ptr<CQwellDoc> OpenFile(const QString& path) {
  auto doc = std::make_unique<CQwellDoc>();
  std::string error;
  if (!LoadDocumentFile(*doc, path.toStdString(), &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  return doc;
}

bool SaveFile(CQwellDoc& doc, const QString& path) {
  std::string error;
  if (SaveDocumentFile(doc, path.toStdString(), &error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

int New(const QStringList& args) {
  bool ok = false;
  const int index = args.size() == 5 && args[3] == "-o" ? args[2].toInt(&ok) : -1;
  if (!ok || !WorldAt(index)) return UsageError("new needs INDEX (0 to 21) and -o FILE.qw");
  auto doc = NewWorld(index);
  return SaveFile(*doc, args[4]) ? 0 : 1;
}

int Info(const QStringList& args) {
  if (args.size() != 3) return UsageError("info needs one FILE.qw");
  auto doc = OpenFile(args[2]);
  if (!doc) return 1;
  return WriteOutput("-", QJsonDocument(DocumentToJson(*doc)).toJson(QJsonDocument::Indented)) ? 0 : 1;
}

int ListWorlds() {
  for (int i = 0; i < kWorldCount; ++i) std::printf("%2d %2d %s\n", i, WorldAt(i)->kind, WorldAt(i)->name);
  return 0;
}

struct RunOptions {
  int world = -1;
  QString file;
  QString save;
  std::optional<long long> steps;
  std::optional<double> until;
  QString json;
  QString png;
  int view = 0;
  int width = 800;
  int height = 600;
};

std::optional<RunOptions> ParseRun(const QStringList& args, const char** error) {
  RunOptions o;
  for (int i = 2; i < args.size(); ++i) {
    const QString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    bool ok = true;
    if (a == "--world" && hasValue) {
      o.world = args[++i].toInt(&ok);
    } else if (a == "--steps" && hasValue) {
      o.steps = args[++i].toLongLong(&ok);
      ok = ok && *o.steps >= 0;
    } else if (a == "--until" && hasValue) {
      o.until = args[++i].toDouble(&ok);
    } else if (a == "--json" && hasValue) {
      o.json = args[++i];
    } else if (a == "--save" && hasValue) {
      o.save = args[++i];
    } else if (!a.startsWith("--") && o.file.isEmpty()) {
      o.file = a;
    } else if (a == "--png" && hasValue) {
      o.png = args[++i];
    } else if (a == "--view" && hasValue) {
      o.view = args[++i].toInt(&ok);
      ok = ok && o.view >= 0;
    } else if (a == "--size" && hasValue) {
      const QStringList wh = args[++i].split('x');
      bool okH = false;
      ok = wh.size() == 2;
      if (ok) {
        o.width = wh[0].toInt(&ok);
        o.height = wh[1].toInt(&okH);
      }
      ok = ok && okH && o.width > 0 && o.height > 0 && o.width <= 8192 && o.height <= 8192;
    } else {
      *error = "unknown or incomplete option";
      return std::nullopt;
    }
    if (!ok) {
      *error = "an option's value is not valid";
      return std::nullopt;
    }
  }
  if (o.file.isEmpty() == (o.world < 0)) {
    *error = "give a document file or --world";
    return std::nullopt;
  }
  if (o.file.isEmpty() && !WorldAt(o.world)) {
    *error = "--world needs a dialog index from 0 to 21 (see: qwell-sim worlds)";
    return std::nullopt;
  }
  if (o.steps.has_value() == o.until.has_value()) {
    *error = "give exactly one of --steps and --until";
    return std::nullopt;
  }
  return o;
}

int Run(const QStringList& args) {
  const char* error = "";
  const std::optional<RunOptions> options = ParseRun(args, &error);
  if (!options) return UsageError(error);

  HeadlessHost host;
  std::unique_ptr<CQwellDoc> doc =
      options->file.isEmpty() ? NewWorld(options->world) : OpenFile(options->file);
  if (!doc) return 1;
  doc->host = &host;

  const bool progress = isatty(STDERR_FILENO);
  const double until = options->until.value_or(0.0);
  const long long total = options->steps.value_or(0);
  int shownPercent = -1;
  for (long long step = 0;; ++step) {
    if (options->steps ? step >= total : doc->simTime >= until) break;
    if (!doc->IsPlaying()) {
      std::fprintf(stderr, "qwell-sim: the simulation paused itself at t = %g s\n", doc->simTime);
      break;
    }
    if (!doc->MainStep()) break;
    if (host.rewindPosted) {
      host.rewindPosted = false;
      doc->Rewind();
    }
    if (progress) {
      const double done = options->steps ? double(step + 1) / double(total) : doc->simTime / until;
      const int percent = int(100.0 * done);
      if (percent != shownPercent) {
        shownPercent = percent;
        std::fprintf(stderr, "\r%3d%%  t = %g s", percent, doc->simTime);
      }
    }
  }
  if (progress) std::fprintf(stderr, "\n");

  if (!options->png.isEmpty()) {
    QImage image(options->width, options->height, QImage::Format_RGB32);
    CQwellView view;
    view.InitFromDocument(*doc);
    view.viewIndex = options->view;
    view.UpdateAxis();
    {
      QPainterDrawContext dc(image);
      PlaneViewPainter::Paint(*doc, view, dc, options->width, options->height);
    }
    if (!image.save(options->png, "PNG")) {
      std::fprintf(stderr, "qwell-sim: cannot write %s\n", qPrintable(options->png));
      return 1;
    }
  }
  if (options->json.isEmpty() && options->png.isEmpty()) PrintSummary(*doc);
  if (!options->save.isEmpty() && !SaveFile(*doc, options->save)) return 1;
  if (!options->json.isEmpty()) {
    const QByteArray json = QJsonDocument(DocumentToJson(*doc)).toJson(QJsonDocument::Indented);
    if (!WriteOutput(options->json, json)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Pictures are drawn off screen; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a session Qt falls back to a private runtime directory, with a warning that would
  // open every account the runner prints; the same directory, named here, keeps it quiet.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const std::string dir = "/tmp/runtime-" + std::to_string(getuid());
    if (mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir));
  }
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName("qwell-sim");
  qw::RegisterDocumentClasses(qw::ClassRegistry::Global());
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 2) return UsageError("no command");
  const QString& command = args[1];
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "worlds") return ListWorlds();
  if (command == "run") return Run(args);
  if (command == "new") return New(args);
  if (command == "info") return Info(args);
  return UsageError("unknown command");
}
