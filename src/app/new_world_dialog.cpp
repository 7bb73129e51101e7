/*
 * Lets the user pick a built-in world from a list filled in table order, so the selected row is
 * the world's index and needs no mapping. Ask creates the dialog, runs it modally and reads the
 * row only after OK.
 */
#include "app/new_world_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "doc/world_table.h"

namespace qw {

NewWorldDialog::NewWorldDialog(int preselected, QWidget* parent) : QDialog(parent), list_(new QComboBox(this)) {
  setObjectName(QStringLiteral("newWorldDialog"));
  setWindowTitle(QStringLiteral("Create new simulation"));
  list_->setObjectName(QStringLiteral("worldList"));
  list_->setMaxVisibleItems(kWorldCount);
  for (int i = 0; i < kWorldCount; ++i) list_->addItem(QString::fromUtf8(WorldAt(i)->name));
  // A preselection outside the table, such as -1, is ignored and the list stays on its first row.
  if (preselected >= 0 && preselected < kWorldCount) list_->setCurrentIndex(preselected);

  auto* label = new QLabel(QStringLiteral("Select a simulation:"), this);
  label->setBuddy(list_);
  // Cancel (and Escape) make nothing.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  setMinimumWidth(300);
}

int NewWorldDialog::Choice() const { return list_->currentIndex(); }

std::optional<int> NewWorldDialog::Ask(int preselected, QWidget* parent) {
  NewWorldDialog dialog(preselected, parent);
  // An empty result keeps cancelling apart from 0, which is the first world.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

}  // namespace qw
