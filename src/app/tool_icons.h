#pragma once

#include <QIcon>

namespace qw {

// The tool-bar picture of a command, from the SVG files in the resources; an empty icon for a
// command without a picture.
QIcon ToolIcon(int commandId);
bool HasToolIcon(int commandId);

// The program's own icon: a ball on its orbit.
QIcon ProgramIcon();

}  // namespace qw
