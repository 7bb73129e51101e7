#pragma once

namespace qw {

class ClassRegistry;

// Adds the compound, group and bond classes to a registry, so that files can name them.
void RegisterCompoundClasses(ClassRegistry& registry);

}  // namespace qw
