#include "app/desktop_registration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

#include "app/tool_icons.h"

namespace qw::desktop_registration {

namespace {

constexpr const char* kMimeType = "application/x-quarkwell";
constexpr const char* kLauncherMimeType = "application/x-skiffer";
constexpr int kToolTimeoutMs = 10000;

// One argument of an Exec line: quoted when it holds a reserved character, with the escapes
// the desktop entry format asks for inside quotes and again for the value as a whole.
QString ExecArgument(const QString& argument) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  const bool needsQuotes = std::any_of(argument.begin(), argument.end(), [](QChar c) { return kReserved.contains(c); });
  QString text = argument;
  text.replace(QLatin1Char('%'), QStringLiteral("%%"));
  if (!needsQuotes) return text;
  QString quoted;
  for (const QChar c : text) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
  }
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error) {
  QDir().mkpath(QFileInfo(path).path());
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
  return false;
}

bool RemoveFile(const QString& path, QString* error) {
  if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
  if (error) *error = QStringLiteral("Cannot remove %1").arg(path);
  return false;
}

// The desktop reads the caches, not the files; refresh them when the tools exist.
void RefreshCaches() {
  const QString mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
  if (!mime.isEmpty() && QDir(DataHome() + QStringLiteral("/mime")).exists()) {
    QProcess process;
    process.start(mime, {DataHome() + QStringLiteral("/mime")});
    process.waitForFinished(kToolTimeoutMs);
  }
  const QString desktop = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
  if (!desktop.isEmpty() && QDir(DataHome() + QStringLiteral("/applications")).exists()) {
    QProcess process;
    process.start(desktop, {DataHome() + QStringLiteral("/applications")});
    process.waitForFinished(kToolTimeoutMs);
  }
}

}  // namespace

QString DataHome() {
  // A relative XDG_DATA_HOME is invalid and ignored.
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
  return QDir::homePath() + QStringLiteral("/.local/share");
}

QString DesktopFilePath() { return DataHome() + QStringLiteral("/applications/quarkwell.desktop"); }
QString MimePackagePath() { return DataHome() + QStringLiteral("/mime/packages/quarkwell.xml"); }
QString IconPath() { return DataHome() + QStringLiteral("/icons/hicolor/48x48/apps/quarkwell.png"); }

QString LauncherDesktopFilePath() { return DataHome() + QStringLiteral("/applications/skiffer.desktop"); }
QString LauncherServicePath() { return DataHome() + QStringLiteral("/dbus-1/services/Skiffer.Application.service"); }

QString DesktopEntry(const QString& programPath) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Quarkwell\n"
             "Comment=Interactive physics simulation for teaching\n"
             "Exec=%1 %f\n"
             "Icon=quarkwell\n"
             "Terminal=false\n"
             "Categories=Education;Science;Physics;\n"
             "MimeType=%2;\n")
      .arg(ExecArgument(programPath), QString::fromLatin1(kMimeType));
}

QString MimePackage() {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"%1\">\n"
             "    <comment>Quarkwell Document</comment>\n"
             "    <glob pattern=\"*.qw\"/>\n"
             "  </mime-type>\n"
             "  <mime-type type=\"%2\">\n"
             "    <comment>WebBrowser</comment>\n"
             "    <glob pattern=\"*.qwu\"/>\n"
             "  </mime-type>\n"
             "</mime-info>\n")
      .arg(QString::fromLatin1(kMimeType), QString::fromLatin1(kLauncherMimeType));
}

QString LauncherDesktopEntry(const QString& launcherPath) {
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=Skiffer\n"
             "Comment=Opens a teaching page full screen\n"
             "Exec=%1 %f\n"
             "Icon=quarkwell\n"
             "Terminal=false\n"
             "NoDisplay=true\n"
             "MimeType=%2;\n")
      .arg(ExecArgument(launcherPath), QString::fromLatin1(kLauncherMimeType));
}

// The bus reads Exec as a shell would, without running a shell.
QString LauncherService(const QString& launcherPath) {
  QString quoted = launcherPath;
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return QStringLiteral(
             "[D-BUS Service]\n"
             "Name=Skiffer.Application\n"
             "Exec=\"%1\" -Automation\n")
      .arg(quoted);
}

bool Register(const QString& programPath, QString* error) {
  const QString launcherPath = QFileInfo(programPath).absolutePath() + QStringLiteral("/Skiffer");
  if (!WriteFile(DesktopFilePath(), DesktopEntry(programPath).toUtf8(), error)) return false;
  if (!WriteFile(LauncherDesktopFilePath(), LauncherDesktopEntry(launcherPath).toUtf8(), error)) return false;
  if (!WriteFile(LauncherServicePath(), LauncherService(launcherPath).toUtf8(), error)) return false;
  if (!WriteFile(MimePackagePath(), MimePackage().toUtf8(), error)) return false;
  QDir().mkpath(QFileInfo(IconPath()).path());
  if (!ProgramIcon().pixmap(48, 48).save(IconPath(), "PNG")) {
    if (error) *error = QStringLiteral("Cannot write %1").arg(IconPath());
    return false;
  }
  RefreshCaches();
  return true;
}

bool Unregister(QString* error) {
  const bool removed = RemoveFile(DesktopFilePath(), error) && RemoveFile(LauncherDesktopFilePath(), error) &&
                       RemoveFile(LauncherServicePath(), error) && RemoveFile(MimePackagePath(), error) &&
                       RemoveFile(IconPath(), error);
  RefreshCaches();
  return removed;
}

}  // namespace qw::desktop_registration
