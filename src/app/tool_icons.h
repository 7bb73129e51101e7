#pragma once

#include <QIcon>

namespace qw {

class CommandRegistry;

// The side of a tool-bar picture, in pixels.
constexpr int kToolIconSize = 20;

// The tool-bar picture of a command, from the SVG files in the resources; an empty icon for a
// command without a picture.
QIcon ToolIcon(int commandId);
bool HasToolIcon(int commandId);
// Gives each command of the registry that has a tool-bar picture its icon.
void SetToolIcons(CommandRegistry& registry);

// The program's own icon: a ball on its orbit; and its SVG file among the resources.
QIcon ProgramIcon();
QString ProgramIconFile();

}  // namespace qw
