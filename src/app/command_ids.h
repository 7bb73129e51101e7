#pragma once

// The program's command numbers. They are part of the system's identity: tool-bar layouts,
// the web-page link and stored settings name commands by these numbers, so never renumber.
namespace qw::cmd {

// Application
constexpr int kNewWithChoice = 32855;  // asks which built-in world
constexpr int kFileOpen = 57601;
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
constexpr int kExportView = 32990;  // our own: the active view as a PNG or PDF file
constexpr int kRecentFile1 = 57616;  // to kRecentFile1 + 3
constexpr int kAskPlayersNames = 32851;
constexpr int kAbout = 57664;
constexpr int kExit = 57665;
constexpr int kContextHelp = 57669;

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

// Views and cameras
constexpr int kViewModeList = 32780;
constexpr int kLookFrom = 32793;
constexpr int kLookAt = 32794;
constexpr int kCreateCamera = 32796;
constexpr int kEditCamera = 32797;
constexpr int kDeleteCamera = 32798;
constexpr int kTakeMouseControl = 32809;
constexpr int kEditSimulation = 32806;
constexpr int kEditGraphs = 32824;

// Frame
constexpr int kExhibitMode = 32827;
constexpr int kNewWindow = 57648;
constexpr int kCascade = 57650;
constexpr int kTile = 57651;

// Bars; a bar's toggle command has the bar's own id
constexpr int kStandardBar = 59392;  // also the toggle "Toolbar"
constexpr int kStatusBar = 59393;
constexpr int kEditingBar = 32817;
constexpr int kProxyBar = 32844;
constexpr int kBondsBar = 32850;
constexpr int kEnergyBar = 32812;
constexpr int kDistributionBar = 32813;
constexpr int kGraphBar = 32825;
constexpr int kAttractorBar = 32826;

// Status panes that documents fill through update callbacks
constexpr int kTimePane = 32818;

}  // namespace qw::cmd
