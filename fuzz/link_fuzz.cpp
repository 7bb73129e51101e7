// Feeds arbitrary frames to the link's record handling: the input is cut into frames (its first
// byte sets the documents' play state), each parsed as a control record and, when it is one,
// dispatched against two open documents with a plane view and a camera view; every few frames
// the program's refresh of the page windows and a rewind notice follow. Any crash, hang or
// undefined behaviour is a finding, and so is a document left with time settings the clock
// cannot run with, or with a number that is not finite for its file to hold.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "doc/setting_table.h"
#include "link/control_record.h"
#include "link/link_dispatcher.h"
#include "platform/context.h"
#include "support/fake_link_host.h"

namespace {

using namespace qw;

struct NoTexts final : LinkTextSink {
  void SetText(std::uint32_t, const std::string&) override {}
};

// Every time setting in its range and a tick of at most an hour: the clock still runs.
void CheckClock(const CQwellDoc& d) {
  if (!ClockCanRun(d)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  ResetGlobalContext();
  {
    test::FakeLinkHost host;
    test::FakeLinkDocument& a = host.Open("abc.qw");
    test::FakeLinkDocument& b = host.Open("abcd.qw");
    a.AddView("orbit").model.viewIndex = 3;
    a.doc.playing = data[0] & 1;
    b.doc.playing = (data[0] >> 1) & 1;
    a.doc.redrawOnlyWhatMoves = (data[0] >> 2) & 1;
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    int frames = 0;
    while (!rest.empty() && frames < 64) {
      // A record where 168 bytes remain; the shorter tail is a frame of its own.
      const std::size_t length = std::min(rest.size(), ControlRecord::kSize);
      ControlRecord r;
      if (ParseRecord(rest.first(length), r) == RecordFault::None) DispatchRecord(host, r);
      rest = rest.subspan(length);
      if (++frames % 8 == 0) {
        NoTexts texts;
        for (auto& d : host.docs) {
          RefreshLinkedWindows(host, *d, texts);
          NotifyRewound(host, *d);
        }
      }
      for (auto& d : host.docs) CheckClock(d->doc);
    }
    // No record may leave a number that is not finite where a file would hold it.
    for (auto& d : host.docs) {
      if (!DocumentFileBytes(d->doc, {}, nullptr)) std::abort();
    }
  }
  ResetGlobalContext();
  return 0;
}
