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

}  // namespace qw
