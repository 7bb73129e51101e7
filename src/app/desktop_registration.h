#pragma once

#include <QString>

namespace qw {

// The program's entry in the desktop: a .desktop file that opens .qw files, the document type
// application/x-quarkwell for "*.qw", and the program's icon, all under the user's data
// directory ($XDG_DATA_HOME, else ~/.local/share). Beside it the launcher Skiffer, found next
// to the program: a .desktop file that opens .qwu address files (application/x-skiffer) and the
// session bus service that starts it for the automation name "Skiffer.Application". The
// desktop's caches are refreshed when their tools are installed.
namespace desktop_registration {

QString DataHome();
QString DesktopFilePath();
QString MimePackagePath();
QString IconPath();
QString LauncherDesktopFilePath();
QString LauncherServicePath();

// The .desktop text for a program at `programPath`.
QString DesktopEntry(const QString& programPath);
QString MimePackage();
// The .desktop text and the bus service text for a launcher at `launcherPath`.
QString LauncherDesktopEntry(const QString& launcherPath);
QString LauncherService(const QString& launcherPath);

// False with a reason when a file could not be written. The launcher is taken to be Skiffer in
// the program's folder.
bool Register(const QString& programPath, QString* error);
// Removes what Register wrote; files already gone are no error.
bool Unregister(QString* error);

}  // namespace desktop_registration

}  // namespace qw
