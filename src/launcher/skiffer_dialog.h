#pragma once

#include <QDialog>

namespace qw::launcher {

// The one-button dialog that stays on the desktop while the browser shows the page. Close and
// the window's own close accept it; Escape rejects it. The browser's window appears a moment
// after the dialog and takes the focus: the dialog comes back in front once, so that Close is
// in sight; after that the user decides what is in front.
class SkifferDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SkifferDialog(QWidget* parent = nullptr);

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  bool broughtBack_ = false;
};

// "About Skiffer", modal.
void ShowAbout(QWidget* parent);

}  // namespace qw::launcher
