// Feeds arbitrary bytes to the loading archive. Any crash, leak or undefined behaviour is a
// finding; a malformed stream must end in ArchiveError and nothing else.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/archive.h"
#include "platform/class_registry.h"

namespace {

using namespace qw;

// A tree of nodes with parent references, owned children and plain references, which
// exercises every form of object reference the stream has.
class FuzzNode : public CObject {
  QW_DECLARE_SERIAL(FuzzNode)
 public:
  void Serialize(Archive& ar) override {
    name = ar.ReadString();
    parent = ar.Read<FuzzNode>();
    link = ar.ReadObject();
    value = ar.ReadDouble();
    children = ar.ReadOwnedList<CObject>();
  }
  std::string name;
  FuzzNode* parent = nullptr;
  CObject* link = nullptr;
  double value = 0;
  std::vector<std::unique_ptr<CObject>> children;
};
QW_IMPLEMENT_SERIAL(FuzzNode, CObject, 1)

class FuzzLeaf : public CObject {
  QW_DECLARE_SERIAL(FuzzLeaf)
 public:
  void Serialize(Archive& ar) override {
    if (ar.ReadWord() > 1) words = ar.ReadCount(4);
    for (std::uint32_t i = 0; i < words; ++i) ar.ReadDword();
  }
  std::uint32_t words = 0;
};
QW_IMPLEMENT_SERIAL(FuzzLeaf, CObject, 2)

const ClassRegistry& Registry() {
  static ClassRegistry registry = [] {
    ClassRegistry r;
    r.Register(QW_RUNTIME_CLASS(FuzzNode));
    r.Register(QW_RUNTIME_CLASS(FuzzLeaf));
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Adopted objects must outlive the archive: later records may refer back to them.
  std::vector<std::unique_ptr<CObject>> roots;
  try {
    Archive ar(std::span<const std::uint8_t>(data, size), &Registry());
    while (ar.Remaining() > 0) roots.push_back(ar.ReadOwnedObject());
    auto unowned = ar.TakeUnowned();
  } catch (const ArchiveError&) {}
  return 0;
}
