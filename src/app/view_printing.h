#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace qw {

class MainFrame;

// A view that can be printed: its picture on a page, drawn as the screen draws it but through
// the printing mapping, and the picture it shows on the screen.
class PrintableView {
 public:
  virtual ~PrintableView() = default;
  // The page's printable area, `size` device pixels at dotsPerInch, on white paper.
  virtual QImage PrintedPage(const QSize& size, int dotsPerInch) = 0;
  virtual QImage ScreenPicture() = 0;
};

// Prints a view on one page of the printer.
void PrintView(PrintableView& view, QPrinter& printer);

// Writes a view: a PNG picture as the screen shows it, or, for a name ending in ".pdf", a PDF
// page as printed. False with the reason in *error.
bool ExportView(PrintableView& view, const QString& path, QString* error);

// File > Print..., Print Preview, Print Setup... and Export View... for the active view, with
// one printer for the program that Print Setup sets up and the others use.
class ViewPrinting final : public QObject {
  Q_OBJECT

 public:
  explicit ViewPrinting(MainFrame& frame);
  ~ViewPrinting() override;

  // Replaceable for tests: the file Export View writes (empty: cancelled).
  std::function<QString()> chooseExportFile;

 private:
  PrintableView* ActiveView() const;
  void Print(PrintableView& view);
  void Preview(PrintableView& view);
  void Export(PrintableView& view);

  MainFrame& frame_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace qw
