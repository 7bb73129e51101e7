/*
 * Keeps the button order of the tool bars as flat lists of command numbers. Bars whose buttons are
 * fixed are constant tables, handed out as spans without copying. The editing bar and the in-place
 * bar are built afresh on each call, since the play state, and for the latter the layout bits,
 * decide what they hold.
 */
#include "app/bar_layouts.h"

#include <initializer_list>

#include "app/command_ids.h"

namespace qw {

using namespace cmd;

namespace {

// Tool-bar tables read as rows of buttons, with 0 for a separator.
// clang-format off
constexpr int kStandard[] = {
    kNewWithChoice, kFileOpen, kFileSave, 0, kCut, kCopy, kPaste, 0, kFilePrint, 0, kUndo, kRedo, 0,
    kViewModeList, kFitWorld, 0, kRotateResize, kShowTracks, kShowOrbits, kShowCentresOfMass, 0, kHearSounds,
    kColourBondStress, 0, kShowVelocity, kShowForces, kShowAcceleration, 0, kLookFrom, kLookAt, 0,
    kTakeMouseControl, 0, kEditSimulation, kEditGraphs, kEditCamera, 0, kAbout, kContextHelp};

constexpr int kProxy[] = {kSelectProxy, kLinkObjectsToProxy, kUnlinkObjectsFromProxy, 0,
                          kSelectProxyBond, kLinkBondsToProxy, kUnlinkBondsFromProxy};

constexpr int kBonds[] = {kBondsRememberLength, kColourBondDeformation, 0, kVectors3D, kReverseVectorsDotted};

constexpr int kInsert[] = {kInsertSphere, kInsertImpactSphere, kInsertFixedSphere, kInsertGravitySphere, 0,
                           kInsertWall, kInsertAcceleration, kInsertAirFriction, kInsertLabel, 0,
                           kInsertBond, kInsertRope, kInsertBrick, kInsertContainer};

// One number covers both play and pause here, so this bar can be constant where the editing bar
// cannot.
constexpr int kRun[] = {kPlayPause, kStep, 0, kSpeedSlider, 0, kClockReadout};
// clang-format on

}  // namespace

// The spans view static arrays, so they stay valid for the whole run and take their length from
// the table.
std::span<const int> StandardBarLayout() { return kStandard; }
std::span<const int> ProxyBarLayout() { return kProxy; }
std::span<const int> BondsBarLayout() { return kBonds; }
std::span<const int> InsertBarLayout() { return kInsert; }
std::span<const int> RunBarLayout() { return kRun; }

// clang-format off
std::vector<int> EditingBarLayout(bool playing) {
  // The play state is read once, so a caller needs a new list when it changes.
  return {kRewind, playing ? kPause : kPlay, 0, kFix, kRelease, 0, kGroupRigidly, kGroupLoosely, kUngroup, 0,
          kBond, kUnbond, 0, kRelativeView, kCenter, 0, kHollowSphere, kSolidSphere, 0,
          kSelectCentresOfMass, kSetObjectColour, kShowOutlines};
}
// clang-format on

std::vector<int> InPlaceBarLayout(unsigned bits, bool playing) {
  std::vector<int> layout;
  // The separator goes in front of a group, and only when something precedes it, so the bar never
  // starts or ends with one. Bits 0x0A give kShowTracks, 0, kInPlaceTimePane.
  const auto group = [&layout, bits](unsigned bit, std::initializer_list<int> ids, bool separated) {
    if (!(bits & bit)) return;
    if (separated && !layout.empty()) layout.push_back(0);
    layout.insert(layout.end(), ids);
  };
  // The order of these calls, not of the bits, sets the order on the bar.
  group(0x10, {kActivityIndicator, kRewind}, false);
  group(0x01, {kRewind, playing ? kPause : kPlay}, false);
  group(0x02, {kShowTracks}, true);
  group(0x04, {kShowVelocity, kShowForces, kShowAcceleration}, true);
  group(0x08, {kInPlaceTimePane}, true);
  group(0x20, {kScorePane}, true);
  // Bits above 0x20 match no group and add nothing.
  return layout;
}

}  // namespace qw
