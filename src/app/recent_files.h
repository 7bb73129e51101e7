#pragma once

#include <string>
#include <vector>

namespace qw {

class SettingsStore;

// The most recently used documents, newest first, kept in "Recent File List" as "File1"...
class RecentFileList {
 public:
  static constexpr int kDefaultSize = 4;
  explicit RecentFileList(int size = kDefaultSize) : size_(size) {}

  void Load(const SettingsStore& settings);
  // Writes every slot; an empty text marks a free one.
  void Save(SettingsStore& settings) const;

  // Puts `path` first, dropping an older entry for the same path and the oldest beyond the size.
  void Add(const std::string& path);
  void Remove(int index);

  const std::vector<std::string>& Entries() const { return entries_; }
  int Size() const { return size_; }

 private:
  int size_;
  std::vector<std::string> entries_;
};

// The menu text of entry `index`: "&1 name", with long paths shortened around the file name
// and '&' doubled so that it shows.
std::string RecentFileMenuText(int index, const std::string& path);

}  // namespace qw
