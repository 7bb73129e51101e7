#include "app/bar_layouts.h"

#include "app/command_ids.h"

namespace qw {

using namespace cmd;

namespace {

constexpr int kStandard[] = {
    kNewWithChoice, kFileOpen, kFileSave, 0, kCut, kCopy, kPaste, 0, kFilePrint, 0, kUndo, kRedo, 0,
    kViewModeList, 0, kRotateResize, kShowTracks, kShowOrbits, kShowCentresOfMass, 0, kHearSounds,
    kColourBondStress, 0, kShowVelocity, kShowForces, kShowAcceleration, 0, kLookFrom, kLookAt, 0,
    kTakeMouseControl, 0, kEditSimulation, kEditGraphs, kEditCamera, 0, kAbout, kContextHelp};

constexpr int kProxy[] = {kSelectProxy, kLinkObjectsToProxy, kUnlinkObjectsFromProxy, 0,
                          kSelectProxyBond, kLinkBondsToProxy, kUnlinkBondsFromProxy};

constexpr int kBonds[] = {kBondsRememberLength, kColourBondDeformation, 0, kVectors3D, kReverseVectorsDotted};

}  // namespace

std::span<const int> StandardBarLayout() { return kStandard; }
std::span<const int> ProxyBarLayout() { return kProxy; }
std::span<const int> BondsBarLayout() { return kBonds; }

std::vector<int> EditingBarLayout(bool playing) {
  return {kRewind, playing ? kPause : kPlay, 0, kFix, kRelease, 0, kGroupRigidly, kGroupLoosely, kUngroup, 0,
          kBond, kUnbond, 0, kRelativeView, kCenter, 0, kHollowSphere, kSolidSphere, 0,
          kSelectCentresOfMass, kSetObjectColour, kShowOutlines};
}

}  // namespace qw
