#include "app/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/qt_text.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "platform/settings_store.h"

namespace qw::FileDialogs {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kLastFolderKey = "LastFolder";

// "png" of "PNG picture (*.png)"; empty for a filter without a plain extension.
QString ExtensionOf(const QString& filter) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
  return m.hasMatch() ? m.captured(1) : QString();
}

// A name the dialog gave back without its extension may now name a file that is there: the
// dialog asked only about the name as typed.
bool MayWrite(const QString& path, bool extended) {
  if (!extended || !QFileInfo::exists(path)) return true;
  const std::string question = ToStdString(QFileInfo(path).fileName()) + " already exists.\nDo you want to replace it?";
  return GlobalContext().notifier->MessageBox(question, MessageButtons::YesNo, MessageIcon::Warning) ==
         MessageAnswer::Yes;
}

}  // namespace

QString LastFolder() { return ToQString(GlobalContext().settings->GetString(kSection, kLastFolderKey, "")); }

void RememberFolderOf(const QString& path) {
  if (path.isEmpty()) return;
  GlobalContext().settings->WriteString(kSection, kLastFolderKey, ToStdString(QFileInfo(path).absolutePath()));
}

QString WithExtension(const QString& path, const QString& filter) {
  const QString extension = ExtensionOf(filter);
  if (extension.isEmpty() || path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  // "lesson." asks for no extension as much as "lesson" does.
  return (path.endsWith('.') ? path.chopped(1) : path) + '.' + extension;
}

QString AskOpen(QWidget* parent, const QString& title, const QString& filters) {
  QString path = QFileDialog::getOpenFileName(parent, title, LastFolder(), filters);
  RememberFolderOf(path);
  return path;
}

QString AskSave(QWidget* parent, const QString& title, const QStringList& filters, const QString& suggested) {
  QFileDialog dialog(parent, title);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  const QFileInfo start(suggested);
  const QString folder = start.isAbsolute() ? start.absolutePath() : LastFolder();
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  dialog.selectFile(start.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString chosen = dialog.selectedFiles().constFirst();
  QString path = WithExtension(chosen, dialog.selectedNameFilter());
  if (!MayWrite(path, path != chosen)) return {};
  RememberFolderOf(path);
  return path;
}

}  // namespace qw::FileDialogs
