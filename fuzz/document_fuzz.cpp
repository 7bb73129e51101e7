// Feeds arbitrary bytes to the document loader with the program's classes. A file that is
// refused must end in one of the two messages and leave the document empty; one that opens
// runs, goes through editing commands its last bytes pick, and is saved, and the save must open
// again to the same bytes. Any crash, leak, hang or undefined behaviour is a finding.
//
// With QW_FUZZ_SEEDS=DIR in the environment the target first writes its seeds there: every
// built-in world, saved.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "document_exercise.h"
#include "platform/context.h"

using namespace qw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::RegisterProgramClasses();
  fuzz::WriteWorldSeeds("qw", [](CQwellDoc& doc) { return SaveDocumentBytes(doc); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetGlobalContext();
  const std::span<const std::uint8_t> input(data, size);
  CQwellDoc doc;
  std::string error;
  if (!LoadDocumentBytes(doc, input, &error)) {
    if (error != "Unexpected file format." && error != "This is not a Quarkwell document!") std::abort();
    if (doc.world || !doc.cameras.empty()) std::abort();
    return 0;
  }
  fuzz::Exercise(doc, fuzz::ChoiceOf(input));
  return 0;
}
