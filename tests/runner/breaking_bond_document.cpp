// Writes a document for the runner's tests: two balls at rest joined by a bond that breaks
// when stretched beyond 1.3 times its length, already stretched to twice it.
#include <cstdio>
#include <memory>
#include <string>

#include "compound/bond.h"
#include "compound/compound_object.h"
#include "core/simple_sphere.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"

int main(int argc, char* argv[]) {
  using namespace qw;
  if (argc != 2) {
    std::fprintf(stderr, "usage: breaking_bond_document FILE.qw\n");
    return 2;
  }
  RegisterDocumentClasses(ClassRegistry::Global());
  CQwellDoc doc;
  BuildNewDocument(doc, -1);  // an empty world
  CQWSimpleSphere* ends[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto ball = std::make_unique<CQWSimpleSphere>();
    ball->radius() = 1;
    ball->name = i == 0 ? "left" : "right";
    ball->position() = {10.0f * float(i), 0.0f, 0.0f};
    ends[i] = doc.world->Add(std::move(ball));
  }
  CQWBond* bond = doc.world->MakeBond(ends[0], ends[1], 1.0f, true);
  bond->breaksInTension = 1;
  ends[1]->position().x = 20.0f;

  std::string error;
  if (SaveDocumentFile(doc, argv[1], &error)) return 0;
  std::fprintf(stderr, "%s\n", error.c_str());
  return 1;
}
