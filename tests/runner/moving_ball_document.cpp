// Writes a document for the runner's tests: one ball gliding along x at 2 m/s through empty
// space in steps of 1/8 s (both exact in binary, so every position is exact), with traces of
// its position, its velocity and the change of its position, and one trace left on the world.
// With a count, that many balls rest far apart beside it; with "falling", a field pulls
// everything down at 8 m/s² (exact too).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "compound/compound_object.h"
#include "core/constant_accn.h"
#include "core/simple_sphere.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/new_document.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"

int main(int argc, char* argv[]) {
  using namespace qw;
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: moving_ball_document FILE.qw [RESTING | falling]\n");
    return 2;
  }
  const bool falling = argc == 3 && std::string(argv[2]) == "falling";
  const int resting = argc == 3 && !falling ? std::atoi(argv[2]) : 0;
  RegisterDocumentClasses(ClassRegistry::Global());
  CQwellDoc doc;
  BuildNewDocument(doc, -1);  // an empty world with the default traces
  doc.timeStep = 0.125f;
  auto ball = std::make_unique<CQWSimpleSphere>();
  ball->velocity() = {2, 0, 0};
  ball->radius() = 1;
  ball->name = "ball";
  CQWSimpleSphere* moving = doc.world->Add(std::move(ball));
  if (falling) doc.world->Add(std::make_unique<CConstantAccn>(0.0f, -8.0f, 0.0f));
  for (int i = 0; i < resting; ++i) {
    auto still = std::make_unique<CQWSimpleSphere>();
    still->radius() = 1;
    still->position() = {100.0f * float(i), 1000.0f, 0.0f};
    doc.world->Add(std::move(still));
  }

  CParamTrace& position = *doc.traces[0];
  position.SetObject(moving);
  position.kind = CParamTrace::kDisplacement;
  CParamTrace& velocity = *doc.traces[1];
  velocity.SetObject(moving);
  velocity.kind = CParamTrace::kVelocity;
  CParamTrace& change = *doc.traces[2];
  change.SetObject(moving);
  change.kind = CParamTrace::kDisplacement;
  change.difference = 1;

  std::string error;
  if (SaveDocumentFile(doc, argv[1], &error)) return 0;
  std::fprintf(stderr, "%s\n", error.c_str());
  return 1;
}
