/*
 * Keeps runtime classes by name in an ordered map and looks them up there.
 */
#include "platform/class_registry.h"

#include <cassert>

namespace qw {

void ClassRegistry::Register(const RuntimeClass* cls) {
  // Emplace leaves an existing entry alone, so the first class registered under a name stays.
  const auto [it, added] = classes_.emplace(cls->name, cls);
  assert(added || it->second == cls);
  (void)it;
  (void)added;
}

const RuntimeClass* ClassRegistry::Find(std::string_view name) const {
  const auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second;
}

ClassRegistry& ClassRegistry::Global() {
  static ClassRegistry registry;
  return registry;
}

}  // namespace qw
