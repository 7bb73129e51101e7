/*
 * Holds the fixed table of menu texts, tool tips, toggle flags and shortcuts, and pours it into a
 * CommandRegistry, which makes one QAction for each id. The Insert commands are not rows of the
 * table: AddCatalogue makes them from InsertKinds(), giving them consecutive ids from
 * kFirstInsert, so the span CommandCatalogue returns lacks them. Only appearance and keys are set
 * here. What a command does, and whether it is enabled, comes later from the registry's handlers
 * and routed targets.
 */
#include "app/command_catalogue.h"

#include <QAction>
#include <QKeySequence>
#include <cassert>

#include "app/command_ids.h"
#include "app/command_registry.h"
#include "doc/insert_objects.h"

namespace qw {

namespace {

using namespace cmd;

// Names for the toggle column, so that a row does not end in a bare true or false. A toggle row
// gets a check mark or a pressed button, whose state the registry's update callbacks decide.
constexpr bool kToggle = true;
constexpr bool kPlain = false;

// The columns are id, menu text, tip, toggle and keys, as in CommandInfo. The part of the text
// after the tab is only shown; the last column is what binds a key, so a row that has both must
// keep them in step. kRewind shows "Home" but has null keys, and therefore binds nothing. An id
// may stand in one row only, since adding it again replaces the earlier texts. A key sequence,
// too, belongs in one row: Qt treats a shortcut shared by two active actions as ambiguous and
// triggers neither.
constexpr CommandInfo kCommands[] = {
    // Application and files
    {kNewWithChoice, "&New\tCtrl+N", "New simulation", kPlain, "Ctrl+N"},
    {kFileOpen, "&Open...\tCtrl+O", "Open", kPlain, "Ctrl+O"},
    {kFileClose, "&Close", nullptr, kPlain, nullptr},
    {kFileSave, "&Save\tCtrl+S", "Save", kPlain, "Ctrl+S"},
    {kFileSaveAs, "Save &As...", nullptr, kPlain, nullptr},
    {kFilePrintSetup, "P&rint Setup...", nullptr, kPlain, nullptr},
    {kFilePrint, "&Print...\tCtrl+P", "Print", kPlain, "Ctrl+P"},
    {kFilePrintPreview, "Print Pre&view", nullptr, kPlain, nullptr},
    {kExportView, "Export Vie&w...", "Export the view as a picture or PDF", kPlain, nullptr},
    {kRecentFile1, "Recent File", nullptr, kPlain, nullptr},
    {kRecentFile1 + 1, "Recent File", nullptr, kPlain, nullptr},
    {kRecentFile1 + 2, "Recent File", nullptr, kPlain, nullptr},
    {kRecentFile1 + 3, "Recent File", nullptr, kPlain, nullptr},
    {kExit, "E&xit", nullptr, kPlain, nullptr},
    {kAskPlayersNames, "Ask Players Names", nullptr, kToggle, nullptr},
    {kAbout, "&About Quarkwell...", "About Quarkwell", kPlain, nullptr},
    {kContextHelp, "&Help on a Button\tShift+F1", "Help", kPlain, "Shift+F1"},
    {kHelp, "Quarkwell &Help\tF1", "Quarkwell Help", kPlain, "F1"},

    // Edit
    {kUndo, "&Undo\tCtrl+Z", "Undo", kPlain, "Ctrl+Z"},
    {kRedo, "&Redo\tCtrl+Y", "Redo", kPlain, "Ctrl+Y;Ctrl+Shift+Z"},
    {kCut, "Cu&t\tCtrl+X", "Cut", kPlain, "Ctrl+X"},
    {kCopy, "&Copy\tCtrl+C", "Copy", kPlain, "Ctrl+C"},
    {kPaste, "&Paste\tCtrl+V", "Paste", kPlain, "Ctrl+V"},
    {kPasteSpecial, "Paste &Special...", nullptr, kPlain, nullptr},
    {kSelectAll, "Select &All\tCtrl+A", "Select All", kPlain, "Ctrl+A"},
    {kDelete, "&Delete\tDel", "Delete", kPlain, "Del"},
    {kTreeView, "&Tree View", "Tree View", kToggle, nullptr},
    {kObjectProperties, "Object &Properties\tAlt+Enter", "Object Properties", kToggle, "Alt+Return;Alt+Enter"},

    // Clock
    // Space and Home belong to the simulation views (MainFrame::eventFilter), so that they
    // still type blanks and move cursors everywhere else.
    {kRewind, "&Rewind simulation\tHome", "Rewind", kPlain, nullptr},
    {kPause, "P&ause simulation\tSpace", "Pause simulation", kPlain, nullptr},
    {kPlay, "&Play simulation\tSpace", "Play simulation", kPlain, nullptr},
    // The tool bar's one button for both; its picture and tip follow the clock.
    {kPlayPause, "Play/Pause", "Pause simulation (Space)", kPlain, nullptr},
    // The period key, too, belongs to the simulation views.
    {kStep, "S&tep simulation\t.", "Step: one step of the simulation (.)", kPlain, nullptr},

    // Objects
    {kFix, "&Fix", nullptr, kPlain, nullptr},
    {kRelease, "&Release", nullptr, kPlain, nullptr},
    {kGroupRigidly, "&Group rigidly", nullptr, kPlain, nullptr},
    {kGroupLoosely, "Group &loosely", nullptr, kPlain, nullptr},
    {kUngroup, "&Ungroup", nullptr, kPlain, nullptr},
    {kBond, "&Bond", nullptr, kPlain, nullptr},
    {kUnbond, "U&nbond", nullptr, kPlain, nullptr},
    {kRelativeView, "Relati&ve view", nullptr, kToggle, nullptr},
    {kCenter, "&Center", nullptr, kPlain, nullptr},
    {kHollowSphere, "&Hollow sphere", nullptr, kPlain, nullptr},
    {kSolidSphere, "Make sphere s&olid", nullptr, kPlain, nullptr},
    {kSelectCentresOfMass, "Select centers of &mass", nullptr, kToggle, nullptr},
    {kSetObjectColour, "Set object co&lor...", "Set object color", kPlain, nullptr},
    {kShowOutlines, "Show object ou&tlines", nullptr, kToggle, nullptr},

    // Proxies
    {kSelectProxy, "&Select proxy", nullptr, kPlain, nullptr},
    {kLinkObjectsToProxy, "&Link object(s) to proxy", nullptr, kPlain, nullptr},
    {kUnlinkObjectsFromProxy, "&Unlink object(s) from proxy", nullptr, kPlain, nullptr},
    {kSelectProxyBond, "Select proxy &bond", nullptr, kPlain, nullptr},
    {kLinkBondsToProxy, "Link bond(s) to pro&xy", nullptr, kPlain, nullptr},
    {kUnlinkBondsFromProxy, "Unlink bond(s) from pr&oxy", nullptr, kPlain, nullptr},

    // Display switches
    {kRotateResize, "Rotate and resize", nullptr, kToggle, nullptr},
    {kShowTracks, "Show object tracks", "Leave tracks", kToggle, nullptr},
    {kArrowTracks, "Tracks of arrows too", "Leave tracks of the arrows too", kToggle, nullptr},
    {kShowOrbits, "Show orbits", nullptr, kToggle, nullptr},
    {kShowCentresOfMass, "Show centers of mass", nullptr, kToggle, nullptr},
    {kHearSounds, "Hear sounds", nullptr, kToggle, nullptr},
    {kColourBondStress, "Colour bond stress", nullptr, kToggle, nullptr},
    {kShowVelocity, "Show velocity", nullptr, kToggle, nullptr},
    {kShowForces, "Show forces", nullptr, kToggle, nullptr},
    {kShowAcceleration, "Show acceleration", nullptr, kToggle, nullptr},
    {kVectors3D, "3D vector display", nullptr, kToggle, nullptr},
    {kReverseVectorsDotted, "Reverse vectors dotted", nullptr, kToggle, nullptr},
    {kBondsRememberLength, "Bonds remember length", nullptr, kToggle, nullptr},
    {kColourBondDeformation, "Color bond deformation", nullptr, kToggle, nullptr},

    // Views and cameras
    {kViewModeList, "Select view mode", nullptr, kPlain, nullptr},
    {kFitWorld, "&Fit World", "Fit World: show everything in the world", kPlain, nullptr},
    {kCreateCamera, "Create New &Camera", nullptr, kPlain, nullptr},
    {kDeleteCamera, "&Delete Current Camera", nullptr, kPlain, nullptr},
    {kEditCamera, "&Edit Current Camera", nullptr, kToggle, nullptr},
    {kLookFrom, "Place camera on selected object(s)", "Look from", kPlain, nullptr},
    {kLookAt, "Point camera towards selected object(s)", "Look at", kPlain, nullptr},
    {kTakeMouseControl, "Take mouse control", "Give/regain mouse control", kToggle, nullptr},
    {kEditSimulation, "Edit &Simulation / Plane View", nullptr, kToggle, nullptr},
    {kEditGraphs, "Edit Parameter &Graphs", nullptr, kToggle, nullptr},

    // Frame and windows
    {kExhibitMode, "E&xhibit mode", nullptr, kToggle, nullptr},
    {kProjectorMode, "&Projector Mode", "Projector mode: thick lines and large text", kToggle, nullptr},
    {kProjectorBlack, "Projector on &Black", nullptr, kToggle, nullptr},
    {kSmoothLines, "S&mooth Lines", nullptr, kToggle, nullptr},
    {kNewWindow, "&New Window", nullptr, kPlain, nullptr},
    {kCascade, "&Cascade", nullptr, kPlain, nullptr},
    {kTile, "&Tile", nullptr, kPlain, nullptr},
    {kStandardBar, "&Toolbar", nullptr, kToggle, nullptr},
    {kStatusBar, "&Status Bar", nullptr, kToggle, nullptr},
    {kEditingBar, "&Editing Toolbar", nullptr, kToggle, nullptr},
    {kProxyBar, "&Proxy Toolbar", nullptr, kToggle, nullptr},
    {kBondsBar, "Bond Properties Toolbar", nullptr, kToggle, nullptr},
    {kEnergyBar, "Energy View", nullptr, kToggle, nullptr},
    {kDistributionBar, "Kinetic Energy Distribution", nullptr, kToggle, nullptr},
    {kGraphBar, "Graph: Param. vs Time", nullptr, kToggle, nullptr},
    {kAttractorBar, "Attractor: phase space", nullptr, kToggle, nullptr},
    {kInsertBar, "&Insert Toolbar", nullptr, kToggle, nullptr},
    {kRunBar, "R&un Toolbar", nullptr, kToggle, nullptr},
    {kLargeClock, "Large &Clock", "Show the simulated time in large figures", kToggle, nullptr},

    // Status panes
    {kTimePane, "Simulated time", nullptr, kPlain, nullptr},
};

}  // namespace

// The span views a constant array of static storage, so callers may keep it, and the text pointers
// in it, for as long as the program runs.
std::span<const CommandInfo> CommandCatalogue() { return kCommands; }

// Call it before looking up actions by id, since the registry returns null for an id never added.
// No handlers are set here: until one is, a command that no routed target claims stays disabled.
void AddCatalogue(CommandRegistry& registry) {
  // One command for each kind Insert adds, in its order.
  int id = kFirstInsert;
  // The position of a kind decides its number: the first gets 33010, the second 33011, and so on.
  // The order of InsertKinds() must therefore match the kInsert constants, because stored layouts
  // and web pages name commands by number. A new kind goes at the end, not in between.
  for (const InsertKindInfo& kind : InsertKinds()) {
    const QString title = QString::fromUtf8(kind.title);
    // The title serves twice: with its marks as menu text, and stripped and in lower case as the
    // end of the tip. A title "&Big Box..." would give the tip "Insert: big box".
    registry.Add(id++, title, QStringLiteral("Insert: ") + TipOfMenuText(title).toLower());
  }
  // Twelve kinds take 33010 to 33021 and leave id at 33022. A thirteenth would be given 33022,
  // which is kPlayPause, and the table's row for that id would then replace its texts. The check
  // vanishes when NDEBUG is defined.
  assert(id == kLastInsert + 1);
  for (const CommandInfo& info : kCommands) {
    // Texts are read as UTF-8, so a row may hold letters beyond ASCII. A null tip is passed as an
    // empty string, which stands for "same as the menu text".
    QAction* action = registry.Add(info.id, QString::fromUtf8(info.text),
                                   info.tip ? QString::fromUtf8(info.tip) : QString(), info.toggle);
    // Without this, a null would become an empty string, which splits into one empty part, and the
    // action would be given a list with one blank key sequence instead of none.
    if (!info.keys) continue;
    QList<QKeySequence> keys;
    // The separator is ";" because QKeySequence itself reads a comma as keys pressed one after the
    // other. "Ctrl+Y;Ctrl+Shift+Z" gives two alternatives for Redo. Alt+Return and Alt+Enter are
    // both listed for the properties because Qt tells the main Return key from the keypad's Enter.
    for (const QString& k : QString::fromLatin1(info.keys).split(';')) keys << QKeySequence(k);
    // Replaces the action's whole list, and the first sequence becomes its primary shortcut, so
    // the order within the keys column matters.
    action->setShortcuts(keys);
  }
}

}  // namespace qw
