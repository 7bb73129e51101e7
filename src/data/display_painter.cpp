/*
 * Finds which entry of a document's four display lists is meant and makes the painter for it. A
 * bar's role or a running number becomes a DisplayRef, which in turn leads to an entry's address
 * or to a painter. A DisplayRef holds only a kind and an index, so whether the entry exists shows
 * only when it is looked up in the document.
 */
#include "data/display_painter.h"

#include "data/attractor_plot.h"
#include "data/distribution_chart.h"
#include "data/energy_bars.h"
#include "data/graph_chart.h"
#include "doc/attractor_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/qwell_doc.h"

namespace qw {

DisplayRef CurrentDisplay(BarRole role, const CQwellDoc& doc) {
  switch (role) {
    case BarRole::Energy: return {DisplayKind::Energy, doc.currentEnergy};
    case BarRole::Distribution1: return {DisplayKind::Distribution, doc.currentDistribution};
    case BarRole::Distribution2: return {DisplayKind::Distribution, doc.currentDistribution2};
    case BarRole::Graph: return {DisplayKind::Graph, doc.currentGraph};
    case BarRole::Attractor: break;
  }
  return {DisplayKind::Attractor, doc.currentAttractor};
}

const void* DisplayEntry(const CQwellDoc& doc, DisplayRef ref) {
  switch (ref.kind) {
    case DisplayKind::Energy: return EntryAt(doc.energyDisplays, ref.index);
    case DisplayKind::Distribution: return EntryAt(doc.distributionDisplays, ref.index);
    case DisplayKind::Graph: return EntryAt(doc.graphDisplays, ref.index);
    case DisplayKind::Attractor: break;
  }
  return EntryAt(doc.attractorDisplays, ref.index);
}

bool FindDisplay(const CQwellDoc& doc, int k, DisplayRef* found) {
  const std::size_t counts[] = {doc.energyDisplays.size(), doc.distributionDisplays.size(), doc.graphDisplays.size(),
                                doc.attractorDisplays.size()};
  if (k < 0) return false;
  std::size_t rest = std::size_t(k);
  // The counts stand in the order of DisplayKind's values, because the list's number is cast to
  // the kind. With one energy display and two distributions, k = 2 leaves 1 after the first list
  // and so names distribution 1.
  for (int list = 0; list < 4; ++list) {
    if (rest < counts[list]) {
      *found = {DisplayKind(list), int(rest)};
      return true;
    }
    rest -= counts[list];
  }
  return false;
}

// The document is not asked, so a painter can be made for an index past the end of its list.
std::unique_ptr<DisplayPainter> MakeDisplayPainter(DisplayRef display) {
  switch (display.kind) {
    case DisplayKind::Energy: return std::make_unique<EnergyBarsPainter>(display.index);
    case DisplayKind::Distribution: return std::make_unique<DistributionPainter>(display.index);
    case DisplayKind::Graph: return std::make_unique<GraphChartPainter>(display.index);
    case DisplayKind::Attractor: return std::make_unique<AttractorPainter>(display.index);
  }
  return nullptr;
}

}  // namespace qw
