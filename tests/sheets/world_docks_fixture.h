/*
 * Starts the whole application for each test, with a fake clock and a manual timer, and gives the
 * test direct pointers to its first child window's view and document and to the two docks. Tests
 * place balls by pixel, so that mouse events sent to the view at the same pixels hit them.
 * Everything hangs on the application object: the pointers are good only between SetUp and
 * TearDown.
 */
#pragma once

// The program with the Object Properties panel and the Tree View, on a paused document of an
// empty world whose balls the tests place in its front view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cmath>
#include <memory>
#include <vector>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/command_registry.h"
#include "app/main_frame.h"
#include "app/qwell_app.h"
#include "app/simulation_document.h"
#include "app/simulation_documents.h"
#include "app/simulation_view.h"
#include "compound/compound_object.h"
#include "core/simple_sphere.h"
#include "doc/document_classes.h"
#include "doc/document_file.h"
#include "doc/qwell_doc.h"
#include "platform/class_registry.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "sheets/object_properties_panel.h"
#include "sheets/world_tree.h"
#include "support/manual_tick_timer.h"
#include "support/sphere_builder.h"
#include "view/plane_view_painter.h"

namespace qw::test {

// The clock and timer are declared before the documents object that takes them, and that before
// the application built on it, so destruction runs in the reverse order.
class WorldDocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGlobalContext();
    RegisterDocumentClasses(ClassRegistry::Global());
    GlobalContext().newWorldIndex = -1;
    app = std::make_unique<QwellApp>(documents);
    // Has to be set before Start, which creates the frame; the docks are built in this callback.
    app->frameCreated = [this](MainFrame& frame) {
      documents.AttachFrame(frame);
      panel = new ObjectPropertiesPanel(frame);
      tree = new WorldTree(frame);
    };
    // A failure here leaves SetUp at once with view and doc still null; the test body is then
    // skipped, but TearDown still runs.
    ASSERT_EQ(app->Start({QStringLiteral("Qwell")}), std::nullopt);
    ChildWindow* child = app->Frame().Children().front();
    view = static_cast<SimulationView*>(child->View());
    doc = &static_cast<SimulationDocument*>(child->Document())->Doc();
    doc->Pause();
    doc->showVelocity = 0;
    view->resize(400, 300);
    QApplication::processEvents();
    // Taken after the resize and the processed events because it depends on the view's size. It is
    // not updated later, so a test that resizes the view must compute it again before calling
    // Ball.
    mapping = PlaneViewPainter::PixelMapping(*doc, view->Model(), view->width(), view->height());
  }
  void TearDown() override {
    app.reset();
    ResetGlobalContext();
  }

  MainFrame& Frame() { return app->Frame(); }
  bool Run(int id) { return Frame().Commands().Execute(id); }
  // A ball 12 pixels in radius centred on a pixel of the front view.
  CQWSimpleSphere* Ball(const char* name, QPoint pixel, float mass = 2.0f) {
    // Inverse works in place, so a copy is inverted and the shared mapping keeps turning world
    // into pixels. The radius is divided by the scale: at 100 pixels a unit, 12 pixels are 0.12;
    // fabs allows for a mirrored axis.
    Xform2 inverse = mapping;
    inverse.Inverse();
    float u = float(pixel.x()), v = float(pixel.y());
    inverse.Apply(u, v);
    CQWSimpleSphere* s =
        AddSphere(*doc->world, {.at = {u, v, 0}, .mass = mass, .radius = 12.0f / std::fabs(mapping.a)});
    s->name = name;
    return s;
  }
  void Select(std::initializer_list<CQWObject*> objects) {
    doc->world->SetSelected(false);
    for (CQWObject* o : objects) o->SetSelected(true);
  }
  std::vector<CQWObject*> Selected() const { return doc->SelectedObjects(); }
  std::vector<std::uint8_t> Saved() { return SaveDocumentBytes(*doc); }
  // The cast is unchecked, so the context's notifier must be a ScriptedNotifier when this is
  // called.
  ScriptedNotifier& Notices() { return *static_cast<ScriptedNotifier*>(GlobalContext().notifier); }

  FakeClock clock;
  ManualTickTimer timer;
  SimulationDocuments documents{clock, timer};
  std::unique_ptr<QwellApp> app;
  ObjectPropertiesPanel* panel = nullptr;
  WorldTree* tree = nullptr;
  SimulationView* view = nullptr;
  CQwellDoc* doc = nullptr;
  Xform2 mapping;
};

}  // namespace qw::test
