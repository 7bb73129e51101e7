#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qw {

// The per-user profile store: values by section and key, as text, integers or bytes.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string GetString(const std::string& section, const std::string& key,
                                const std::string& fallback) const = 0;
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual std::vector<std::uint8_t> GetBinary(const std::string& section, const std::string& key) const = 0;
  virtual void WriteBinary(const std::string& section, const std::string& key,
                           const std::vector<std::uint8_t>& value) = 0;

  // Integers are kept as decimal text; text that is not a whole number reads as the fallback.
  int GetInt(const std::string& section, const std::string& key, int fallback) const;
  void WriteInt(const std::string& section, const std::string& key, int value);
};

// A store held in memory: the fake for tests, and the store of headless runs.
class MemorySettingsStore final : public SettingsStore {
 public:
  std::string GetString(const std::string& section, const std::string& key, const std::string& fallback) const override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  std::vector<std::uint8_t> GetBinary(const std::string& section, const std::string& key) const override;
  void WriteBinary(const std::string& section, const std::string& key, const std::vector<std::uint8_t>& value) override;

 private:
  using Key = std::pair<std::string, std::string>;
  std::map<Key, std::string> strings_;
  std::map<Key, std::vector<std::uint8_t>> binaries_;
};

}  // namespace qw
