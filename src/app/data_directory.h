#pragma once

#include <QString>

namespace qw {

// The folder of the program's own files (the web control with its lessons, the user guide,
// the world map and the worlds' pictures): share/quarkwell beside the program, where installing
// puts it, wherever the installed tree was moved, and where the build tree keeps it beside its
// programs. Empty when there is none.
QString DataDirectory();
// The same for a program in `programDirectory`.
QString DataDirectoryBeside(const QString& programDirectory);

}  // namespace qw
