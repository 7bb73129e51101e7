#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QComboBox;
class QLabel;

namespace qw {

// "Create new simulation": the built-in worlds in the order of the world table, with a line
// about the one selected and its picture.
class NewWorldDialog final : public QDialog {
  Q_OBJECT

 public:
  // The side of the picture as the dialog shows it.
  static constexpr int kPictureWidth = 240;
  static constexpr int kPictureHeight = 180;

  // The pictures are "world-INDEX.png" in `pictureDirectory`; a world without one shows none.
  NewWorldDialog(int preselected, QWidget* parent = nullptr, const QString& pictureDirectory = PictureDirectory());
  QComboBox* WorldList() const { return list_; }
  QLabel* Description() const { return description_; }
  QLabel* Picture() const { return picture_; }
  int Choice() const;

  // Shows the dialog; the chosen index, or nothing when it was closed without OK.
  static std::optional<int> Ask(int preselected, QWidget* parent);
  // Where the build and installing put the worlds' pictures: the user guide's.
  static QString PictureDirectory();

 private:
  void ShowWorld(int index);

  QComboBox* list_;
  QLabel* description_;
  QLabel* picture_;
  QString pictureDirectory_;
};

}  // namespace qw
