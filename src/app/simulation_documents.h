#pragma once

#include <QPointer>
#include <memory>

#include "app/qt_tick_timer.h"
#include "app/shell_document.h"
#include "doc/simulation_clock.h"

namespace qw {

class Clock;
class DataBars;
class MainFrame;

// Makes simulation documents and their views, and owns the one simulation clock, which follows
// the document of the active window.
class SimulationDocuments final : public DocumentProvider {
 public:
  // The program's: a QTimer drives the clock.
  explicit SimulationDocuments(const Clock& clock);
  // The clock ticks only through the given timer, so a test decides when the world moves.
  SimulationDocuments(const Clock& clock, TickTimer& timer);
  // The frame must be attached before the first document is made.
  void AttachFrame(MainFrame& frame);

  std::shared_ptr<ShellDocument> NewDocument() override;
  std::shared_ptr<ShellDocument> OpenDocument(const std::string& path) override;
  ShellView* CreateView(const std::shared_ptr<ShellDocument>& document) override;
  SimulationClock& Clock() { return clock_; }

 private:
  std::unique_ptr<QtTickTimer> qtTimer_;
  SimulationClock clock_;
  MainFrame* frame_ = nullptr;
  // The frame owns the bars; a document refreshes them on every step.
  QPointer<DataBars> dataBars_;
};

}  // namespace qw
