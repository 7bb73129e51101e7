#pragma once

#include <QMdiSubWindow>
#include <functional>
#include <memory>

#include "app/shell_document.h"

namespace qw {

// An MDI child: one view of one document. Several children may show the same document; the
// document lives while any of them does.
class ChildWindow final : public QMdiSubWindow {
  Q_OBJECT

 public:
  // Takes ownership of `view`. `documentName` is the title of a document without a file.
  ChildWindow(std::shared_ptr<ShellDocument> document, ShellView* view, QString documentName);
  ~ChildWindow() override;

  ShellDocument* Document() const { return document_.get(); }
  const std::shared_ptr<ShellDocument>& SharedDocument() const { return document_; }
  ShellView* View() const { return view_; }
  // The file's name, or the name given to a document without one.
  QString DocumentName() const;
  const QString& UntitledName() const { return untitledName_; }

  // Asked when the window is about to close; false keeps it open.
  void SetCloseGuard(std::function<bool(ChildWindow*)> guard) { closeGuard_ = std::move(guard); }

 signals:
  // At the start of destruction, while the window and its document are whole: the MDI area
  // activates the next window while this one is being torn down, and must not find it then.
  void destroying(qw::ChildWindow* window);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::shared_ptr<ShellDocument> document_;
  ShellView* view_;
  QString untitledName_;
  std::function<bool(ChildWindow*)> closeGuard_;
};

}  // namespace qw
