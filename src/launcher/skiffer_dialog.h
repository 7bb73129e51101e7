#pragma once

#include <QDialog>

namespace qw::launcher {

// The one-button dialog that stays on the desktop while the browser shows the page. Close and
// the window's own close accept it; Escape rejects it.
class SkifferDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SkifferDialog(QWidget* parent = nullptr);

  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// "About Skiffer", modal.
void ShowAbout(QWidget* parent);

}  // namespace qw::launcher
