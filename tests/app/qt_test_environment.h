#pragma once

#include <QString>

namespace qw::test {

// The XDG_CONFIG_HOME of this test run, set before any test starts.
extern QString configPath;

}  // namespace qw::test
