#include "app/data_bars.h"

#include "app/command_ids.h"
#include "app/data_bar.h"
#include "app/main_frame.h"

namespace qw {

DataBars::DataBars(MainFrame& frame) : QObject(&frame) {
  setObjectName(QStringLiteral("dataBars"));
  struct BarForm {
    BarRole role;
    int id;
    const char* title;
    QSize size;
    const char* name;
  };
  // The sizes of the bars' pictures: room for their numbered scales, and a graph wide enough
  // to hold a ball's fall from the top of "balls1" to its floor with time to spare.
  static constexpr BarForm kForms[] = {
      {BarRole::Energy, cmd::kEnergyBar, "Energy", {150, 180}, "bar32812"},
      {BarRole::Distribution1, cmd::kDistributionBar, "Distribution", {240, 170}, "bar32813"},
      {BarRole::Distribution2, cmd::kDistributionBar, "Distribution", {240, 170}, "bar32813b"},
      {BarRole::Graph, cmd::kGraphBar, "Graph vs time", {300, 180}, "bar32825"},
      {BarRole::Attractor, cmd::kAttractorBar, "Attractor", {240, 200}, "bar32826"},
  };
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const BarForm& s = kForms[i];
    auto* bar = new DataBar(s.role, QString::fromLatin1(s.title), s.size, &frame);
    // The bar layout is stored by object name.
    bar->setObjectName(QString::fromLatin1(s.name));
    frame.addDockWidget(Qt::LeftDockWidgetArea, bar);
    bar->hide();
    // The distribution command shows and hides the first distribution bar only.
    frame.AddBar(s.id, bar);
    bars_[i] = bar;
  }
  connect(&frame, &MainFrame::pictureStyleChanged, this, [this](const PictureStyle& style) {
    for (DataBar* bar : bars_) bar->SetPictureStyle(style);
  });
  for (DataBar* bar : bars_) bar->SetPictureStyle(frame.CurrentPictureStyle());
}

void DataBars::Refresh(CQwellDoc& doc) {
  for (DataBar* bar : bars_) {
    if (bar->isVisible()) bar->Refresh(doc);
  }
}

void DataBars::ForgetDocument(const CQwellDoc* doc) {
  for (DataBar* bar : bars_) bar->ForgetDocument(doc);
}

}  // namespace qw
