#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QPaintDevice;
class QPrinter;
class QTransform;

namespace qw {

class MainFrame;

// A view that can be printed and exported: the picture it shows, leaving out the selection,
// which is the editing's and not the lesson's.
class PrintableView {
 public:
  virtual ~PrintableView() = default;
  // The view's size on the screen; the printed picture keeps its proportions.
  virtual QSize PictureSize() const = 0;
  // Draws the view as printed: its PictureSize() in units onto the page through toPage, with
  // lines at least hairline units wide.
  virtual void PaintPrinted(QPaintDevice& page, const QTransform& toPage, double hairline) = 0;
  // The picture as the screen shows it.
  virtual QImage ExportedPicture() = 0;
};

// The narrowest line on paper, in points: thinner ones vanish in print and in a preview.
constexpr double kLeastPrintedLinePoints = 0.5;

// Prints a view on one page of the printer, as large as the page holds it.
void PrintView(PrintableView& view, QPrinter& printer);
// Pages of a view wider than it is tall are turned on their side.
void OrientFor(PrintableView& view, QPrinter& printer);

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
