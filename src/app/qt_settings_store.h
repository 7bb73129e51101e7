#pragma once

#include <QSettings>

#include "platform/settings_store.h"

namespace qw {

// The per-user settings file: INI under the XDG configuration directory
// ($XDG_CONFIG_HOME/Quarkwell/Quarkwell.ini), one INI section per settings section.
// Every write goes to disk at once, so settings survive a crash.
class QtSettingsStore final : public SettingsStore {
 public:
  QtSettingsStore();

  std::string GetString(const std::string& section, const std::string& key, const std::string& fallback) const override;
  void WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  std::vector<std::uint8_t> GetBinary(const std::string& section, const std::string& key) const override;
  void WriteBinary(const std::string& section, const std::string& key, const std::vector<std::uint8_t>& value) override;

  QString FileName() const { return settings_.fileName(); }

 private:
  mutable QSettings settings_;
};

}  // namespace qw
