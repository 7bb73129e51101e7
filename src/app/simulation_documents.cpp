/*
 * Supplies the shell with simulation documents and their views, which all share one clock and one
 * set of data bars. AttachFrame comes first because each document is built with a reference to the
 * frame.
 */
#include "app/simulation_documents.h"

#include <cassert>

#include "app/data_bars.h"
#include "app/main_frame.h"
#include "app/run_controls.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {

// The timer and the clock need each other, so the timer gets its clock only in the body. qtTimer_
// must stay declared before clock_, which is built from it.
SimulationDocuments::SimulationDocuments(const qw::Clock& clock)
    : qtTimer_(std::make_unique<QtTickTimer>()), clock_(*qtTimer_, clock) {
  qtTimer_->SetClock(&clock_);
}

SimulationDocuments::SimulationDocuments(const qw::Clock& clock, TickTimer& timer) : clock_(timer, clock) {}

void SimulationDocuments::AttachFrame(MainFrame& frame) {
  frame_ = &frame;
  dataBars_ = new DataBars(frame);
  new RunControls(frame);
  QObject::connect(&frame, &MainFrame::activeDocumentChanged, &frame, [this](ShellDocument* document) {
    // Another kind of document, or null, fails the cast and leaves the clock bound as it was.
    if (auto* simulation = dynamic_cast<SimulationDocument*>(document)) clock_.BindTimer(&simulation->Doc());
  });
}

std::shared_ptr<ShellDocument> SimulationDocuments::NewDocument() {
  assert(frame_);
  return std::make_shared<SimulationDocument>(*frame_, clock_, dataBars_);
}

std::shared_ptr<ShellDocument> SimulationDocuments::OpenDocument(const std::string& path) {
  assert(frame_);
  auto doc = std::make_unique<CQwellDoc>();
  std::string error, reason;
  // On failure the partly read document is dropped with its unique_ptr.
  if (!LoadDocumentFile(*doc, path, &error, nullptr, &reason)) {
    GlobalContext().notifier->MessageBox(RefusedFileNotice(path, error, reason), MessageButtons::Ok,
                                         MessageIcon::Warning);
    return nullptr;
  }
  return std::make_shared<SimulationDocument>(*frame_, clock_, dataBars_, std::move(doc));
}

ShellView* SimulationDocuments::CreateView(const std::shared_ptr<ShellDocument>& document) {
  // The unchecked cast holds only for documents made by this provider.
  return new SimulationView(std::static_pointer_cast<SimulationDocument>(document));
}

}  // namespace qw
