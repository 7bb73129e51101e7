#pragma once

#include <QObject>
#include <QTimer>

#include "doc/simulation_clock.h"

namespace qw {

// The simulation clock's timer: a precise QTimer that calls back on every timeout.
class QtTickTimer final : public QObject, public TickTimer {
  Q_OBJECT

 public:
  explicit QtTickTimer(QObject* parent = nullptr);
  void SetClock(SimulationClock* clock) { clock_ = clock; }
  void Start(unsigned intervalMs) override;
  void Stop() override { timer_.stop(); }
  bool IsActive() const { return timer_.isActive(); }

 private:
  QTimer timer_;
  SimulationClock* clock_ = nullptr;
};

}  // namespace qw
