/*
 * Links command ids to SVG pictures among Qt's resources and hands them out as icons. One table
 * holds the link from id to file name; HasToolIcon and ToolIcon both look there, so they agree on
 * which commands have a picture. SetToolIcons walks the ids of the registry and uses both to dress
 * its actions, so it reaches just the commands registered by the time it is called. The program's
 * own icon stands outside the table.
 */
#include "app/tool_icons.h"

#include <QAction>
#include <QString>
#include <map>

#include "app/command_ids.h"
#include "app/command_registry.h"

namespace qw {

namespace {

using namespace cmd;

// The pictures are SVG files in the resources (resources/icons), drawn on a 16-unit grid, so
// that they are sharp at every screen scale and a designer can edit them.
const std::map<int, const char*>& IconFiles() {
  // Built on the first call and kept for the rest of the program, so iterators and names taken
  // from it stay valid. The names are bare: IconFile adds the folder and the suffix.
  static const std::map<int, const char*> files = {
      {kNewWithChoice, "new-with-choice"},
      {kFileOpen, "file-open"},
      {kFileSave, "file-save"},
      {kCut, "cut"},
      {kCopy, "copy"},
      {kPaste, "paste"},
      {kFilePrint, "file-print"},
      {kUndo, "undo"},
      {kRedo, "redo"},
      {kRotateResize, "rotate-resize"},
      {kShowTracks, "show-tracks"},
      {kShowOrbits, "show-orbits"},
      {kShowCentresOfMass, "show-centres-of-mass"},
      {kHearSounds, "hear-sounds"},
      {kColourBondStress, "colour-bond-stress"},
      {kShowVelocity, "show-velocity"},
      {kShowForces, "show-forces"},
      {kShowAcceleration, "show-acceleration"},
      {kLookFrom, "look-from"},
      {kLookAt, "look-at"},
      {kTakeMouseControl, "take-mouse-control"},
      {kEditCamera, "edit-camera"},
      {kEditSimulation, "edit-simulation"},
      {kEditGraphs, "edit-graphs"},
      {kAbout, "about"},
      {kContextHelp, "context-help"},
      {kRewind, "rewind"},
      {kPause, "pause"},
      {kPlay, "play"},
      {kFix, "fix"},
      {kRelease, "release"},
      {kGroupRigidly, "group-rigidly"},
      {kGroupLoosely, "group-loosely"},
      {kUngroup, "ungroup"},
      {kBond, "bond"},
      {kUnbond, "unbond"},
      {kRelativeView, "relative-view"},
      {kCenter, "center"},
      {kFitWorld, "fit-world"},
      {kHollowSphere, "hollow-sphere"},
      {kSolidSphere, "solid-sphere"},
      {kSelectCentresOfMass, "select-centres-of-mass"},
      {kSetObjectColour, "set-object-colour"},
      {kShowOutlines, "show-outlines"},
      {kSelectProxy, "select-proxy"},
      {kLinkObjectsToProxy, "link-objects-to-proxy"},
      {kUnlinkObjectsFromProxy, "unlink-objects-from-proxy"},
      {kSelectProxyBond, "select-proxy-bond"},
      {kLinkBondsToProxy, "link-bonds-to-proxy"},
      {kUnlinkBondsFromProxy, "unlink-bonds-from-proxy"},
      {kBondsRememberLength, "bonds-remember-length"},
      {kColourBondDeformation, "colour-bond-deformation"},
      {kVectors3D, "vectors-3d"},
      {kReverseVectorsDotted, "reverse-vectors-dotted"},
      {kInsertSphere, "insert-sphere"},
      {kInsertImpactSphere, "insert-impact-sphere"},
      {kInsertFixedSphere, "insert-fixed-sphere"},
      {kInsertGravitySphere, "insert-gravity-sphere"},
      {kInsertWall, "insert-wall"},
      {kInsertAcceleration, "insert-acceleration"},
      {kInsertAirFriction, "insert-air-friction"},
      {kInsertLabel, "insert-label"},
      {kInsertBond, "insert-bond"},
      {kInsertRope, "insert-rope"},
      {kInsertBrick, "insert-brick"},
      {kInsertContainer, "insert-container"},
      // The button shows Pause while the simulation plays and Play while it stands.
      {kPlayPause, "pause"},
      {kStep, "step"},
  };
  return files;
}

// The name "file-open" becomes ":/icons/file-open.svg"; the leading ":/" makes Qt look among the
// resources and not on the disk.
QIcon IconFile(const char* name) { return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))); }

}  // namespace

// Asks the table alone: an id counts as having a picture by its entry, without the file being
// opened.
bool HasToolIcon(int commandId) { return IconFiles().count(commandId) != 0; }

void SetToolIcons(CommandRegistry& registry) {
  for (const int id : registry.Ids()) {
    // An action without an entry is passed over, since setting the empty icon that ToolIcon gives
    // for it would wipe an icon it already had.
    if (HasToolIcon(id)) registry.Action(id)->setIcon(ToolIcon(id));
  }
}

QIcon ToolIcon(int commandId) {
  const auto it = IconFiles().find(commandId);
  return it == IconFiles().end() ? QIcon() : IconFile(it->second);
}

QString ProgramIconFile() { return QStringLiteral(":/icons/program.svg"); }
QIcon ProgramIcon() { return QIcon(ProgramIconFile()); }

}  // namespace qw
