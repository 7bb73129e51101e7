/*
 * Converts the players-names flag in the Context to and from one decimal number kept as text in
 * the settings. Reading changes the flag only if ParseOptionsWord accepts the text.
 */
#include "app/app_options.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "platform/context.h"
#include "platform/settings_store.h"

namespace qw {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kKey = "Appl Options";
constexpr unsigned kAskPlayersNamesBit = 1;

}  // namespace

std::optional<unsigned> ParseOptionsWord(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Blanks alone or a leading sign, as in "-1", end here.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text and overflow are both refused, so "12a" and "4294967296" give no value.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return unsigned(value);
}

void ReadApplOptions(const SettingsStore& settings, Context& context) {
  if (const auto word = ParseOptionsWord(settings.GetString(kSection, kKey, ""))) {
    context.askPlayersNamesOption = (*word & kAskPlayersNamesBit) != 0;
  }
}

void WriteApplOptions(SettingsStore& settings, const Context& context) {
  // Other bits are not kept: a stored "3" is read as on and written back as "1".
  const std::uint16_t word = context.askPlayersNamesOption ? kAskPlayersNamesBit : 0;
  settings.WriteString(kSection, kKey, std::to_string(word));
}

}  // namespace qw
