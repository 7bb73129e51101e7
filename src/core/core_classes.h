#pragma once

namespace qw {

class ClassRegistry;

// Adds the object classes of the core to a registry, so that files can name them.
// Called explicitly at start-up: a static library's self-registering objects would be
// dropped by the linker.
void RegisterCoreClasses(ClassRegistry& registry);

}  // namespace qw
