#pragma once

#include "doc/document_view.h"

namespace qw {

// The program around a document when there is no display: posted rewinds run between steps,
// the frame has nothing to refresh and nobody can be asked for names.
class HeadlessHost final : public DocumentHost {
 public:
  void PostRewind(CQwellDoc*) override { rewindPosted = true; }
  void RefreshFrame(CQwellDoc*, bool) override {}
  void BindTimer(CQwellDoc*) override {}
  bool AskPlayersNames(CQwellDoc*) override { return false; }

  bool rewindPosted = false;
};

}  // namespace qw
