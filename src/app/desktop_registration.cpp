/*
 * Registers the program and its launcher with the user's desktop by writing five files below
 * DataHome(): two desktop entries, a D-Bus service, a MIME package and an icon. The texts come
 * from resources compiled into the program, with the program paths put in, escaped as each format
 * needs. Register writes the files and Unregister removes them, both through the same path
 * functions, so they agree only while XDG_DATA_HOME stays the same. Both then have the desktop's
 * caches rebuilt.
 */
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

// The limit for each tool, of which there are two, so the caller can be held up for about twice
// this long.
constexpr int kToolTimeoutMs = 10000;

// One argument of an Exec line: quoted when it holds a reserved character, with the escapes
// the desktop entry format asks for inside quotes and again for the value as a whole.
QString ExecArgument(const QString& argument) {
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  const bool needsQuotes = std::any_of(argument.begin(), argument.end(), [](QChar c) { return kReserved.contains(c); });
  QString text = argument;
  // A single percent sign starts a field code such as %f in an Exec line, quoted or not, so it is
  // doubled before the choice between the two forms.
  text.replace(QLatin1Char('%'), QStringLiteral("%%"));
  if (!needsQuotes) return text;
  QString quoted;
  for (const QChar c : text) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
  }
  // The second round of escapes, for the value as a whole. In "/opt/a$b" the dollar sign first
  // becomes \$ and now \\$; a backslash in the path ends up as four. The unquoted form needs none
  // of this, because a backslash is itself reserved and forces quotes.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool WriteFile(const QString& path, const QByteArray& bytes, QString* error) {
  QDir().mkpath(QFileInfo(path).path());
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
  // leaves an earlier file as it was. A folder that could not be made shows up here as a failed
  // open.
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
  if (error) *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
  return false;
}

bool RemoveFile(const QString& path, QString* error) {
  // A file that is not there counts as removed, so Unregister can be repeated, or undo a
  // registration that stopped halfway.
  if (!QFileInfo::exists(path) || QFile::remove(path)) return true;
  if (error) *error = QStringLiteral("Cannot remove %1").arg(path);
  return false;
}

// The files that installing puts in place are the same ones, compiled into the program.
QByteArray Resource(const QString& name) {
  QFile file(QStringLiteral(":/desktop/") + name);
  // The open stands outside Q_ASSERT because the macro's expression is not evaluated in release
  // builds.
  const bool opened = file.open(QIODevice::ReadOnly);
  Q_ASSERT(opened);
  return opened ? file.readAll() : QByteArray();
}

// `value` goes in unchanged wherever the placeholder stands, so the caller must escape it for the
// format in question.
QString Template(const QString& name, const QString& placeholder, const QString& value) {
  return QString::fromUtf8(Resource(name)).replace(placeholder, value);
}

// The desktop reads the caches, not the files; refresh them when the tools exist.
void RefreshCaches() {
  const QString mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
  if (!mime.isEmpty() && QDir(DataHome() + QStringLiteral("/mime")).exists()) {
    QProcess process;
    // The folder is passed as an argument of its own, without a shell, so blanks in it need no
    // quotes. How the tool ends is not looked at: the files count, and the caches do not change
    // the result of Register or Unregister.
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
  // With XDG_DATA_HOME set to "share", the result is .local/share in the home folder, as if it
  // were unset.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir::cleanPath(xdg);
  return QDir::homePath() + QStringLiteral("/.local/share");
}

QString DesktopFilePath() { return DataHome() + QStringLiteral("/applications/org.quarkwell.Quarkwell.desktop"); }
QString MimePackagePath() { return DataHome() + QStringLiteral("/mime/packages/quarkwell.xml"); }
QString IconPath() { return DataHome() + QStringLiteral("/icons/hicolor/scalable/apps/org.quarkwell.Quarkwell.svg"); }

QString LauncherDesktopFilePath() { return DataHome() + QStringLiteral("/applications/org.quarkwell.Skiffer.desktop"); }
QString LauncherServicePath() { return DataHome() + QStringLiteral("/dbus-1/services/Skiffer.Application.service"); }

QString DesktopEntry(const QString& programPath) {
  return Template(QStringLiteral("org.quarkwell.Quarkwell.desktop.in"), QStringLiteral("@QWELL@"),
                  ExecArgument(programPath));
}

QString MimePackage() { return QString::fromUtf8(Resource(QStringLiteral("quarkwell.xml"))); }

QString LauncherDesktopEntry(const QString& launcherPath) {
  return Template(QStringLiteral("org.quarkwell.Skiffer.desktop.in"), QStringLiteral("@SKIFFER@"),
                  ExecArgument(launcherPath));
}

// The bus reads Exec as a shell would, without running a shell.
QString LauncherService(const QString& launcherPath) {
  QString quoted = launcherPath;
  // Backslashes come first; the other way round, the backslash put before a quote would be doubled
  // as well and the quote would end the string.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return Template(QStringLiteral("Skiffer.Application.service.in"), QStringLiteral("@SKIFFER@"),
                  QLatin1Char('"') + quoted + QLatin1Char('"'));
}

bool Register(const QString& programPath, QString* error) {
  // The launcher is expected in the program's own folder, so "/opt/qw/bin/quarkwell" gives
  // "/opt/qw/bin/Skiffer".
  const QString launcherPath = QFileInfo(programPath).absolutePath() + QStringLiteral("/Skiffer");
  if (!WriteFile(DesktopFilePath(), DesktopEntry(programPath).toUtf8(), error)) return false;
  if (!WriteFile(LauncherDesktopFilePath(), LauncherDesktopEntry(launcherPath).toUtf8(), error)) return false;
  if (!WriteFile(LauncherServicePath(), LauncherService(launcherPath).toUtf8(), error)) return false;
  if (!WriteFile(MimePackagePath(), MimePackage().toUtf8(), error)) return false;
  QFile icon(ProgramIconFile());
  const bool opened = icon.open(QIODevice::ReadOnly);
  Q_ASSERT(opened);
  if (!WriteFile(IconPath(), opened ? icon.readAll() : QByteArray(), error)) return false;
  // Last, since the tools read the folders just filled. A failed write returns before this and
  // leaves the files already written in place.
  RefreshCaches();
  return true;
}

bool Unregister(QString* error) {
  // Stops at the first file that cannot be removed, so that `error` names that one. The caches are
  // refreshed even then, as earlier files may be gone.
  const bool removed = RemoveFile(DesktopFilePath(), error) && RemoveFile(LauncherDesktopFilePath(), error) &&
                       RemoveFile(LauncherServicePath(), error) && RemoveFile(MimePackagePath(), error) &&
                       RemoveFile(IconPath(), error);
  RefreshCaches();
  return removed;
}

}  // namespace qw::desktop_registration
