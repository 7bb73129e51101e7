/*
 * Starts the program: sets up services, sounds and document classes, then builds the application
 * object, its windows and the link, and runs the event loop. Locals are destroyed in reverse
 * order, so what is declared later may refer to what stands earlier.
 */
#include <QApplication>

#include <memory>

#include "app/built_in_sounds.h"
#include "app/link_server.h"
#include "app/main_frame.h"
#include "app/planet_map_files.h"
#include "app/program_link.h"
#include "app/qt_services.h"
#include "app/qwell_app.h"
#include "app/simulation_documents.h"
#include "app/snooker_windows.h"
#include "doc/document_classes.h"
#include "doc/sound_table.h"
#include "platform/class_registry.h"
#include "platform/context.h"
#include "sheets/object_properties_panel.h"
#include "sheets/property_frame.h"
#include "sheets/world_tree.h"
#include "snooker/snooker_world.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Quarkwell");
  QApplication::setApplicationName("Quarkwell");
  // Lets the desktop match the windows to the program's menu entry and icon.
  QApplication::setDesktopFileName("org.quarkwell.Quarkwell");
  qw::QtServices services(qw::BuiltInSoundFiles());
  qw::LearnSoundLengths(services.sound, qw::SoundTable::Program());
  qw::RegisterDocumentClasses(qw::ClassRegistry::Global());
  qw::RegisterSnookerGame(qw::ClassRegistry::Global());
  qw::LocatePlanetMap();

  qw::SimulationDocuments documents(*qw::GlobalContext().clock);
  qw::QwellApp qwell(documents);
  std::unique_ptr<qw::SnookerWindows> snooker;
  // Set before Start, so that it is in place when the frame is made. It holds references to locals
  // of main, which outlive the event loop.
  qwell.frameCreated = [&documents, &snooker](qw::MainFrame& frame) {
    documents.AttachFrame(frame);
    new qw::PropertyFrame(frame);
    new qw::ObjectPropertiesPanel(frame);
    new qw::WorldTree(frame);
    snooker = std::make_unique<qw::SnookerWindows>(frame);
  };
  // A value here ends the program at once, with no link started and no event loop run.
  if (const std::optional<int> exitCode = qwell.Start(QApplication::arguments())) return *exitCode;
  // Gone before the frame: the link's pictures hold views of the frame's documents.
  const std::unique_ptr<qw::ProgramLink> link =
      qw::ProgramLink::Start(qwell.Frame(), documents, documents.Clock(), qwell.LinkPort());
  // Reads link at each call; a link that did not start gives no port.
  qwell.servedPort = [&link]() -> std::optional<int> {
    if (!link) return std::nullopt;
    return int(link->Server().Port());
  };
  return app.exec();
}
