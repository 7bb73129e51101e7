#include "document_exercise.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "compound/compound_object.h"
#include "doc/command_ids.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/edit_history.h"
#include "doc/editing_commands.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "snooker/snooker_world.h"

namespace qw::fuzz {

namespace {

using namespace cmd;

void Run(CQwellDoc& doc, int steps) {
  for (int i = 0; i < steps && doc.world; ++i) doc.MainStep();
}

// Every member of the world that can be picked, in the order of a walk.
void Walk(CQWObject* obj, std::vector<CQWObject*>& out) {
  out.push_back(obj);
  if (CQWCompoundObject* c = CQWCompoundObject::FromObject(obj)) {
    for (const auto& child : c->children) Walk(child.get(), out);
  }
}

// A selection of about a third of the world, groups and their members alike, so that groups
// lose some members and keep others.
void SelectSome(CQwellDoc& doc, unsigned pattern) {
  std::vector<CQWObject*> objects;
  for (const auto& child : doc.world->children) Walk(child.get(), objects);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if ((i * 7 + pattern) % 3 == 0) objects[i]->SetSelected(true);
  }
}

// The commands, one bit of the choice each, run in this order; a command the selection does
// not allow does nothing.
constexpr int kCommands[] = {
    kSelectProxy, kLinkObjectsToProxy,     kGroupRigidly, kGroupLoosely, kBond, kDelete, kUngroup, kUnbond, kCut,
    kPaste,       kUnlinkObjectsFromProxy, kFix,          kDeleteCamera, kUndo, kRedo};

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

// The file of the document opens again and saves the same bytes; a world that computed numbers
// that are not finite has no file.
void CheckTheFileOpensAgain(CQwellDoc& doc) {
  const std::optional<std::vector<std::uint8_t>> file = DocumentFileBytes(doc, {}, nullptr);
  if (!file) return;
  CQwellDoc again;
  std::string error;
  if (!LoadDocumentBytes(again, *file, &error)) Finding("a saved document does not open again");
  if (DocumentFileBytes(again, {}, nullptr) != file) Finding("a document opened again saves other bytes");
}

}  // namespace

void RegisterProgramClasses() {
  static const bool registered = [] {
    RegisterDocumentClasses(ClassRegistry::Global());
    RegisterSnookerGame(ClassRegistry::Global());
    return true;
  }();
  (void)registered;
}

void BuildWorld(CQwellDoc& doc, int index) {
  GlobalContext().newWorldIndex = index;
  BuildNewDocument(doc, index);
}

void Exercise(CQwellDoc& doc, std::uint32_t choice) {
  // Nobody is there to name the players.
  GlobalContext().askPlayersNamesOption = false;
  // Every step of the history, undone and redone ones too, leaves a file that opens.
  EditHistory::afterEachStep = &CheckTheFileOpensAgain;
  Run(doc, 2);
  if (doc.world) {
    std::vector<std::uint8_t> clipboard;
    EditingCommands::Context context;
    context.clipboard = &clipboard;
    // A camera view, so that the camera commands apply (past the end of the cameras, the first).
    context.viewIndex = 3 + int(choice >> 15);
    SelectSome(doc, (choice >> 16) % 3);
    for (std::size_t i = 0; i < std::size(kCommands) && doc.world; ++i) {
      if (choice & (1u << i)) EditingCommands::Run(doc, kCommands[i], context);
    }
    Run(doc, 2);
  }
  CheckTheFileOpensAgain(doc);
}

std::uint32_t ChoiceOf(std::span<const std::uint8_t> input) {
  std::uint32_t choice = 0;
  for (std::size_t i = 0; i < 3 && i < input.size(); ++i)
    choice |= std::uint32_t(input[input.size() - 1 - i]) << (8 * i);
  return choice;
}

void WriteWorldSeeds(const char* extension, const std::function<std::vector<std::uint8_t>(CQwellDoc&)>& seedOf) {
  const char* folder = std::getenv("QW_FUZZ_SEEDS");
  if (!folder) return;
  std::filesystem::create_directories(folder);
  for (int i = 0; i < kWorldCount; ++i) {
    ResetGlobalContext();
    CQwellDoc doc;
    BuildWorld(doc, i);
    const std::vector<std::uint8_t> seed = seedOf(doc);
    char name[32];
    std::snprintf(name, sizeof name, "world%02d.%s", i, extension);
    std::ofstream(std::filesystem::path(folder) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
  }
}

}  // namespace qw::fuzz
