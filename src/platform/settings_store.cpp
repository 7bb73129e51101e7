/*
 * Keeps settings by section and key. Integers go through the virtual string calls, so a store that
 * implements those gets integers as well, while the in-memory store holds text and bytes in two
 * separate maps, where one section and key can have an entry in both.
 */
#include "platform/settings_store.h"

#include <charconv>

namespace qw {

int SettingsStore::GetInt(const std::string& section, const std::string& key, int fallback) const {
  const std::string text = GetString(section, key, {});
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number that fits: "42" reads as 42, while "42px" leaves ptr short
  // of end, " 42" fails at the space and "99999999999" overflows an int, so these give the
  // fallback.
  if (text.empty() || ec != std::errc() || ptr != end) return fallback;
  return value;
}

void SettingsStore::WriteInt(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

std::string MemorySettingsStore::GetString(const std::string& section, const std::string& key,
                                           const std::string& fallback) const {
  const auto it = strings_.find({section, key});
  return it == strings_.end() ? fallback : it->second;
}

void MemorySettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  strings_[{section, key}] = value;
}

std::vector<std::uint8_t> MemorySettingsStore::GetBinary(const std::string& section, const std::string& key) const {
  const auto it = binaries_.find({section, key});
  return it == binaries_.end() ? std::vector<std::uint8_t>{} : it->second;
}

void MemorySettingsStore::WriteBinary(const std::string& section, const std::string& key,
                                      const std::vector<std::uint8_t>& value) {
  binaries_[{section, key}] = value;
}

}  // namespace qw
