#pragma once

#include <functional>

#include "doc/document_view.h"

namespace qw {

// The program around a document when there is no display: posted rewinds run between steps,
// the frame's refresh is whatever the run shows (a data display, say) and nobody can be
// asked for names.
class HeadlessHost final : public DocumentHost {
 public:
  void PostRewind(CQwellDoc*) override { rewindPosted = true; }
  void RefreshFrame(CQwellDoc* doc, bool) override {
    if (refreshFrame) refreshFrame(*doc);
  }
  void BindTimer(CQwellDoc*) override {}
  bool AskPlayersNames(CQwellDoc*) override { return false; }

  bool rewindPosted = false;
  std::function<void(CQwellDoc&)> refreshFrame;
};

}  // namespace qw
