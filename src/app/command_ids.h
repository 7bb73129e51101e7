#pragma once

// The commands the document serves have their numbers beside it.
#include "doc/command_ids.h"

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
constexpr int kExportView = 32990;        // our own: the active view as a PNG or PDF file
constexpr int kObjectProperties = 32991;  // our own: the dock that edits the selected objects
constexpr int kTreeView = 32992;          // our own: the dock that outlines the world
constexpr int kRecentFile1 = 57616;       // to kRecentFile1 + 3
constexpr int kAskPlayersNames = 32851;
constexpr int kAbout = 57664;
constexpr int kExit = 57665;
constexpr int kContextHelp = 57669;
constexpr int kHelp = 57670;  // the user guide, in the browser

// Insert: one command a kind, in the order of the insert kinds (doc/insert_objects.h); our own
constexpr int kInsertSphere = 33010;
constexpr int kInsertImpactSphere = 33011;
constexpr int kInsertFixedSphere = 33012;
constexpr int kInsertGravitySphere = 33013;
constexpr int kInsertWall = 33014;
constexpr int kInsertAcceleration = 33015;
constexpr int kInsertAirFriction = 33016;
constexpr int kInsertLabel = 33017;
constexpr int kInsertBond = 33018;
constexpr int kInsertRope = 33019;
constexpr int kInsertBrick = 33020;
constexpr int kInsertContainer = 33021;
constexpr int kFirstInsert = kInsertSphere;
constexpr int kLastInsert = kInsertContainer;

// Running, our own: the tool bar's one Play/Pause button (the menu and web pages keep Play
// and Pause), one main step, and the large clock shown or hidden
constexpr int kPlayPause = 33022;
constexpr int kStep = 33023;
constexpr int kLargeClock = 33024;

// Views and cameras
constexpr int kViewModeList = 32780;
constexpr int kLookFrom = 32793;
constexpr int kLookAt = 32794;
constexpr int kEditCamera = 32797;
constexpr int kTakeMouseControl = 32809;
constexpr int kEditSimulation = 32806;
constexpr int kEditGraphs = 32824;
constexpr int kFitWorld = 33040;  // our own: the view framed on everything in the world

// Frame
constexpr int kExhibitMode = 32827;
// Our own: how the program draws, for a classroom projector (its background black or white),
// and smooth lines.
constexpr int kProjectorMode = 33041;
constexpr int kProjectorBlack = 33042;
constexpr int kSmoothLines = 33043;
// Our own: with "Leave tracks", the arrows leave tracks too.
constexpr int kArrowTracks = 33044;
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
constexpr int kInsertBar = 33025;  // our own
constexpr int kRunBar = 33026;     // our own

// Status panes that documents fill through update callbacks
constexpr int kTimePane = 32818;

// Places on the tool bar of a view shown in a web page that hold a picture or a text
constexpr int kInPlaceTimePane = 32836;
constexpr int kActivityIndicator = 32837;
constexpr int kScorePane = 32852;
// Places on the run bar that hold the speed slider and the large clock; our own
constexpr int kSpeedSlider = 33027;
constexpr int kClockReadout = 33028;

}  // namespace qw::cmd
