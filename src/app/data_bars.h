#pragma once

#include <QObject>
#include <array>

namespace qw {

class CQwellDoc;
class DataBar;
class MainFrame;

// The five data bars of the main frame: energy, two distributions, graph against time and
// attractor. They start docked on the left and hidden; "Control Bars" keeps where the user put
// them. Each shows the document the frame refreshes.
class DataBars final : public QObject {
  Q_OBJECT

 public:
  explicit DataBars(MainFrame& frame);

  // Every shown bar follows the document (the refresh of a tick, or of a change).
  void Refresh(CQwellDoc& doc);
  void ForgetDocument(const CQwellDoc* doc);
  // 0 energy, 1 and 2 the distributions, 3 graph, 4 attractor.
  DataBar* Bar(int i) const { return bars_[std::size_t(i)]; }

 private:
  std::array<DataBar*, 5> bars_{};
};

}  // namespace qw
