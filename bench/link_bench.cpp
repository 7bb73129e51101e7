#include <benchmark/benchmark.h>

#include <vector>

#include "link/control_record.h"
#include "link/link_dispatcher.h"
#include "platform/context.h"
#include "support/fake_link_host.h"

namespace qw {
namespace {

// Records a page sends while its sliders move, over one open document: view control, linked
// texts, view options and a bare lookup, in turn.
std::vector<RecordBytes> Mix() {
  std::vector<RecordBytes> out;
  for (int type : {772, 770, 514, 1024}) {
    ControlRecord r = test::Record(type);
    r.parameterId = type == 770 ? 3 : 0;
    r.value = 1.5f;
    out.push_back(PackRecord(r));
  }
  return out;
}

void BM_ParseRecord(benchmark::State& state) {
  const std::vector<RecordBytes> records = Mix();
  std::size_t i = 0;
  ControlRecord r;
  for (auto _ : state) { benchmark::DoNotOptimize(ParseRecord(records[i++ % records.size()], r)); }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseRecord);

// Parse and dispatch, against the documents of a host without windows: records per second
// the link's own work allows, with 1 or 20 documents to search by name.
void BM_DispatchRecord(benchmark::State& state) {
  ResetGlobalContext();
  {
    test::FakeLinkHost host;
    for (int d = 1; d < state.range(0); ++d) host.Open("other" + std::to_string(d) + ".qw");
    host.Open("abc.qw");
    const std::vector<RecordBytes> records = Mix();
    std::size_t i = 0;
    for (auto _ : state) {
      ControlRecord r;
      ParseRecord(records[i++ % records.size()], r);
      benchmark::DoNotOptimize(DispatchRecord(host, r));
    }
    state.SetItemsProcessed(state.iterations());
  }
  ResetGlobalContext();
}
BENCHMARK(BM_DispatchRecord)->Arg(1)->Arg(20);

}  // namespace
}  // namespace qw
