#include "app/child_window.h"

#include <QCloseEvent>
#include <QFileInfo>

#include "app/qt_text.h"

namespace qw {

ChildWindow::ChildWindow(std::shared_ptr<ShellDocument> document, ShellView* view, QString documentName)
    : document_(std::move(document)), view_(view), untitledName_(std::move(documentName)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWidget(view_);
}

ChildWindow::~ChildWindow() {
  emit destroying(this);
  // The view goes first: it may still talk to its document while it is torn down, and the
  // document may die with this window.
  delete view_;
  view_ = nullptr;
}

QString ChildWindow::DocumentName() const {
  const std::string path = document_->PathName();
  if (path.empty()) return untitledName_;
  return QFileInfo(ToQString(path)).fileName();
}

void ChildWindow::closeEvent(QCloseEvent* event) {
  if (closeGuard_ && !closeGuard_(this)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

}  // namespace qw
