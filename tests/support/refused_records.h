#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "support/record_bytes.h"

namespace qw::test {

// A hand-made record that must be refused, and a word of the diagnostic that shows it
// failed for that reason.
struct RefusedRecord {
  const char* what;
  Bytes bytes;
  const char* why;
};

// Every record must end in the format error, for its own reason.
inline void ExpectRefused(const std::vector<RefusedRecord>& cases, const std::function<void(const Bytes&)>& load) {
  for (const RefusedRecord& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      load(c.bytes);
      ADD_FAILURE() << "loaded";
    } catch (const ArchiveError& e) {
      EXPECT_STREQ(e.what(), "Unexpected file format.");
      EXPECT_NE(e.detail().find(c.why), std::string::npos) << e.detail();
    }
  }
}

}  // namespace qw::test
