/*
 * Puts the active view on paper, into a print preview or into a file. Printing, preview and PDF
 * export share one path: OrientFor turns the page, then PrintView fits the picture to it and lets
 * the view paint itself through a transform. OrientFor has to come first, because the paintable
 * area that PrintView measures depends on the orientation. PNG export bypasses the printer and
 * saves the view's own image. ViewPrinting ties these to the menu commands and looks up the active
 * view afresh at each use.
 */
#include "app/view_printing.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTransform>
#include <algorithm>

#include "app/command_ids.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/qt_text.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {

// A square picture gets a portrait page, as the comparison is strict.
void OrientFor(PrintableView& view, QPrinter& printer) {
  const QSize picture = view.PictureSize();
  printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrintView(PrintableView& view, QPrinter& printer) {
  const QSize picture = view.PictureSize();
  // An empty picture would make the divisions for the scale below divide by zero.
  if (picture.isEmpty()) return;
  const int resolution = printer.resolution();
  const QSizeF page = printer.pageLayout().paintRectPixels(resolution).size();
  // As large as the page holds it, in the middle of the page.
  const double k = std::min(page.width() / picture.width(), page.height() / picture.height());
  // Qt applies the later call to a point first, so the picture is scaled and then shifted, and the
  // shift counts in page dots. A picture of 800 by 600 on a page of 6000 by 4000 gets k = 6.67 and
  // a left margin of about 333.
  QTransform toPage;
  toPage.translate((page.width() - k * picture.width()) / 2.0, (page.height() - k * picture.height()) / 2.0);
  toPage.scale(k, k);
  const double pointDots = resolution / 72.0;
  // The least width is turned from points into dots and then, by k, into picture units. At 1200
  // dots per inch and k = 6.67, half a point is 8.33 dots or 1.25 units; a result below one unit
  // is raised to 1.
  view.PaintPrinted(printer, toPage, std::max(1.0, kLeastPrintedLinePoints * pointDots / k));
}

bool ExportView(PrintableView& view, const QString& path, QString* error) {
  if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    OrientFor(view, printer);
    PrintView(view, printer);
    // PrintView reports nothing, so success is read from the printer's state and from a file that
    // is not empty.
    if (printer.printerState() != QPrinter::Error && QFileInfo(path).size() > 0) return true;
  } else if (view.ExportedPicture().save(path, "PNG")) {
    return true;
  }
  *error = QStringLiteral("Cannot write %1.").arg(path);
  return false;
}

ViewPrinting::ViewPrinting(MainFrame& frame)
    : QObject(&frame), frame_(frame), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  chooseExportFile = [this] {
    const QString name = QFileInfo(frame_.DocumentName(frame_.ActiveDocument())).completeBaseName();
    return FileDialogs::AskSave(&frame_, QStringLiteral("Export View"),
                                {QStringLiteral("PNG picture (*.png)"), QStringLiteral("PDF document (*.pdf)")},
                                name + QStringLiteral(".png"));
  };
  CommandRegistry& c = frame_.Commands();
  const auto whenPrintable = [this](CommandState& state) { state.enabled = ActiveView() != nullptr; };
  // Binds a member function to a command. The view is looked up when the command runs, not when
  // the handler is set, and nothing happens if there is none by then.
  const auto onActive = [this](void (ViewPrinting::*act)(PrintableView&)) {
    return [this, act] {
      if (PrintableView* view = ActiveView()) (this->*act)(*view);
    };
  };
  c.SetHandler(cmd::kFilePrint, onActive(&ViewPrinting::Print), whenPrintable);
  c.SetHandler(cmd::kFilePrintPreview, onActive(&ViewPrinting::Preview), whenPrintable);
  c.SetHandler(cmd::kExportView, onActive(&ViewPrinting::Export), whenPrintable);
  c.SetHandler(cmd::kFilePrintSetup, [this] { QPageSetupDialog(printer_.get(), &frame_).exec(); });
}

// Defined here because the unique_ptr needs the complete QPrinter to delete it, and the header
// only declares that class.
ViewPrinting::~ViewPrinting() = default;

// Null both without an active view and for one that is not printable; the commands are disabled by
// the same answer.
PrintableView* ViewPrinting::ActiveView() const { return dynamic_cast<PrintableView*>(frame_.ActiveView()); }

void ViewPrinting::Print(PrintableView& view) {
  OrientFor(view, *printer_);
  QPrintDialog dialog(printer_.get(), &frame_);
  if (dialog.exec() == QDialog::Accepted) PrintView(view, *printer_);
}

void ViewPrinting::Preview(PrintableView& view) {
  OrientFor(view, *printer_);
  QPrintPreviewDialog preview(printer_.get(), &frame_);
  // The preview asks for its pages through this signal and passes the printer to draw on.
  // Capturing view by reference holds because the dialog lives no longer than this call.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [&view](QPrinter* printer) { PrintView(view, *printer); });
  preview.exec();
}

void ViewPrinting::Export(PrintableView& view) {
  const QString path = chooseExportFile();
  if (path.isEmpty()) return;
  QString error;
  if (!ExportView(view, path, &error)) {
    GlobalContext().notifier->MessageBox(ToStdString(error), MessageButtons::Ok, MessageIcon::Error);
  }
}

}  // namespace qw
