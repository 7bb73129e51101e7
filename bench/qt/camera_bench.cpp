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

// A full repaint of a camera view of spheres standing on a floor with a grid, at 1280 × 800:
// shadows, grid, the sorted spheres and their velocity arrows, into an image as the program
// paints. 1,000 spheres of radius 20 stand on a lattice of 10 × 10 × 10 at 50 apart; 10,000
// of radius 8 on one of 25 × 16 × 25 at 20 apart, in about the same room.
void CameraViewOfSpheres(benchmark::State& state, int count) {
  ResetGlobalContext();
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  auto floor = std::make_unique<CQWSimplePlane>(1, 1);
  doc.world->Add(std::move(floor));
  const bool small = count > 1000;
  const int across = small ? 25 : 10;
  const float apart = small ? 20.0f : 50.0f;
  for (int i = 0; i < count; ++i) {
    auto ball = std::make_unique<CQWSimpleSphere>();
    ball->position() = {float(i % across) * apart, 20.0f + float(i / (across * across)) * apart,
                        float(i / across % across) * apart};
    if (small) ball->radius() = 8.0f;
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

void BM_CameraView1000Spheres(benchmark::State& state) { CameraViewOfSpheres(state, 1000); }
BENCHMARK(BM_CameraView1000Spheres)->Unit(benchmark::kMillisecond);
void BM_CameraView10000Spheres(benchmark::State& state) { CameraViewOfSpheres(state, 10000); }
BENCHMARK(BM_CameraView10000Spheres)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
