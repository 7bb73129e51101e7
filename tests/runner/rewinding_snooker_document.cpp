// Writes a snooker document for the runner's tests that rewinds itself when its run stops at
// the time given, in seconds.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "platform/class_registry.h"
#include "snooker/snooker_world.h"

int main(int argc, char* argv[]) {
  using namespace qw;
  if (argc != 3) {
    std::fprintf(stderr, "usage: rewinding_snooker_document FILE.qw SECONDS\n");
    return 2;
  }
  RegisterDocumentClasses(ClassRegistry::Global());
  RegisterSnookerGame(ClassRegistry::Global());
  CQwellDoc doc;
  BuildNewDocument(doc, kWorldCount - 1);
  doc.autoStop = 1;
  doc.autoStopTime = std::atof(argv[2]);
  doc.rewindOnAutoStop = 1;
  doc.endOfRunNotice = 0;
  std::string error;
  if (SaveDocumentFile(doc, argv[1], &error)) return 0;
  std::fprintf(stderr, "%s\n", error.c_str());
  return 1;
}
