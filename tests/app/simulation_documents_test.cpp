#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/command_registry.h"
#include "app/file_dialogs.h"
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
#include "platform/settings_store.h"
#include "support/manual_tick_timer.h"
#include "when_modal.h"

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

// Export View writes the view as the screen shows it (PNG), or as printed (PDF): on a page
// turned for a wide view, as large as the page holds it. Both leave out the selection.
// Rendered, the PDF's page shows the screen's picture scaled up into the page's printable
// area: the dark pixels (balls, walls and floor) agree but for a few at edges.
TEST_F(SimulationDocumentsTest, ExportViewWritesThePictureOrThePrintedPage) {
  auto* view = static_cast<SimulationView*>(app->Frame().ActiveView());
  ASSERT_TRUE(view);
  view->resize(400, 300);
  app->Frame().Commands().Execute(cmd::kPause);
  QTemporaryDir dir;
  QString target;
  app->Printing().chooseExportFile = [&target] { return target; };
  const auto rgb = [](const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); };
  const QImage unselected = rgb(view->grab().toImage());
  CQwellDoc& doc = DocOf(app->Frame().Children()[0]);
  CQWObject* ball = doc.world->children.back().get();
  ball->SetSelected(true);
  doc.UpdateAllViews(Hint::Everything);
  ASSERT_NE(rgb(view->grab().toImage()), unselected);

  target = dir.filePath("balls1.png");
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kExportView));
  EXPECT_EQ(rgb(QImage(target)), unselected);

  target = dir.filePath("balls1.pdf");
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kExportView));
  EXPECT_TRUE(ball->IsSelected());
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(target), QPdfDocument::Error::None);
  ASSERT_EQ(pdf.pageCount(), 1);
  EXPECT_GT(pdf.pagePointSize(0).width(), pdf.pagePointSize(0).height());
  constexpr int kDpi = 144;
  const QImage page = pdf.render(0, (pdf.pagePointSize(0) * kDpi / 72.0).toSize());
  // The page renders on transparent paper, the printed picture on white.
  QImage rendered(page.size(), QImage::Format_RGB32);
  rendered.fill(Qt::white);
  QPainter(&rendered).drawImage(0, 0, page);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageOrientation(QPageLayout::Landscape);
  const QRectF paper = printer.pageLayout().paintRectPixels(kDpi);
  const double k = std::min(paper.width() / 400.0, paper.height() / 300.0);
  const QRectF fitted(paper.left() + (paper.width() - 400 * k) / 2, paper.top() + (paper.height() - 300 * k) / 2,
                      400 * k, 300 * k);
  EXPECT_NEAR(fitted.height(), paper.height(), 1.0);
  EXPECT_LT(fitted.width(), paper.width());

  // Brought back to the screen's size, the page's picture is the screen's: lines, outlines and
  // hatches give every patch of 10 x 10 pixels about the darkness it has on the screen.
  const QImage back =
      rgb(rendered.copy(fitted.toRect()).scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  const auto darkness = [](const QImage& image, int left, int top) {
    int sum = 0;
    for (int y = top; y < top + 10; ++y) {
      for (int x = left; x < left + 10; ++x) sum += 255 - qGray(image.pixel(x, y));
    }
    return sum / 100;
  };
  int inked = 0, differing = 0;
  for (int top = 0; top < 300; top += 10) {
    for (int left = 0; left < 400; left += 10) {
      const int want = darkness(unselected, left, top), got = darkness(back, left, top);
      inked += want > 10;
      differing += std::abs(want - got) > 20;
    }
  }
  EXPECT_GT(inked, 100);
  EXPECT_LT(differing, inked / 20) << inked << " patches with ink";
}

// A view so wide that its pixels shrink below half a point on paper still prints its lines
// half a point wide: the floor, rendered at four dots a point, is two dots thick or more.
TEST_F(SimulationDocumentsTest, PrintedLinesAreAtLeastHalfAPointWide) {
  auto* view = static_cast<SimulationView*>(app->Frame().ActiveView());
  view->resize(2400, 300);
  app->Frame().Commands().Execute(cmd::kPause);
  QTemporaryDir dir;
  QString target = dir.filePath("wide.pdf");
  app->Printing().chooseExportFile = [&target] { return target; };
  ASSERT_TRUE(app->Frame().Commands().Execute(cmd::kExportView));
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(target), QPdfDocument::Error::None);
  const QImage page = pdf.render(0, (pdf.pagePointSize(0) * 4).toSize());
  // Down a column right of the balls, the floor is the one dark run.
  const int x = page.width() * 9 / 10;
  int thickest = 0;
  for (int y = 0, run = 0; y < page.height(); ++y) {
    run = qAlpha(page.pixel(x, y)) > 128 && qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
    thickest = std::max(thickest, run);
  }
  EXPECT_GE(thickest, 2);
}

// Saving and opening go through the document file; a bad file is refused with the system's message.
TEST_F(SimulationDocumentsTest, SaveAndOpen) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("balls.qw").toStdString();
  auto* first = static_cast<SimulationDocument*>(app->Frame().ActiveDocument());
  // The file keeps the view the window showed.
  app->Frame().ActiveView()->SetViewIndex(2);
  ASSERT_TRUE(first->Save(path));
  EXPECT_EQ(first->PathName(), path);
  CQwellDoc reread;
  ASSERT_TRUE(LoadDocumentFile(reread, path, nullptr));
  EXPECT_EQ(reread.savedViewIndex, 2);
  ASSERT_TRUE(app->OpenDocument(dir.filePath("balls.qw")));
  ASSERT_TRUE(app->Frame().ActiveDocument());

  // The refusal names the file and says what is wrong with it, after the system's message.
  QFile saved(dir.filePath("balls.qw"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray whole = saved.readAll();
  const struct {
    const char* name;
    QByteArray bytes;
    const char* notice;
  } refused[] = {
      {"notes.qw", "not a document", "This is not a Quarkwell document!\n\nnotes.qw: it is a text file."},
      {"cut.qw", whole.left(300),
       "Unexpected file format.\n\ncut.qw: the file ends after 300 of its bytes, in the middle of the document."},
      {"empty.qw", "", "Unexpected file format.\n\nempty.qw: it is empty."},
  };
  auto& notices = static_cast<ScriptedNotifier&>(*GlobalContext().notifier).notices;
  for (const auto& r : refused) {
    QFile bad(dir.filePath(r.name));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(r.bytes);
    bad.close();
    notices.clear();
    EXPECT_FALSE(app->OpenDocument(dir.filePath(r.name)));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.back().text, r.notice);
  }
  EXPECT_EQ(app->Frame().Children().size(), 1u);
}

// Save As suggests the window's name, starts in the folder a file was last chosen in and gives
// a name typed without an extension the program's, so that Open, which starts there too, shows
// the file. Export View does the same with the kind of picture chosen.
TEST_F(SimulationDocumentsTest, FileDialogsSuggestTheNameAddTheExtensionAndRememberTheFolder) {
  QTemporaryDir dir;
  FileDialogs::RememberFolderOf(dir.filePath("earlier.qw"));
  struct Seen {
    QString name, folder;
    QStringList files;
  } seen;
  // Answers the file dialog with typed (a name in its folder, or nothing: cancel), of kind filter.
  const auto answer = [&seen](const QString& typed, const QString& filter = {}) {
    test::WhenModal([&seen, typed, filter](QDialog* shown) {
      auto* dialog = qobject_cast<QFileDialog*>(shown);
      ASSERT_NE(dialog, nullptr);
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      seen = {name->text(), dialog->directory().absolutePath(), dialog->directory().entryList(QDir::Files)};
      if (typed.isEmpty()) return dialog->reject();
      if (!filter.isEmpty()) dialog->selectNameFilter(filter);
      // As typed: no file of the list chosen, and the name in the field.
      dialog->selectFile(typed);
      name->setText(typed);
      shown->accept();
    });
  };
  CommandRegistry& commands = app->Frame().Commands();

  answer(QStringLiteral("lesson"));
  ASSERT_TRUE(commands.Execute(cmd::kFileSaveAs));
  EXPECT_EQ(seen.name, "Qwl1.qw");
  EXPECT_EQ(seen.folder, dir.path());
  const QString lesson = dir.filePath("lesson.qw");
  EXPECT_TRUE(QFileInfo::exists(lesson));
  EXPECT_EQ(app->Frame().ActiveDocument()->PathName(), lesson.toStdString());

  // Save As again starts from the file itself; the name typed without its extension is a file
  // that is there, which the dialog did not know to ask about.
  auto& notifier = static_cast<ScriptedNotifier&>(*GlobalContext().notifier);
  notifier.notices.clear();
  notifier.answers = {MessageAnswer::No};
  answer(QStringLiteral("lesson"));
  EXPECT_TRUE(commands.Execute(cmd::kFileSaveAs));
  EXPECT_EQ(seen.name, "lesson.qw");
  ASSERT_EQ(notifier.notices.size(), 1u);
  EXPECT_EQ(notifier.notices[0].text, "lesson.qw already exists.\nDo you want to replace it?");

  answer(QStringLiteral("handout"), QStringLiteral("PDF document (*.pdf)"));
  ASSERT_TRUE(commands.Execute(cmd::kExportView));
  EXPECT_EQ(seen.name, "lesson.png");
  EXPECT_GT(QFileInfo(dir.filePath("handout.pdf")).size(), 0);

  // The folder is kept in the settings, for the next run as for the Open dialog.
  EXPECT_EQ(GlobalContext().settings->GetString("Settings", "LastFolder", ""), dir.path().toStdString());
  answer({});
  ASSERT_TRUE(commands.Execute(cmd::kFileOpen));
  EXPECT_EQ(seen.folder, dir.path());
  EXPECT_TRUE(seen.files.contains("lesson.qw"));
}

// Whatever modal dialog opens, the running simulation stands still behind it and goes on once
// it closes; a paused one stays paused.
TEST_F(SimulationDocumentsTest, ModalDialogsPauseTheSimulationWhileTheyAreOpen) {
  CommandRegistry& commands = app->Frame().Commands();
  ShellDocument* running = app->Frame().ActiveDocument();
  for (const int id : {cmd::kFileOpen, cmd::kFileSaveAs, cmd::kExportView, cmd::kAbout}) {
    bool playingBehind = true;
    test::WhenModal([&](QDialog* dialog) {
      playingBehind = running->IsPlaying();
      dialog->reject();
    });
    commands.Execute(id);
    EXPECT_FALSE(playingBehind) << id;
    EXPECT_TRUE(running->IsPlaying()) << id;
  }
  ASSERT_TRUE(commands.Execute(cmd::kPause));
  test::WhenModal([](QDialog* dialog) { dialog->reject(); });
  commands.Execute(cmd::kAbout);
  EXPECT_FALSE(running->IsPlaying());
}

TEST(FileDialogs, ANameWithoutAnExtensionGetsTheFiltersOwn) {
  const QString qw = QStringLiteral("Quarkwell Files (*.qw)");
  const struct {
    const char* typed;
    QString filter;
    const char* written;
  } cases[] = {
      {"/tmp/lesson", qw, "/tmp/lesson.qw"},
      {"/tmp/lesson.", qw, "/tmp/lesson.qw"},
      {"/tmp/lesson.qw", qw, "/tmp/lesson.qw"},
      {"/tmp/lesson.v2", qw, "/tmp/lesson.v2"},
      {"/tmp/v1.0/lesson", qw, "/tmp/v1.0/lesson.qw"},
      {"/tmp/shot", QStringLiteral("PDF document (*.pdf)"), "/tmp/shot.pdf"},
      {"/tmp/any", QStringLiteral("All Files (*)"), "/tmp/any"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileDialogs::WithExtension(QString::fromLatin1(c.typed), c.filter), c.written);
}

// Exit asks each edited document before it goes, named as its window is titled: the file's
// name, or "Qwl<n>" for a document without one. A document that only ran is not edited.
TEST_F(SimulationDocumentsTest, ExitAsksEachEditedDocumentByItsWindowsName) {
  QTemporaryDir dir;
  ASSERT_TRUE(
      static_cast<SimulationDocument*>(app->Frame().ActiveDocument())->Save(dir.filePath("lesson.qw").toStdString()));
  ASSERT_TRUE(app->NewDocument());
  ASSERT_TRUE(app->NewDocument());
  const std::vector<ChildWindow*> children = app->Frame().Children();
  ASSERT_EQ(children.size(), 3u);
  CommandRegistry& commands = app->Frame().Commands();
  for (ChildWindow* edited : {children[0], children[2]}) {
    app->Frame().MdiArea()->setActiveSubWindow(edited);
    DocOf(edited).world->children.back()->SetSelected(true);
    ASSERT_TRUE(commands.Execute(cmd::kDelete));
  }
  app->Frame().MdiArea()->setActiveSubWindow(children[1]);
  QApplication::processEvents();
  for (int i = 0; i < 10; ++i) {
    clock.Advance(50);
    documents.Clock().OnTimer();
  }
  ASSERT_GT(DocOf(children[1]).simTime, 0.0);

  auto& notifier = static_cast<ScriptedNotifier&>(*GlobalContext().notifier);
  const auto questions = [&notifier] {
    std::vector<std::string> texts;
    for (const auto& n : notifier.notices) {
      if (n.kind == ScriptedNotifier::Notice::Message) texts.push_back(n.text);
    }
    return texts;
  };
  notifier.notices.clear();
  notifier.answers = {MessageAnswer::Cancel};
  EXPECT_FALSE(app->Frame().close());
  EXPECT_EQ(questions(), std::vector<std::string>{"Save changes to lesson.qw?"});

  notifier.notices.clear();
  notifier.answers = {MessageAnswer::No, MessageAnswer::No};
  EXPECT_TRUE(app->Frame().close());
  EXPECT_EQ(questions(), (std::vector<std::string>{"Save changes to lesson.qw?", "Save changes to Qwl3?"}));
}

// Paste puts the copy a step down and to the right of the original in the active view, a step
// further each time, and selects the copy alone, so that the next drag moves only it; what
// was cut comes back where it was.
TEST_F(SimulationDocumentsTest, PasteStepsEachCopyClearOfTheLastAndSelectsItAlone) {
  CommandRegistry& commands = app->Frame().Commands();
  CQwellDoc& doc = DocOf(app->Frame().Children()[0]);
  auto* view = static_cast<SimulationView*>(app->Frame().ActiveView());
  view->resize(400, 300);
  const Vec3 step = view->PasteStep();
  // Right and down in the front view: along +x and -y.
  EXPECT_GT(step.x, 0.0f);
  EXPECT_LT(step.y, 0.0f);
  EXPECT_EQ(step.z, 0.0f);
  CQWObject* original = doc.world->children.back().get();
  const Vec3 at = original->Position();
  original->SetSelected(true);
  ASSERT_TRUE(commands.Execute(cmd::kCopy));
  for (int n = 1; n <= 2; ++n) {
    ASSERT_TRUE(commands.Execute(cmd::kPaste));
    CQWObject* copy = doc.world->children.back().get();
    EXPECT_EQ(doc.SelectedObjects(), std::vector<CQWObject*>{copy}) << n;
    EXPECT_EQ(copy->Position(), at + step * float(n)) << n;
  }
  ASSERT_TRUE(commands.Execute(cmd::kCut));
  ASSERT_TRUE(commands.Execute(cmd::kPaste));
  EXPECT_EQ(doc.world->children.back()->Position(), at + step * 2.0f);
  EXPECT_EQ(original->Position(), at);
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
    balls[0]->SetFieldKind(kind);
    balls[1]->SetFieldKind(kind);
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
      const std::string& text = notices.back().text;
      EXPECT_EQ(text.substr(0, text.find('\n')), "Unexpected file format.");
      EXPECT_NE(text.find("field2.qw: "), std::string::npos) << text;
      EXPECT_NE(text.find("a field kind no body has"), std::string::npos) << text;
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
