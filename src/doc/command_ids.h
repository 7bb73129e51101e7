#pragma once

// The numbers of the commands the document serves: the editing commands, the clock, the display
// switches and the camera list. Tool-bar layouts, the web-page link, stored settings and the
// runner's --command name commands by these numbers, so never renumber.
namespace qw::cmd {

// Edit
constexpr int kCopy = 57634;
constexpr int kCut = 57635;
constexpr int kPaste = 57637;
constexpr int kPasteSpecial = 57639;
constexpr int kSelectAll = 57642;
constexpr int kUndo = 57643;
constexpr int kRedo = 57644;
constexpr int kDelete = 32795;

// Clock
constexpr int kRewind = 32781;
constexpr int kPause = 32782;
constexpr int kPlay = 32783;

// Objects
constexpr int kFix = 32784;
constexpr int kRelease = 32785;
constexpr int kUngroup = 32787;
constexpr int kBond = 32788;
constexpr int kUnbond = 32789;
constexpr int kRelativeView = 32790;
constexpr int kCenter = 32791;
constexpr int kGroupRigidly = 32792;
constexpr int kGroupLoosely = 32845;
constexpr int kHollowSphere = 32858;
constexpr int kSolidSphere = 32859;
constexpr int kSelectCentresOfMass = 32862;
constexpr int kSetObjectColour = 32863;
constexpr int kShowOutlines = 32869;

// Proxies
constexpr int kSelectProxy = 32838;
constexpr int kSelectProxyBond = 32839;
constexpr int kLinkObjectsToProxy = 32840;
constexpr int kLinkBondsToProxy = 32841;
constexpr int kUnlinkObjectsFromProxy = 32842;
constexpr int kUnlinkBondsFromProxy = 32843;

// Display switches
constexpr int kShowTracks = 32773;
constexpr int kRotateResize = 32775;
constexpr int kShowVelocity = 32776;
constexpr int kShowForces = 32800;
constexpr int kShowAcceleration = 32803;
constexpr int kColourBondStress = 32846;
constexpr int kHearSounds = 32847;
constexpr int kBondsRememberLength = 32848;
constexpr int kColourBondDeformation = 32849;
constexpr int kShowOrbits = 32854;
constexpr int kShowCentresOfMass = 32861;
constexpr int kVectors3D = 32871;
constexpr int kReverseVectorsDotted = 32872;

// Cameras
constexpr int kCreateCamera = 32796;
constexpr int kDeleteCamera = 32798;

}  // namespace qw::cmd
