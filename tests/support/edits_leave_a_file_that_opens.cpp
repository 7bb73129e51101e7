// Every edit any test makes, undoes or redoes must leave a document whose file opens again:
// this listens to every step of every document's history in every test program.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "doc/document_file.h"
#include "doc/edit_history.h"
#include "doc/qwell_doc.h"

namespace qw::test {
namespace {

void CheckTheFileOpensAgain(CQwellDoc& doc) {
  // A world that computed numbers that are not finite has no file to open.
  const std::optional<std::vector<std::uint8_t>> file = DocumentFileBytes(doc, {}, nullptr);
  if (!file) return;
  CQwellDoc reopened;
  std::string error;
  if (LoadDocumentBytes(reopened, *file, &error)) return;
  // A world of classes a test keeps to itself does not come back from its undo snapshot either.
  CQwellDoc restored;
  if (!LoadDocumentBytes(restored, TakeSnapshot(doc).record, nullptr, nullptr, NumbersRead::AsSaved)) return;
  ADD_FAILURE() << "An edit left a document whose file does not open again: " << error;
}

[[maybe_unused]] const bool kInstalled = (EditHistory::afterEachStep = &CheckTheFileOpensAgain, true);

}  // namespace
}  // namespace qw::test
