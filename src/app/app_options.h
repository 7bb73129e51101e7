#pragma once

#include <optional>
#include <string_view>

namespace qw {

class SettingsStore;
struct Context;

// The application's options word, "Settings"/"Appl Options": bit 0 is "Ask Players Names".
// Written at exit, always; read at start-up, where a value that is not one unsigned number
// leaves the option as it was.
std::optional<unsigned> ParseOptionsWord(std::string_view text);
void ReadApplOptions(const SettingsStore& settings, Context& context);
void WriteApplOptions(SettingsStore& settings, const Context& context);

}  // namespace qw
