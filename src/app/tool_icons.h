#pragma once

#include <QIcon>

namespace qw {

// The tool-bar picture of a command, drawn here on a 16-unit grid at several pixel sizes;
// an empty icon for a command without a picture.
QIcon ToolIcon(int commandId);
bool HasToolIcon(int commandId);

// The program's own icon: a ball on its orbit.
QIcon ProgramIcon();

}  // namespace qw
