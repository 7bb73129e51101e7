#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "app/qpainter_draw_context.h"
#include "compound/compound_object.h"
#include "core/simple_plane.h"
#include "core/simple_sphere.h"
#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

// A full repaint of a camera view of 1,000 spheres standing on a floor with a grid, at
// 1280 × 800: shadows, grid, the sorted spheres and their velocity arrows, into an image as
// the program paints.
void BM_CameraView1000Spheres(benchmark::State& state) {
  ResetGlobalContext();
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  auto floor = std::make_unique<CQWSimplePlane>(1, 1);
  doc.world->Add(std::move(floor));
  for (int i = 0; i < 1000; ++i) {
    auto ball = std::make_unique<CQWSimpleSphere>();
    ball->position() = {float(i % 10) * 50.0f, 20.0f + float(i / 100) * 50.0f, float(i / 10 % 10) * 50.0f};
    ball->velocity() = {10.0f, 0.0f, 5.0f};
    ball->colour = 0x0000FF;
    doc.world->Add(std::move(ball));
  }
  doc.cameras.push_back(std::make_unique<CCamera>("Eye"));
  CCamera& camera = *doc.cameras.back();
  camera.SetLookFromPoint({225, 600, -900});
  camera.lookAtPoint = {225, 200, 225};
  camera.lookAtMode = LookAtPoint;
  CQwellView view;
  view.InitFromDocument(doc);
  view.viewIndex = 3;
  view.UpdateAxis();
  QImage image(1280, 800, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainterDrawContext dc(image);
    PlaneViewPainter::Paint(doc, view, dc, 1280, 800);
  }
  doc.world.reset();
  ResetGlobalContext();
}
BENCHMARK(BM_CameraView1000Spheres)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
