#include "app/simulation_document.h"

#include <QTimer>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/simulation_clock.h"
#include "doc/units.h"
#include "platform/context.h"

namespace qw {

SimulationDocument::SimulationDocument(MainFrame& frame, SimulationClock& clock)
    : frame_(frame), clock_(clock), doc_(std::make_unique<CQwellDoc>()) {
  doc_->host = this;
  BuildNewDocument(*doc_, GlobalContext().newWorldIndex);
}

SimulationDocument::~SimulationDocument() {
  clock_.UnbindTimer(doc_.get());
  doc_->host = nullptr;
}

bool SimulationDocument::UpdateCommand(int id, CommandState& state) {
  switch (id) {
    case cmd::kRewind:
      state.enabled = true;
      return true;
    case cmd::kTimePane:
      state.enabled = true;
      state.text = TimeText(doc_->simTime, doc_->timeUnitIndex, doc_->timeLabel, false);
      return true;
    default:
      return false;
  }
}

void SimulationDocument::RunCommand(int id) {
  if (id == cmd::kRewind) doc_->Rewind();
}

DocumentStatus SimulationDocument::Status() const {
  return {doc_->simTime, doc_->timeUnitIndex, doc_->timeLabel, doc_->paceMeter.Average(), doc_->statusText,
          doc_->reloading != 0};
}

void SimulationDocument::PostRewind(CQwellDoc* doc) {
  QTimer::singleShot(0, &mailbox_, [this, doc] {
    if (doc == doc_.get()) doc_->Rewind();
  });
}

void SimulationDocument::RefreshFrame(CQwellDoc*, bool force) { frame_.RefreshFrame(*this, force ? 1 : 0, !force); }

void SimulationDocument::BindTimer(CQwellDoc* doc) { clock_.BindTimer(doc); }

bool SimulationDocument::AskPlayersNames(CQwellDoc*) { return false; }

}  // namespace qw
