#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/command_registry.h"
#include "app/main_frame.h"
#include "app/qwell_app.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "app/simulation_view.h"
#include "app/view_printing.h"
#include "compound/compound_object.h"
#include "core/simple_object.h"
#include "doc/camera.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "support/manual_tick_timer.h"

namespace qw {
namespace {

class SimulationDocumentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    // As the program does at start: copies and snapshots read objects back by class name.
    RegisterDocumentClasses(ClassRegistry::Global());
    app = std::make_unique<QwellApp>(documents);
    app->frameCreated = [this](MainFrame& frame) { documents.AttachFrame(frame); };
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
  }
  void TearDown() override {
    app.reset();
    ResetGlobalContext();
  }
  CQwellDoc& DocOf(ChildWindow* child) { return static_cast<SimulationDocument*>(child->Document())->Doc(); }

  FakeClock clock;
  test::ManualTickTimer timer;
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<QwellApp> app;
};

// The clock follows the document of the active window; only that document moves.
TEST_F(SimulationDocumentsTest, TheClockRunsTheActiveDocumentOnly) {
  ASSERT_TRUE(app->NewDocument());
  const auto& children = app->Frame().Children();
  ASSERT_EQ(children.size(), 2u);
  for (ChildWindow* child : children) {
    app->Frame().MdiArea()->setActiveSubWindow(child);
    QApplication::processEvents();
    EXPECT_EQ(documents.Clock().BoundDocument(), &DocOf(child));
  }
  CQwellDoc& first = DocOf(children[0]);
  CQwellDoc& second = DocOf(children[1]);
  clock.Advance(50);
  documents.Clock().OnTimer();
  EXPECT_EQ(first.simTime, 0.0);
  EXPECT_GT(second.simTime, 0.0);
  EXPECT_EQ(documents.Clock().StepsPerTick(), 50u);

  // Pause stops the run; Rewind rebuilds the world at time 0.
  app->Frame().Commands().Execute(cmd::kPause);
  const double paused = second.simTime;
  documents.Clock().OnTimer();
  EXPECT_EQ(second.simTime, paused);
  app->Frame().Commands().Execute(cmd::kRewind);
  EXPECT_EQ(second.simTime, 0.0);
  ASSERT_TRUE(second.world);
  EXPECT_EQ(second.world->children.size(), 24u);
}

// The view's picture is painted through the plane-view painter: not blank.
TEST_F(SimulationDocumentsTest, TheViewPaintsTheWorld) {
  auto* view = static_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_TRUE(view);
  view->resize(400, 300);
  view->Repaint();
  const QImage& picture = view->Picture();
  int dark = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 500);
}

// Rewind repaints every view of the document, paused as well as playing.
TEST_F(SimulationDocumentsTest, RewindWhilePausedRepaintsTheViews) {
  auto* view = static_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_TRUE(view);
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kNewWindow));
  auto* second = static_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_NE(second, view);
  for (SimulationView* v : {view, second}) v->resize(400, 300);
  const QImage atStart = view->grab().toImage();
  for (int i = 0; i < 20; ++i) {
    clock.Advance(50);
    documents.Clock().OnTimer();
  }
  app->Frame().Commands().Execute(cmd::kPause);
  ASSERT_NE(view->grab().toImage(), atStart);
  ASSERT_NE(second->grab().toImage(), atStart);

  app->Frame().Commands().Execute(cmd::kRewind);
  EXPECT_EQ(view->grab().toImage(), atStart);
  EXPECT_EQ(second->grab().toImage(), atStart);
}

// Export View writes the view as the screen shows it (PNG) or as printed (PDF). Rendering the
// PDF's page at the printing resolution gives the printed picture where the paper's margins
// put it: the dark pixels (balls, walls and floor) agree but for a few at edges.
TEST_F(SimulationDocumentsTest, ExportViewWritesThePictureOrThePrintedPage) {
  auto* view = static_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_TRUE(view);
  view->resize(400, 300);
  QTemporaryDir dir;
  QString target;
  app->Printing().chooseExportFile = [&target] { return target; };

  target = dir.filePath("balls1.png");
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kExportView));
  const auto rgb = [](const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); };
  EXPECT_EQ(rgb(QImage(target)), rgb(view->grab().toImage()));

  target = dir.filePath("balls1.pdf");
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kExportView));
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(target), QPdfDocument::Error::None);
  ASSERT_EQ(pdf.pageCount(), 1);
  constexpr int kDpi = 300;
  const QImage page = pdf.render(0, (pdf.pagePointSize(0) * kDpi / 72.0).toSize());
  // The page renders on transparent paper, the printed picture on white.
  QImage rendered(page.size(), QImage::Format_RGB32);
  rendered.fill(Qt::white);
  QPainter(&rendered).drawImage(0, 0, page);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QRect paper = printer.pageLayout().paintRectPixels(kDpi);
  QImage expected(rendered.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  QPainter(&expected).drawImage(paper.topLeft(), view->PrintedPage(paper.size(), kDpi));

  // Scaling to the page's dots may move a line by a dot: a dark pixel is matched by one
  // within a dot of it in the other picture.
  const auto darkNear = [](const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const QPoint p(x + dx, y + dy);
        if (image.rect().contains(p) && qGray(image.pixel(p)) < 128) return true;
      }
    }
    return false;
  };
  int dark = 0, differing = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const bool want = qGray(expected.pixel(x, y)) < 128, got = qGray(rendered.pixel(x, y)) < 128;
      dark += want;
      differing += (want && !darkNear(rendered, x, y)) || (got && !darkNear(expected, x, y));
    }
  }
  EXPECT_GT(dark, 5000);
  EXPECT_LT(differing, dark / 20) << dark << " dark pixels";
}

// Saving and opening go through the document file; a bad file is refused with the system's message.
TEST_F(SimulationDocumentsTest, SaveAndOpen) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("balls.qw").toStdString();
  auto* first = static_cast<SimulationDocument*>(app->Frame().ActiveDocument());
  ASSERT_TRUE(first->Save(path));
  EXPECT_EQ(first->PathName(), path);
  ASSERT_TRUE(app->OpenDocument(dir.filePath("balls.qw")));
  ASSERT_TRUE(app->Frame().ActiveDocument());

  QFile bad(dir.filePath("bad.qw"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a document");
  bad.close();
  auto& notices = static_cast<ScriptedNotifier&>(*GlobalContext().notifier).notices;
  notices.clear();
  EXPECT_FALSE(documents.OpenDocument(dir.filePath("bad.qw").toStdString()));
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().text, "This is not a Quarkwell document!");
}

// A save records which view the active window shows, so that the file opens in that view,
// and whether that window was maximized: one word of the file, just before the tool-bar layout.
TEST_F(SimulationDocumentsTest, ASaveRecordsTheActiveViewAndWhetherItsWindowIsMaximized) {
  QTemporaryDir dir;
  const QString path = dir.filePath("top.qw");
  auto* document = static_cast<SimulationDocument*>(app->Frame().ActiveDocument());
  app->Frame().ActiveView()->SetViewIndex(2);
  const auto saved = [&](bool maximized) {
    ChildWindow* child = app->Frame().ActiveChild();
    maximized ? child->showMaximized() : child->showNormal();
    EXPECT_TRUE(document->Save(path.toStdString()));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  };
  const QByteArray normal = saved(false), maximized = saved(true);
  EXPECT_EQ(document->Doc().savedViewIndex, 2);
  ASSERT_EQ(normal.size(), maximized.size());
  qsizetype at = 0;
  while (at < normal.size() && normal[at] == maximized[at]) ++at;
  ASSERT_LT(at, normal.size());
  EXPECT_EQ(normal.mid(at + 1), maximized.mid(at + 1));
  EXPECT_EQ(maximized.mid(at - 2, 18), QByteArray::fromHex("0000"
                                                           "0100"
                                                           "02000000"
                                                           "00000000"
                                                           "00000000"
                                                           "0000"));
  EXPECT_EQ(normal[at], '\0');

  ASSERT_TRUE(app->OpenDocument(path));
  EXPECT_EQ(app->Frame().ActiveView()->ViewIndex(), 2);
}

// Objects go from one document to another through the system clipboard, and every edit is
// undone from the Edit menu's commands; a camera deleted in one view moves the others.
TEST_F(SimulationDocumentsTest, CopyPasteUndoAndCamerasThroughTheFrame) {
  CommandRegistry& commands = app->Frame().Commands();
  CQwellDoc& first = DocOf(app->Frame().Children()[0]);
  const std::size_t count = first.world->children.size();
  EXPECT_FALSE(commands.State(cmd::kCopy).enabled);
  first.world->children.back()->SetSelected(true);
  ASSERT_TRUE(commands.Execute(cmd::kCopy));
  ASSERT_TRUE(commands.Execute(cmd::kDelete));
  EXPECT_EQ(first.world->children.size(), count - 1);
  ASSERT_TRUE(commands.Execute(cmd::kUndo));
  EXPECT_EQ(first.world->children.size(), count);
  ASSERT_TRUE(commands.Execute(cmd::kRedo));
  EXPECT_EQ(first.world->children.size(), count - 1);

  ASSERT_TRUE(app->NewDocument());
  CQwellDoc& second = DocOf(app->Frame().Children()[1]);
  ASSERT_EQ(app->Frame().ActiveDocument(), app->Frame().Children()[1]->Document());
  EXPECT_TRUE(commands.State(cmd::kPaste).enabled);
  ASSERT_TRUE(commands.Execute(cmd::kPaste));
  EXPECT_EQ(second.world->children.size(), count + 1);
  EXPECT_EQ(second.SelectedObjects().size(), 1u);
  ASSERT_TRUE(commands.Execute(cmd::kUndo));
  EXPECT_EQ(second.world->children.size(), count);

  // Two views of the second document on cameras 0 and 2; camera 1 goes from the first view.
  ASSERT_TRUE(commands.Execute(cmd::kNewWindow));
  ShellView* other = app->Frame().ActiveView();
  other->SetViewIndex(5);
  app->Frame().MdiArea()->setActiveSubWindow(app->Frame().Children()[1]);
  app->Frame().ActiveView()->SetViewIndex(4);
  ASSERT_TRUE(commands.Execute(cmd::kDeleteCamera));
  EXPECT_EQ(second.cameras.size(), 3u);
  EXPECT_EQ(app->Frame().ActiveView()->ViewIndex(), 3);
  EXPECT_EQ(other->ViewIndex(), 4);
  ASSERT_TRUE(commands.Execute(cmd::kCreateCamera));
  EXPECT_EQ(app->Frame().ActiveView()->ViewIndex(), 6);
}

// Two balls of "balls1" made field-like in the file open and run through the program's clock; a
// field kind no body has is refused with the system's message.
TEST_F(SimulationDocumentsTest, FieldLikeBallsRunAndAnUnknownFieldKindIsRefused) {
  QTemporaryDir dir;
  CQwellDoc& doc = DocOf(app->Frame().Children()[0]);
  std::vector<CQWSimpleObject*> balls;
  for (const auto& child : doc.world->children) {
    if (CQWSimpleObject* body = child->AsBody(); body && body->AsSphere()) balls.push_back(body);
  }
  ASSERT_GE(balls.size(), 2u);
  auto& notices = static_cast<ScriptedNotifier&>(*GlobalContext().notifier).notices;
  for (const int kind : {1, 2}) {
    balls[0]->fieldKind = balls[1]->fieldKind = kind;
    const QString path = dir.filePath(QStringLiteral("field%1.qw").arg(kind));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::vector<std::uint8_t> bytes = SaveDocumentBytes(doc);
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    file.close();
    notices.clear();
    if (kind == 2) {
      EXPECT_FALSE(app->OpenDocument(path));
      ASSERT_FALSE(notices.empty());
      EXPECT_EQ(notices.back().text, "Unexpected file format.");
      continue;
    }
    ASSERT_TRUE(app->OpenDocument(path));
    QApplication::processEvents();
    CQwellDoc& opened = static_cast<SimulationDocument*>(app->Frame().ActiveDocument())->Doc();
    ASSERT_EQ(documents.Clock().BoundDocument(), &opened);
    clock.Advance(50);
    documents.Clock().OnTimer();
    EXPECT_GT(opened.simTime, 0.0);
  }
}

// "Delete Current Camera" on camera 0 of the solar worlds, whose "Earth and Moon" takes its eye
// from it, then painting what the view shows now, and the undo that brings the camera back.
TEST_F(SimulationDocumentsTest, DeletingTheCameraAnotherTakesItsEyeFrom) {
  CommandRegistry& commands = app->Frame().Commands();
  for (const int world : {5, 7, 9}) {
    GlobalContext().newWorldIndex = world;
    ASSERT_TRUE(app->NewDocument());
    CQwellDoc& doc = static_cast<SimulationDocument*>(app->Frame().ActiveDocument())->Doc();
    auto* view = static_cast<SimulationView*>(app->Frame().ActiveView());
    view->SetViewIndex(3);
    const std::size_t cameras = doc.cameras.size();
    ASSERT_TRUE(commands.Execute(cmd::kDeleteCamera)) << world;
    ASSERT_EQ(doc.cameras.size(), cameras - 1) << world;
    EXPECT_EQ(doc.cameras[0]->lookFromCamera, nullptr) << world;
    view->Repaint();
    ASSERT_TRUE(commands.Execute(cmd::kUndo)) << world;
    ASSERT_EQ(doc.cameras.size(), cameras) << world;
    EXPECT_EQ(doc.cameras[1]->lookFromCamera, doc.cameras[0].get()) << world;
  }
}

}  // namespace
}  // namespace qw
