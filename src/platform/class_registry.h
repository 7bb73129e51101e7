#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/serializable.h"

namespace qw {

// The serializable classes a loading archive may create, by name.
class ClassRegistry {
 public:
  // Registering a class twice is harmless; two classes of one name are a programmer error.
  void Register(const RuntimeClass* cls);
  const RuntimeClass* Find(std::string_view name) const;

  // The program's registry; each area adds its classes at start-up (RegisterAllClasses).
  static ClassRegistry& Global();

 private:
  std::map<std::string, const RuntimeClass*, std::less<>> classes_;
};

}  // namespace qw
