#pragma once

#include <span>
#include <vector>

namespace qw {

// Buttons of the four tool bars by command number; 0 is a separator. The standard bar's
// view-mode list stands where its command number (32780) is.
std::span<const int> StandardBarLayout();
std::span<const int> ProxyBarLayout();
std::span<const int> BondsBarLayout();
// The editing bar shows Pause while the simulation plays and Play while it does not, in the
// same place.
std::vector<int> EditingBarLayout(bool playing);
// The palette of what Insert adds, in the Insert menu's order.
std::span<const int> InsertBarLayout();
// Play or pause, a step, the speed slider and the large clock, which stand where their
// numbers are.
std::span<const int> RunBarLayout();
// The tool bar of a view shown in a web page, for the layout bits a page asked for (bit 0 play
// controls, 1 tracks, 2 vectors, 3 time, 4 activity, 5 score); the indicator and the two panes
// stand where their numbers are. Empty for no bits.
std::vector<int> InPlaceBarLayout(unsigned bits, bool playing);

}  // namespace qw
