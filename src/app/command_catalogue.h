#pragma once

#include <span>

namespace qw {

class CommandRegistry;

// The text of one command: menu text (with '&' and an optional "\t<keys>" for menus), the
// tool tip when it differs from the menu text, whether it is a toggle, and its shortcut.
struct CommandInfo {
  int id;
  const char* text;
  const char* tip;  // null: the menu text without marks
  bool toggle;
  const char* keys;  // null: none; several are separated by ";"
};

std::span<const CommandInfo> CommandCatalogue();

// Adds every command of the catalogue to the registry, with texts and shortcuts.
void AddCatalogue(CommandRegistry& registry);

}  // namespace qw
