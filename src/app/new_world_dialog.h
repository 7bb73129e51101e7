#pragma once

#include <QDialog>
#include <optional>

class QComboBox;

namespace qw {

// "Create new simulation": the built-in worlds in the order of the world table.
class NewWorldDialog final : public QDialog {
  Q_OBJECT

 public:
  NewWorldDialog(int preselected, QWidget* parent = nullptr);
  QComboBox* WorldList() const { return list_; }
  int Choice() const;

  // Shows the dialog; the chosen index, or nothing when it was closed without OK.
  static std::optional<int> Ask(int preselected, QWidget* parent);

 private:
  QComboBox* list_;
};

}  // namespace qw
