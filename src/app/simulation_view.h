#pragma once

#include <QImage>
#include <memory>

#include "app/shell_document.h"
#include "app/view_printing.h"
#include "doc/document_view.h"
#include "view/qwell_view.h"

namespace qw {

class SimulationDocument;

// The widget of a simulation view: it keeps the picture in an image, repaints it through the
// plane-view painter when the document says something changed, and shows it.
class SimulationView final : public ShellView, public DocumentView, public PrintableView {
  Q_OBJECT

 public:
  explicit SimulationView(std::shared_ptr<SimulationDocument> document);
  ~SimulationView() override;

  bool UpdateCommand(int id, CommandState& state) override;
  void RunCommand(int id) override;
  int ViewIndex() const override { return model_.viewIndex; }
  void SetViewIndex(int index) override;
  void OnUpdate(int hint, CQWObject* hintObject) override;
  void OnCameraDeleted(int deleted) override;

  const QImage& Picture() const { return picture_; }
  const CQwellView& Model() const { return model_; }
  // Paints the picture now, at the widget's size.
  void Repaint();

  QImage PrintedPage(const QSize& size, int dotsPerInch) override;
  QImage ScreenPicture() override { return grab().toImage(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The clock follows the view that takes the focus, as well as the active window.
  void focusInEvent(QFocusEvent* event) override;

 private:
  // "Look from" and "Look at" (src/app/simulation_view_camera.cpp).
  bool UpdateCameraCommand(int id, CommandState& state);
  void RunCameraCommand(int id);

  std::shared_ptr<SimulationDocument> document_;
  CQwellView model_;
  QImage picture_;
  bool stale_ = true;
  // The next repaint starts from the background; ticks with "Leave tracks" paint over the old picture.
  bool erasePending_ = true;
};

}  // namespace qw
