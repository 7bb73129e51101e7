// What opening and saving a large document costs in memory: a gas box of about MB megabytes
// on disk is opened from its file and saved to another, and the process's peak memory over
// that is compared with the file's size. The second argument, 1, reads and writes the file
// as whole buffers instead of streams, for the ratio of the two in one run.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "gas_box.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "platform/file_io.h"

namespace qw {
namespace {

// Bytes a molecule of the gas box takes in its file.
constexpr double kMoleculeBytes = 160.0;

// A line of /proc/self/status, in bytes.
double StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) * 1024.0;
  }
  return 0.0;
}

// The peak from here on is measured from the memory in use now.
void RestartPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_OpenAndSaveFile(benchmark::State& state) {
  static const bool registered = (RegisterDocumentClasses(ClassRegistry::Global()), true);
  benchmark::DoNotOptimize(registered);
  ResetGlobalContext();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qw-file-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string source = (dir / "gas.qw").string(), copy = (dir / "copy.qw").string();
  std::string error;
  {
    CQwellDoc doc;
    bench::BuildGasBox(doc, int(double(state.range(0)) * 1e6 / kMoleculeBytes), 3);
    if (!SaveDocumentFile(doc, source, &error)) state.SkipWithError(error.c_str());
  }
  const double fileBytes = double(std::filesystem::file_size(source));
  const bool buffers = state.range(1) != 0;
  double peak = 0.0, document = 0.0;
  for (auto _ : state) {
    RestartPeak();
    const double before = StatusBytes("VmRSS:");
    auto doc = std::make_unique<CQwellDoc>();
    bool ok = false;
    if (buffers) {
      const auto bytes = ReadFileBytes(source, &error);
      ok = bytes && LoadDocumentBytes(*doc, *bytes, &error);
      document = StatusBytes("VmRSS:") - before;
      ok = ok && WriteFileAtomically(copy, SaveDocumentBytes(*doc), &error);
    } else {
      ok = LoadDocumentFile(*doc, source, &error);
      document = StatusBytes("VmRSS:") - before;
      ok = ok && SaveDocumentFile(*doc, copy, &error);
    }
    if (!ok) state.SkipWithError(error.c_str());
    peak = StatusBytes("VmHWM:") - before;
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  state.counters["file_MB"] = fileBytes / 1e6;
  state.counters["peak_per_file"] = peak / fileBytes;
  // The opened document itself, and what opening and saving took beyond it.
  state.counters["document_per_file"] = document / fileBytes;
  state.counters["beyond_document_per_file"] = (peak - document) / fileBytes;
  state.SetLabel(buffers ? "whole buffers" : "streams");
}
BENCHMARK(BM_OpenAndSaveFile)->ArgsProduct({{100}, {0, 1}})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace qw
