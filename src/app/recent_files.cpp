/*
 * Keeps a short list of paths without duplicates, newest first, and carries it to and from
 * numbered settings keys. Changes stay in memory until Save is called. RecentFileMenuText turns an
 * entry into a menu label.
 */
#include "app/recent_files.h"

#include <algorithm>

#include "platform/settings_store.h"

namespace qw {

namespace {

constexpr const char* kSection = "Recent File List";
constexpr std::size_t kMaxShownLength = 40;

std::string KeyOf(int slot) { return "File" + std::to_string(slot + 1); }

}  // namespace

void RecentFileList::Load(const SettingsStore& settings) {
  entries_.clear();
  for (int slot = 0; slot < size_; ++slot) {
    const std::string path = settings.GetString(kSection, KeyOf(slot), "");
    // Skipping empty and repeated values closes gaps: if only File2 is set, it becomes entry 0.
    if (!path.empty() && std::find(entries_.begin(), entries_.end(), path) == entries_.end()) {
      entries_.push_back(path);
    }
  }
}

void RecentFileList::Save(SettingsStore& settings) const {
  for (int slot = 0; slot < size_; ++slot) {
    // Blanking the unused slots keeps removed files from coming back at the next Load.
    settings.WriteString(kSection, KeyOf(slot), slot < int(entries_.size()) ? entries_[std::size_t(slot)] : "");
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  // Erasing before inserting moves a known path to the front instead of listing it twice.
  entries_.erase(std::remove(entries_.begin(), entries_.end(), path), entries_.end());
  entries_.insert(entries_.begin(), path);
  if (int(entries_.size()) > size_) entries_.resize(std::size_t(size_));
}

void RecentFileList::Remove(int index) {
  if (index >= 0 && index < int(entries_.size())) entries_.erase(entries_.begin() + index);
}

std::string RecentFileMenuText(int index, const std::string& path) {
  std::string shown = path;
  if (shown.size() > kMaxShownLength) {
    // Keep the file name whole and as much of the start as fits: "/home/.../name.qw".
    const std::size_t slash = shown.find_last_of('/');
    const std::string name = slash == std::string::npos ? shown : shown.substr(slash + 1);
    // The 5 leaves room around the name. For "/home/user/documents/projects/world/sample.qw", head
    // is 40 - 9 - 5 = 26, but keep stops after the first directory at 6, giving
    // "/home/.../sample.qw". A name of 35 characters or more leaves no head at all.
    const std::size_t head = name.size() + 5 < kMaxShownLength ? kMaxShownLength - name.size() - 5 : 0;
    const std::size_t firstDir = shown.find('/', 1);
    const std::size_t keep = std::min(head, firstDir == std::string::npos ? head : firstDir + 1);
    shown = shown.substr(0, keep) + ".../" + name;
  }
  std::string escaped;
  for (char c : shown) {
    escaped += c;
    if (c == '&') escaped += '&';
  }
  return "&" + std::to_string(index + 1) + " " + escaped;
}

}  // namespace qw
