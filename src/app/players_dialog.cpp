/*
 * Shows a modal form filled with the two current names and hands the edited names back only when
 * the user confirms.
 */
#include "app/players_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

#include "app/qt_text.h"

namespace qw {

bool AskPlayersNames(QWidget* parent, std::string& first, std::string& second) {
  // The dialog lives on the stack and owns the widgets made with new below, so both returns free
  // them.
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Who's playing?"));
  auto* layout = new QFormLayout(&dialog);
  auto* firstEdit = new QLineEdit(ToQString(first), &dialog);
  auto* secondEdit = new QLineEdit(ToQString(second), &dialog);
  layout->addRow(QStringLiteral("First player:"), firstEdit);
  layout->addRow(QStringLiteral("Second player:"), secondEdit);
  // Typing replaces the name shown, as it does in the second field once tabbed to.
  firstEdit->selectAll();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addRow(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // exec() blocks in its own event loop; both strings are written only after OK, so cancelling
  // leaves the caller's names as they were.
  if (dialog.exec() != QDialog::Accepted) return false;
  first = ToStdString(firstEdit->text());
  second = ToStdString(secondEdit->text());
  return true;
}

}  // namespace qw
