// qwell-sim: runs Quarkwell documents without a display, with the same step code as the program.
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/planet_map_files.h"
#include "app/qpainter_draw_context.h"
#include "compound/compound_object.h"
#include "compound/world_state_hash.h"
#include "core/simple_object.h"
#include "data/display_painter.h"
#include "doc/command_ids.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/document_tick.h"
#include "doc/editing_commands.h"
#include "doc/insert_objects.h"
#include "doc/new_document.h"
#include "doc/object_properties.h"
#include "doc/qwell_doc.h"
#include "doc/setting_table.h"
#include "doc/trace_table.h"
#include "doc/world_table.h"
#include "document_json.h"
#include "headless_host.h"
#include "link/control_record.h"
#include "link/document_tree.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "record_host.h"
#include "snooker/snooker_parent.h"
#include "snooker/snooker_world.h"
#include "snooker_json.h"
#include "view/framing_follower.h"
#include "view/insert_placement.h"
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
    "  tree FILE.qw                   print what a web page can reach in it, as the program publishes it\n"
    "  run (FILE.qw | --world INDEX) (--steps N | --until T | --shot ANGLE,SPEED ...)\n"
    "      [--select NAME[,NAME...]] [--command ID ...] [--insert KIND[@X,Y,Z] ...]\n"
    "      [--set FIELD=VALUE ...] [--undo]\n"
    "      [--record FILE ...]\n"
    "      [--json OUT] [--csv OUT] [--sample N] [--png OUT (--view V | --display K) --size WxH\n"
    "      [--projector | --projector-black]]\n"
    "      [--save OUT.qw] [--all-pairs] [--hash]\n"
    "                                 run a document; OUT '-' is standard output;\n"
    "                                 before the run, in their order: --select selects\n"
    "                                 objects by name, --command runs an editing command by\n"
    "                                 its number (in view V when given), --insert adds what\n"
    "                                 the Insert menu adds, in the middle of view V (of the\n"
    "                                 size WxH) or at X,Y,Z, and selects it alone (KIND:\n"
    "                                 sphere, impact-sphere, fixed-sphere, gravity-sphere,\n"
    "                                 wall, acceleration, air-friction, label, bond between\n"
    "                                 the two selected bodies, rope, brick, container),\n"
    "                                 --set gives the selected objects' FIELD (as the JSON\n"
    "                                 names it) the VALUE,\n"
    "                                 a vector written X,Y,Z; --undo undoes the last edit,\n"
    "                                 --record applies the 168-byte control record\n"
    "                                 FILE holds as the program does when a page sends it;\n"
    "                                 --all-pairs visits every pair of bodies, far apart or not;\n"
    "                                 --hash prints the FNV-1a hash of the bits of every body's\n"
    "                                 position and velocity in world order, as the browser's\n"
    "                                 engine does (web/engine/qwell-sim.mjs);\n"
    "                                 --shot plays the snooker cue after the steps: the white\n"
    "                                 goes off at SPEED m/s, ANGLE degrees from the top cushion\n"
    "                                 (0) towards the right (90), and the run goes on until\n"
    "                                 every ball rests;\n"
    "                                 the data bars refresh (the traces sample, a CSV row is\n"
    "                                 written) every N steps, 1 by default;\n"
    "                                 --projector draws the picture as the program's projector\n"
    "                                 mode does: lines at least 3 pixels wide, text at least 18\n"
    "                                 pixels high, smooth, on white (--projector-black: on black);\n"
    "                                 V: 0 front, 1 side, 2 top, 3 + k camera k;\n"
    "                                 K: the document's data display K, counting its energy,\n"
    "                                 distribution, graph and attractor displays in that order\n";

// Gives 2, so a caller can tell a wrong command line from work that failed, for which the commands
// return 1.
int UsageError(const char* message) {
  std::fprintf(stderr, "qwell-sim: %s\n\n%s", message, kUsage);
  return 2;
}

// Takes the complete bytes of one result, where OpenOutput serves a table that grows during the
// run.
bool WriteOutput(const QString& target, const QByteArray& bytes) {
  if (target == "-") {
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
    return true;
  }
  QFile file(target);
  // The write is tried only once the file is open, and a short write counts as a failure like a
  // failed open. Truncating drops what the file held before.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "qwell-sim: cannot write %s: %s\n", qPrintable(target), qPrintable(file.errorString()));
    return false;
  }
  return true;
}

std::unique_ptr<QFile> OpenOutput(const QString& target) {
  auto file = std::make_unique<QFile>();
  if (target != "-") file->setFileName(target);
  const bool opened =
      target == "-" ? file->open(stdout, QIODevice::WriteOnly) : file->open(QIODevice::WriteOnly | QIODevice::Truncate);
  if (opened) return file;
  std::fprintf(stderr, "qwell-sim: cannot write %s: %s\n", qPrintable(target), qPrintable(file->errorString()));
  return nullptr;
}

bool WriteText(QFile& file, const std::string& text) {
  if (file.write(text.data(), qint64(text.size())) == qint64(text.size())) return true;
  std::fprintf(stderr, "qwell-sim: cannot write %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
  return false;
}

// The document as JSON on standard output ("-") or in a file, written as it is made.
bool WriteJson(const CQwellDoc& doc, const QString& target, const QJsonObject& more) {
  const std::unique_ptr<QFile> file = OpenOutput(target);
  if (!file) return false;
  if (WriteDocumentJson(*file, doc, more) && file->flush()) return true;
  std::fprintf(stderr, "qwell-sim: cannot write %s: %s\n", qPrintable(target), qPrintable(file->errorString()));
  return false;
}

// A short account of the run for a person at a terminal: the first rows of the world's
// objects, so that a world of thousands does not flood the screen.
constexpr std::size_t kSummaryRows = 40;

void PrintSummary(const CQwellDoc& doc, const QString& title) {
  std::printf("%s after %.3f s of simulated time\n", qPrintable(title), doc.simTime);
  std::printf("%-18s %28s %28s\n", "object", "position", "velocity");
  const auto& children = doc.world->children;
  for (std::size_t i = 0; i < children.size() && i < kSummaryRows; ++i) {
    const CQWObject* child = children[i].get();
    Vec3 p;
    child->GetPosition(&p);
    // Groups report the velocity of their centre of mass.
    Vec3 v;
    if (const auto* body = dynamic_cast<const CQWSimpleObject*>(child)) {
      v = body->velocity();
    } else if (const auto* group = dynamic_cast<const CQWCompoundObject*>(child)) {
      group->GetCentreOfMassVelocity(&v);
    }
    std::printf("%-18s (%8.2f %8.2f %8.2f) (%8.2f %8.2f %8.2f)%s\n", child->GetRuntimeClass()->name, p.x, p.y, p.z, v.x,
                v.y, v.z, child->free() ? "" : "  fixed");
  }
  if (children.size() > kSummaryRows) std::printf("\u2026 and %zu more objects\n", children.size() - kSummaryRows);
}

// The index must be one that WorldAt knows: New checks it itself, and for Run the check is in
// ParseRun. It is in the global context before the document is constructed.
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
  // On failure the partly loaded document goes away with its pointer, so a caller gets a fully
  // loaded one or null.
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
  if (!ok || !WorldAt(index))
    return UsageError("new needs INDEX (a dialog index, see: qwell-sim worlds) and -o FILE.qw");
  auto doc = NewWorld(index);
  return SaveFile(*doc, args[4]) ? 0 : 1;
}

int Info(const QStringList& args) {
  if (args.size() != 3) return UsageError("info needs one FILE.qw");
  auto doc = OpenFile(args[2]);
  if (!doc) return 1;
  return WriteJson(*doc, "-", {}) ? 0 : 1;
}

// The document as the program's /api/documents.json lists it, titled by its file's name.
int Tree(const QStringList& args) {
  if (args.size() != 3) return UsageError("tree needs one FILE.qw");
  auto doc = OpenFile(args[2]);
  if (!doc) return 1;
  const std::string json = DocumentJson(QFileInfo(args[2]).fileName().toStdString(), *doc);
  return WriteOutput("-", QByteArray::fromStdString(json + '\n')) ? 0 : 1;
}

// The first column is the number that "new" and --world accept. Each index below kWorldCount must
// have an entry, since the result of WorldAt is used without a test for null.
int ListWorlds() {
  for (int i = 0; i < kWorldCount; ++i) std::printf("%2d %2d %s\n", i, WorldAt(i)->kind, WorldAt(i)->name);
  return 0;
}

// What the run does to the document before it steps, in the order given.
struct Edit {
  enum Kind { kSelect, kCommand, kSet, kUndo, kRecord, kInsert } kind;
  // The objects to select, the field and its value to set, or the record's file.
  QStringList names;
  int command = 0;
  // What --insert adds, and where when it says so.
  InsertKind insertKind = InsertKind::kSphere;
  std::optional<Vec3> at = std::nullopt;
};

// "KIND" or "KIND@X,Y,Z": the kind, and the place when given; none for anything else.
std::optional<Edit> ParseInsert(const QString& text) {
  const qsizetype mark = text.indexOf('@');
  const std::optional<InsertKind> kind = InsertKindNamed(text.left(mark).toStdString());
  if (!kind) return std::nullopt;
  Edit edit{Edit::kInsert, {}, 0, *kind, std::nullopt};
  if (mark < 0) return edit;
  const QStringList xyz = text.mid(mark + 1).split(',');
  if (xyz.size() != 3) return std::nullopt;
  float c[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    const double v = xyz[i].toDouble(&ok);
    if (!ok || !InRange(FieldRange::kAnyNumber, v)) return std::nullopt;
    c[i] = float(v);
  }
  edit.at = Vec3{c[0], c[1], c[2]};
  return edit;
}

std::string InsertKindList() {
  std::string list;
  for (const InsertKindInfo& info : InsertKinds()) list += (list.empty() ? "" : ", ") + std::string(info.name);
  return list;
}

struct RunOptions {
  int world = -1;
  std::vector<Edit> edits;
  QString file;
  QString save;
  std::optional<long long> steps;
  std::optional<double> until;
  QString json;
  QString csv;
  long long sample = 1;
  QString png;
  std::optional<int> view;
  std::optional<int> display;
  int width = 800;
  int height = 600;
  bool allPairs = false;
  bool hash = false;
  PictureStyle style;
  // Angle in degrees and speed in m/s of each shot, in order.
  std::vector<std::pair<double, double>> shots;
};

// The longest a shot may take to come to rest, in simulated seconds.
constexpr double kShotTimeLimit = 600.0;
constexpr double kMaxShotSpeed = 20.0;

std::optional<RunOptions> ParseRun(const QStringList& args, std::string* error) {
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
    } else if (a == "--select" && hasValue) {
      o.edits.push_back({Edit::kSelect, args[++i].split(','), 0});
    } else if (a == "--command" && hasValue) {
      const int id = args[++i].toInt(&ok);
      ok = ok && EditingCommands::Serves(id);
      o.edits.push_back({Edit::kCommand, {}, id});
    } else if (a == "--set" && hasValue) {
      const QString& assignment = args[++i];
      const qsizetype equals = assignment.indexOf('=');
      ok = equals > 0;
      o.edits.push_back({Edit::kSet, {assignment.left(equals), assignment.mid(equals + 1)}, 0});
    } else if (a == "--insert" && hasValue) {
      const std::optional<Edit> insert = ParseInsert(args[++i]);
      ok = insert.has_value();
      if (ok) o.edits.push_back(*insert);
    } else if (a == "--undo") {
      o.edits.push_back({Edit::kUndo, {}, 0});
    } else if (a == "--record" && hasValue) {
      o.edits.push_back({Edit::kRecord, {args[++i]}, 0});
    } else if (a == "--json" && hasValue) {
      o.json = args[++i];
    } else if (a == "--csv" && hasValue) {
      o.csv = args[++i];
    } else if (a == "--sample" && hasValue) {
      o.sample = args[++i].toLongLong(&ok);
      ok = ok && o.sample > 0;
    } else if (a == "--shot" && hasValue) {
      const QStringList parts = args[++i].split(',');
      bool okSpeed = false;
      ok = parts.size() == 2;
      const double angle = ok ? parts[0].toDouble(&ok) : 0.0;
      const double speed = ok ? parts[1].toDouble(&okSpeed) : 0.0;
      ok = ok && okSpeed && std::isfinite(angle) && speed > 0.0 && speed <= kMaxShotSpeed;
      o.shots.emplace_back(angle, speed);
    } else if (a == "--projector" || a == "--projector-black") {
      o.style = {.projector = true, .dark = a == "--projector-black", .antialias = true};
    } else if (a == "--all-pairs") {
      o.allPairs = true;
    } else if (a == "--hash") {
      o.hash = true;
    } else if (a == "--save" && hasValue) {
      o.save = args[++i];
    } else if (!a.startsWith("--") && o.file.isEmpty()) {
      o.file = a;
    } else if (a == "--png" && hasValue) {
      o.png = args[++i];
    } else if (a == "--view" && hasValue) {
      o.view = args[++i].toInt(&ok);
      ok = ok && *o.view >= 0;
    } else if (a == "--display" && hasValue) {
      o.display = args[++i].toInt(&ok);
      ok = ok && *o.display >= 0;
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
      *error = "the value of " + a.toStdString() + " is not valid: \"" + args[i].toStdString() + "\"";
      if (a == "--set") *error += " (FIELD=VALUE, a field as the JSON names it)";
      if (a == "--insert") *error += " (KIND[@X,Y,Z], KIND one of " + InsertKindList() + ")";
      if (a == "--shot") {
        *error += " (ANGLE,SPEED in degrees and m/s, SPEED above 0 and at most " +
                  QString::number(kMaxShotSpeed).toStdString() + ")";
      }
      return std::nullopt;
    }
  }
  if (o.file.isEmpty() == (o.world < 0)) {
    *error = "give a document file or --world";
    return std::nullopt;
  }
  if (o.file.isEmpty() && !WorldAt(o.world)) {
    *error = "--world needs a dialog index (see: qwell-sim worlds)";
    return std::nullopt;
  }
  if (o.steps && o.until) {
    *error = "give one of --steps and --until";
    return std::nullopt;
  }
  if (!o.steps && !o.until && o.shots.empty()) {
    *error = "give one of --steps and --until, or --shot";
    return std::nullopt;
  }
  if (o.view && o.display) {
    *error = "give one of --view and --display";
    return std::nullopt;
  }
  if (o.display && o.png.isEmpty()) {
    *error = "--display draws into the picture of --png";
    return std::nullopt;
  }
  if (o.style.projector && o.png.isEmpty()) {
    *error = "--projector draws the picture of --png";
    return std::nullopt;
  }
  int outputsToStandard = 0;
  for (const QString* out : {&o.json, &o.csv, &o.png}) outputsToStandard += *out == "-" ? 1 : 0;
  outputsToStandard += o.hash ? 1 : 0;
  if (outputsToStandard > 1) {
    *error = "only one output can go to standard output";
    return std::nullopt;
  }
  return o;
}

// A file (or standard output for '-') that the run writes into as it goes; null after the
// message on standard error.
bool SavePng(const QImage& image, const QString& target) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    std::fprintf(stderr, "qwell-sim: cannot write %s\n", qPrintable(target));
    return false;
  }
  return WriteOutput(target, bytes);
}

// The picture of a plane view or a camera of the document, framed as the program's view of a
// new document frames itself when it opens at that size.
class ViewPicture {
 public:
  ViewPicture(CQwellDoc& doc, int viewIndex, Size size, const PictureStyle& style) : size_(size), framing_(doc) {
    view_.InitFromDocument(doc);
    view_.viewIndex = viewIndex;
    view_.UpdateAxis();
    view_.SetStyle(style);
    framing_.Update(doc, view_, size_);
  }
  // The picture of the document as it is now.
  QImage Paint(CQwellDoc& doc) {
    // A world built afresh (a rewind) is framed again, as a view does.
    framing_.Update(doc, view_, size_);
    QImage image(size_.cx, size_.cy, QImage::Format_RGB32);
    QPainterDrawContext dc(image);
    PlaneViewPainter::Paint(doc, view_, dc, size_.cx, size_.cy);
    return image;
  }

 private:
  Size size_;
  CQwellView view_;
  FramingFollower framing_;
};

// A data display drawn as its bar draws it: painted when the run starts and refreshed with
// every refresh of the data bars.
class DisplayPicture {
 public:
  DisplayPicture(CQwellDoc& doc, DisplayRef display, Size size, const PictureStyle& style)
      : image_(size.cx, size.cy, QImage::Format_RGB32), size_(size), painter_(MakeDisplayPainter(display)) {
    painter_->look = BarLook(style);
    dc_ = std::make_unique<QPainterDrawContext>(image_);
    dc_->SetDrawStyle(painter_->look.drawing);
    painter_->Paint(doc, *dc_, size_);
  }
  void Refresh(CQwellDoc& doc) { painter_->Refresh(doc, *dc_, size_); }
  // The picture; nothing is drawn into it afterwards.
  const QImage& Finish() {
    dc_.reset();
    return image_;
  }

 private:
  // Declared before the draw context that draws into it: members are destroyed in reverse order,
  // so the image outlives the context.
  QImage image_;
  Size size_;
  std::unique_ptr<DisplayPainter> painter_;
  std::unique_ptr<QPainterDrawContext> dc_;
};

// Applies the control record a file holds through the link's dispatcher; false after the
// message on standard error.
bool ApplyRecord(RecordHost& host, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "qwell-sim: cannot read %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
    return false;
  }
  // One byte more than a record tells a longer file from one.
  const QByteArray bytes = file.read(qint64(ControlRecord::kSize) + 1);
  ControlRecord record;
  const RecordFault fault = ParseRecord(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())), record);
  if (fault != RecordFault::None) {
    std::fprintf(stderr, "qwell-sim: %s is not a control record: %s\n", qPrintable(path), RecordFaultText(fault));
    return false;
  }
  const LinkOutcome outcome = DispatchRecord(host, record);
  if (outcome.refusal) {
    std::fprintf(stderr, "qwell-sim: the record of %s (message %d) was refused: %s\n", qPrintable(path),
                 record.messageType, outcome.refusal);
    return false;
  }
  return true;
}

// The view the edits are made in: --view (else the one the document opens in), of --size.
CQwellView EditingView(const CQwellDoc& doc, const RunOptions& options) {
  CQwellView view;
  view.InitFromDocument(doc);
  if (options.view) view.viewIndex = *options.view;
  view.UpdateAxis();
  return view;
}

// Applies the edits of the command line; false after the message on standard error.
bool ApplyEdits(CQwellDoc& doc, const RunOptions& options, RecordHost& records) {
  std::vector<std::uint8_t> clipboard;
  EditingCommands::Context context;
  context.viewIndex = options.view.value_or(EditingCommands::kNoView);
  context.clipboard = &clipboard;
  for (const Edit& edit : options.edits) {
    if (edit.kind == Edit::kRecord) {
      if (!ApplyRecord(records, edit.names.front())) return false;
      continue;
    }
    if (edit.kind == Edit::kSelect) {
      for (const QString& name : edit.names) {
        CQWObject* obj = doc.world->FindByName(name.toStdString());
        if (!obj) {
          std::fprintf(stderr, "qwell-sim: the world has no object named \"%s\"\n", qPrintable(name));
          return false;
        }
        obj->SetSelected(true);
      }
      continue;
    }
    if (edit.kind == Edit::kInsert) {
      const CQwellView view = EditingView(doc, options);
      InsertPlace place = InsertPlacement::CentreOf(doc, view, options.width, options.height);
      if (edit.at) place.at = *edit.at;
      if (!Insert(doc, edit.insertKind, place)) {
        std::fprintf(stderr, "qwell-sim: a bond needs two selected bodies with no bond between them\n");
        return false;
      }
      continue;
    }
    if (edit.kind == Edit::kSet) {
      std::string message;
      const std::vector<CQWObject*> objects = EditedObjects(doc);
      if (!SetObjectPropertyText(doc, objects, edit.names[0].toStdString(), edit.names[1].toStdString(), &message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return false;
      }
      continue;
    }
    const int id = edit.kind == Edit::kUndo ? cmd::kUndo : edit.command;
    if (!EditingCommands::Run(doc, id, context)) {
      std::fprintf(stderr, "Command %d is not available for this selection.\n", id);
      return false;
    }
  }
  return true;
}

int Run(const QStringList& args) {
  std::string error;
  const std::optional<RunOptions> options = ParseRun(args, &error);
  if (!options) return UsageError(error.c_str());

  HeadlessHost host;
  std::unique_ptr<CQwellDoc> doc = options->file.isEmpty() ? NewWorld(options->world) : OpenFile(options->file);
  if (!doc) return 1;
  doc->host = &host;
  // Named as the program names it: by its file, or as the first new document.
  RecordHost records(*doc, options->file.isEmpty() ? "Qwl1" : QFileInfo(options->file).fileName().toStdString(),
                     options->view.value_or(0));
  doc->allPairs = options->allPairs ? 1 : 0;
  // The picture's view opens before the edits, framed as a window of the program opens on a new
  // document: an insert lands in its middle.
  std::unique_ptr<ViewPicture> viewPicture;
  if (!options->png.isEmpty() && !options->display) {
    viewPicture = std::make_unique<ViewPicture>(*doc, options->view.value_or(0), Size{options->width, options->height},
                                                options->style);
  }
  if (!ApplyEdits(*doc, *options, records)) return 1;
  std::unique_ptr<DisplayPicture> picture;
  if (options->display) {
    DisplayRef display;
    if (!FindDisplay(*doc, *options->display, &display)) {
      std::fprintf(stderr, "qwell-sim: the document has no data display %d\n", *options->display);
      return 1;
    }
    picture = std::make_unique<DisplayPicture>(*doc, display, Size{options->width, options->height}, options->style);
    host.refreshFrame = [&picture](CQwellDoc& d) { picture->Refresh(d); };
  }
  std::unique_ptr<QFile> table;
  if (!options->csv.isEmpty()) {
    table = OpenOutput(options->csv);
    if (!table || !WriteText(*table, TraceTableHeader(*doc))) return 1;
  }

  // Shots are played with the cue, which the game hands to a view that takes the mouse.
  const auto snookerGame = [&doc]() -> CSnookerParent* {
    auto* game = dynamic_cast<CSnookerParent*>(doc->world.get());
    if (!game) std::fprintf(stderr, "qwell-sim: --shot needs a snooker world\n");
    return game;
  };
  if (!options->shots.empty() && !snookerGame()) return 1;
  // Each step is a tick of the program of one step, the traces sampling and the bars following
  // every --sample steps; the row is what the traces recorded. False when the row could not be
  // written.
  const auto tick = [&](long long step) {
    const bool refreshed = (step + 1) % options->sample == 0;
    RunTick(*doc, {.steps = 1, .refreshBars = refreshed});
    return !refreshed || !table || WriteText(*table, TraceTableRow(*doc));
  };
  // The tick just run found the world's numbers no longer finite: it stopped, and says so.
  const auto becameUnstable = [&doc](bool wasStable) {
    if (!wasStable || !doc->unstableSince) return false;
    std::fprintf(stderr, "%s\n", doc->UnstableMessage().c_str());
    return true;
  };

  const bool progress = isatty(STDERR_FILENO);
  const double until = options->until.value_or(0.0);
  const long long total = options->steps.value_or(0);
  int shownPercent = -1;
  // A world that rewinds itself (the crash worlds, every 1.5 s) runs on: the time it ran
  // before each rewind counts towards --until.
  double rewoundTime = 0.0;
  for (long long step = 0;; ++step) {
    if (options->steps ? step >= total : rewoundTime + doc->simTime >= until) break;
    if (!doc->IsPlaying()) {
      std::fprintf(stderr, "qwell-sim: the simulation paused itself at t = %g s\n", doc->simTime);
      break;
    }
    const bool stable = !doc->unstableSince;
    if (!tick(step)) return 1;
    if (becameUnstable(stable)) break;
    // A posted rewind runs after the tick, as the program's does.
    if (host.rewindPosted) {
      host.rewindPosted = false;
      rewoundTime += doc->simTime - doc->startTime;
      doc->Rewind();
    }
    if (progress) {
      const double done = options->steps ? double(step + 1) / double(total) : (rewoundTime + doc->simTime) / until;
      const int percent = int(100.0 * done);
      if (percent != shownPercent) {
        shownPercent = percent;
        std::fprintf(stderr, "\r%3d%%  t = %g s", percent, rewoundTime + doc->simTime);
      }
    }
  }
  if (progress) std::fprintf(stderr, "\n");

  // The game of now: the steps before may have rewound the world.
  CSnookerParent* game = nullptr;
  if (!options->shots.empty()) {
    if (!(game = snookerGame())) return 1;
    if (QWRemoteTarget* controller = game->GetMouseController()) controller->SetTouched(1);
  }
  // Steps until every ball rests; false after the message on standard error.
  long long shotSteps = 0;
  const auto runUntilRest = [&] {
    const double limit = doc->simTime + kShotTimeLimit;
    do {
      const bool stable = !doc->unstableSince;
      if (!tick(shotSteps++) || becameUnstable(stable)) return false;
      // A rewind would end the game between the shots: nothing of the shots would be left.
      if (host.rewindPosted) {
        std::fprintf(stderr, "qwell-sim: the document rewinds itself at t = %g s, before the shots end\n",
                     doc->simTime);
        return false;
      }
      if (doc->simTime > limit) {
        std::fprintf(stderr, "qwell-sim: the balls still move %g s after the shot\n", kShotTimeLimit);
        return false;
      }
    } while (!game->AllBallsAtRest());
    return true;
  };
  for (const auto& [angle, speed] : options->shots) {
    // A game that has not yet seen its balls at rest looks at them first.
    if (!game->gameStarted && !runUntilRest()) return 1;
    if (!game->PlayShot(float(angle * 3.14159265358979 / 180.0), float(speed))) {
      std::fprintf(stderr, "qwell-sim: a shot needs every ball at rest, and the balls still move at t = %g s\n",
                   doc->simTime);
      return 1;
    }
    if (!runUntilRest()) return 1;
  }
  if (table && !table->flush()) return 1;

  if (picture && !SavePng(picture->Finish(), options->png)) return 1;
  if (viewPicture && !SavePng(viewPicture->Paint(*doc), options->png)) return 1;
  if (options->hash) {
    std::printf("%016llx\n", static_cast<unsigned long long>(WorldStateHash(doc->world.get()).Value()));
  }
  // The account is for a run that was told to put its result nowhere else.
  if (options->json.isEmpty() && options->png.isEmpty() && options->csv.isEmpty() && options->save.isEmpty() &&
      !options->hash) {
    PrintSummary(*doc, options->file.isEmpty() ? QString::fromUtf8(WorldAt(options->world)->name)
                                               : QFileInfo(options->file).fileName());
  }
  if (!options->save.isEmpty() && !SaveFile(*doc, options->save)) return 1;
  if (!options->json.isEmpty()) {
    QJsonObject more;
    if (const auto* snooker = dynamic_cast<const CSnookerParent*>(doc->world.get())) {
      more["snooker"] = SnookerToJson(*snooker);
    }
    if (!WriteJson(*doc, options->json, more)) return 1;
  }
  // A run that became unstable says what it shows, but does not pass for a sound one.
  return doc->unstableSince ? 1 : 0;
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
  qw::RegisterSnookerGame(qw::ClassRegistry::Global());
  qw::LocatePlanetMap();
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
  if (command == "tree") return Tree(args);
  return UsageError("unknown command");
}
