#include "app/new_world_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/data_directory.h"
#include "doc/world_table.h"

namespace qw {

NewWorldDialog::NewWorldDialog(int preselected, QWidget* parent, const QString& pictureDirectory)
    : QDialog(parent),
      list_(new QComboBox(this)),
      description_(new QLabel(this)),
      picture_(new QLabel(this)),
      pictureDirectory_(pictureDirectory) {
  setObjectName(QStringLiteral("newWorldDialog"));
  setWindowTitle(QStringLiteral("Create new simulation"));
  list_->setObjectName(QStringLiteral("worldList"));
  list_->setMaxVisibleItems(kWorldCount);
  for (int i = 0; i < kWorldCount; ++i) list_->addItem(QString::fromUtf8(WorldAt(i)->name));
  if (preselected >= 0 && preselected < kWorldCount) list_->setCurrentIndex(preselected);

  auto* label = new QLabel(QStringLiteral("Select a simulation:"), this);
  label->setBuddy(list_);
  picture_->setObjectName(QStringLiteral("worldPicture"));
  picture_->setFixedSize(kPictureWidth, kPictureHeight);
  picture_->setAlignment(Qt::AlignCenter);
  picture_->setFrameShape(QFrame::StyledPanel);
  description_->setObjectName(QStringLiteral("worldDescription"));
  description_->setWordWrap(true);
  // Room for two lines, so that the dialog keeps its size from world to world.
  description_->setMinimumHeight(2 * description_->fontMetrics().lineSpacing());
  description_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Cancel (and Escape) make nothing.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QComboBox::currentIndexChanged, this, &NewWorldDialog::ShowWorld);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addWidget(picture_, 0, Qt::AlignHCenter);
  layout->addWidget(description_);
  layout->addWidget(buttons);
  setMinimumWidth(300);
  ShowWorld(list_->currentIndex());
}

int NewWorldDialog::Choice() const { return list_->currentIndex(); }

void NewWorldDialog::ShowWorld(int index) {
  const WorldEntry* world = WorldAt(index);
  description_->setText(world ? QString::fromUtf8(world->description) : QString());
  QPixmap picture;
  if (!pictureDirectory_.isEmpty()) picture.load(pictureDirectory_ + QStringLiteral("/world-%1.png").arg(index));
  if (picture.isNull()) {
    picture_->setPixmap(QPixmap());
  } else {
    picture_->setPixmap(picture.scaled(kPictureWidth, kPictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  }
}

std::optional<int> NewWorldDialog::Ask(int preselected, QWidget* parent) {
  NewWorldDialog dialog(preselected, parent);
  // An empty result keeps cancelling apart from 0, which is the first world.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

QString NewWorldDialog::PictureDirectory() {
  const QString data = DataDirectory();
  return data.isEmpty() ? QString() : data + QStringLiteral("/web/help/images");
}

}  // namespace qw
