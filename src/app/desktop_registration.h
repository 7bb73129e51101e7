#pragma once

#include <QString>

namespace qw {

// The program's entry in the desktop: a .desktop file that opens .qw files, the document type
// application/x-quarkwell for "*.qw", and the program's icon, all under the user's data
// directory ($XDG_DATA_HOME, else ~/.local/share). The desktop's caches are refreshed when
// their tools are installed.
namespace desktop_registration {

QString DataHome();
QString DesktopFilePath();
QString MimePackagePath();
QString IconPath();

// The .desktop text for a program at `programPath`.
QString DesktopEntry(const QString& programPath);
QString MimePackage();

// False with a reason when a file could not be written.
bool Register(const QString& programPath, QString* error);
// Removes what Register wrote; files already gone are no error.
bool Unregister(QString* error);

}  // namespace desktop_registration

}  // namespace qw
