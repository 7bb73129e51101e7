#pragma once

#include <QDialog>

namespace qw {

// The About box: the program's icon, name and version, and one notice line.
class AboutDialog final : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kNotice = "Interactive physics simulation for teaching.";
  explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace qw
