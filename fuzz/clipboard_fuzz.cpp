// Feeds arbitrary bytes to Paste, as another program could put them on the clipboard. The
// first byte picks the built-in world that takes the paste; the rest is the clipboard. A paste
// that is refused must leave the document as it was; one that is taken runs, goes through
// editing commands the input's last bytes pick, and is saved, and the save must open again to
// the same bytes. Any crash, leak, hang or undefined behaviour is a finding.
//
// With QW_FUZZ_SEEDS=DIR in the environment the target first writes its seeds there: the
// whole of each built-in world copied, to be pasted into the first world.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "compound/compound_object.h"
#include "doc/document_file.h"
#include "doc/edit_history.h"
#include "doc/editing_commands.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "document_exercise.h"
#include "platform/context.h"

using namespace qw;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::RegisterProgramClasses();
  fuzz::WriteWorldSeeds("clip", [](CQwellDoc& doc) {
    doc.world->SetSelected(true);
    std::vector<std::uint8_t> seed = {0};
    const std::vector<std::uint8_t> copied = EditingCommands::CopySelection(doc);
    seed.insert(seed.end(), copied.begin(), copied.end());
    return seed;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ResetGlobalContext();
  CQwellDoc doc;
  fuzz::BuildWorld(doc, data[0] % kWorldCount);
  const std::vector<std::uint8_t> before = SaveDocumentBytes(doc);
  // As the Paste command does it: one edit.
  doc.edits->Begin();
  const bool taken = EditingCommands::PasteObjects(doc, std::span<const std::uint8_t>(data + 1, size - 1));
  doc.edits->Commit();
  if (!taken) {
    if (SaveDocumentBytes(doc) != before) std::abort();
    return 0;
  }
  fuzz::Exercise(doc, fuzz::ChoiceOf(std::span<const std::uint8_t>(data, size)));
  return 0;
}
