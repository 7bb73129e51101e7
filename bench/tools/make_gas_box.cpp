// Writes the gas box of the benchmarks as a document the program opens:
//   make-gas-box COUNT DIMS SCALE OUT.qw
// For example 1000 molecules in 3D at scale 100 (radius 5.7, speed 100), which the plane
// views of a new document show whole.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../gas_box.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "platform/class_registry.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: make-gas-box COUNT DIMS SCALE OUT.qw\n");
    return 2;
  }
  const int count = std::atoi(argv[1]);
  const int dims = std::atoi(argv[2]);
  const float scale = float(std::atof(argv[3]));
  if (count < 1 || count > 1000000 || dims < 1 || dims > 3 || !(scale > 0.0f)) {
    std::fprintf(stderr, "make-gas-box: COUNT 1 to 1000000, DIMS 1 to 3, SCALE above 0\n");
    return 2;
  }
  qw::RegisterDocumentClasses(qw::ClassRegistry::Global());
  qw::CQwellDoc doc;
  qw::bench::BuildGasBox(doc, count, dims, scale);
  doc.simulationName = "perfect gas " + std::to_string(dims) + "D, " + std::to_string(count) + " molecules";
  // A thousand arrows would hide the molecules.
  doc.showForces = 0;
  doc.showVelocity = 0;
  // The plane views of a new document centre on about (420, 280, 420).
  const float half = qw::bench::GasBoxSide(count, dims, scale) / 2.0f;
  doc.viewOrigin = {half - 420.0f, half - 280.0f, half - 420.0f};
  std::string error;
  if (!qw::SaveDocumentFile(doc, argv[4], &error)) {
    std::fprintf(stderr, "make-gas-box: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
