/*
 * Load reads one object and reports how many bytes it left, so a test can tell whether the record
 * was used up; Store writes to a fresh archive for comparison with the original bytes.
 */
#pragma once

// Loading hand-made records with the test classes, and storing objects back.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/archive.h"
#include "support/record_bytes.h"
#include "support/test_world.h"

namespace qw::test {

struct Loaded {
  std::unique_ptr<CObject> obj;
  // Holds objects that obj may merely point to, so keep it as long as obj is used.
  std::vector<std::unique_ptr<CObject>> unowned;
  std::size_t left = 0;
};

inline Loaded Load(const Bytes& bytes) {
  Archive ar(bytes.b, &TestRegistry());
  Loaded l;
  l.obj = ar.ReadOwnedObject();
  l.unowned = ar.TakeUnowned();
  l.left = ar.Remaining();
  return l;
}

inline std::vector<std::uint8_t> Store(const CObject* obj) {
  Archive out;
  out.WriteObject(obj);
  return out.TakeBytes();
}

}  // namespace qw::test
