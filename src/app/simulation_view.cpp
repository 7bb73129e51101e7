#include "app/simulation_view.h"

#include <QPainter>

#include "app/command_ids.h"
#include "app/qpainter_draw_context.h"
#include "app/simulation_document.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "view/plane_view_painter.h"

namespace qw {

SimulationView::SimulationView(std::shared_ptr<SimulationDocument> document) : document_(std::move(document)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 80);
  model_.InitFromDocument(document_->Doc());
  document_->Doc().AddView(this);
}

SimulationView::~SimulationView() {
  document_->Doc().RemoveView(this);
  if (GlobalContext().currentView == &model_) GlobalContext().currentView = nullptr;
}

bool SimulationView::UpdateCommand(int id, CommandState& state) {
  if (id == cmd::kLookFrom || id == cmd::kLookAt || id == cmd::kEditCamera) return UpdateCameraCommand(id, state);
  if (id != cmd::kViewModeList) return false;
  state.enabled = true;
  return true;
}

void SimulationView::RunCommand(int id) {
  if (id == cmd::kLookFrom || id == cmd::kLookAt) RunCameraCommand(id);
}

void SimulationView::SetViewIndex(int index) {
  model_.viewIndex = index;
  model_.UpdateAxis();
  stale_ = true;
  update();
}

void SimulationView::OnUpdate(int, CQWObject*) {
  // The picture is the off-screen buffer: every hint repaints it whole.
  stale_ = true;
  update();
}

void SimulationView::Repaint() {
  const QSize size = this->size();
  if (picture_.size() != size) picture_ = QImage(size, QImage::Format_RGB32);
  if (size.isEmpty()) return;
  QPainterDrawContext dc(picture_);
  PlaneViewPainter::Paint(document_->Doc(), model_, dc, size.width(), size.height());
  stale_ = false;
}

void SimulationView::focusInEvent(QFocusEvent* event) {
  ShellView::focusInEvent(event);
  document_->BindTimer(&document_->Doc());
}

void SimulationView::paintEvent(QPaintEvent*) {
  if (stale_ || picture_.size() != size()) Repaint();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

}  // namespace qw
