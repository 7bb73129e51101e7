#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "app/qpainter_draw_context.h"
#include "compound/compound_object.h"
#include "core/simple_sphere.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "view/plane_view_painter.h"
#include "view/qwell_view.h"

namespace qw {
namespace {

// A full repaint of the front view, 1280×800, with coloured spheres spread over it and their
// velocity arrows shown, through the image back end the program paints with: 1,000 of radius
// 10 in 40 columns 30 apart, or 10,000 of radius 4 in 125 columns 10 apart, rows 9 apart.
void PlaneViewOfSpheres(benchmark::State& state, int count) {
  ResetGlobalContext();
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  doc.showVelocity = 1;
  doc.showForces = 0;
  const bool small = count > 1000;
  const int columns = small ? 125 : 40;
  const int apartX = small ? 10 : 30, apartY = small ? 9 : 28;
  for (int i = 0; i < count; ++i) {
    auto ball = std::make_unique<CQWSimpleSphere>();
    ball->position() = {float(20 + i % columns * apartX), float(20 + i / columns * apartY), float(i % 7)};
    ball->velocity() = {float(i % 11) - 5.0f, float(i % 13) - 6.0f, 0.0f};
    ball->radius() = small ? 4.0f : 10.0f;
    ball->colour = Rgb(i * 37 % 256, i * 91 % 256, i * 53 % 256);
    doc.world->Add(std::move(ball));
  }
  CQwellView view;
  view.InitFromDocument(doc);
  QImage image(1280, 800, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainterDrawContext dc(image);
    PlaneViewPainter::Paint(doc, view, dc, 1280, 800);
  }
  state.counters["items"] = double(doc.planeDrawLists[0].size());
}

void BM_PlaneViewRepaint1000Spheres(benchmark::State& state) { PlaneViewOfSpheres(state, 1000); }
BENCHMARK(BM_PlaneViewRepaint1000Spheres)->Unit(benchmark::kMillisecond);
void BM_PlaneViewRepaint10000Spheres(benchmark::State& state) { PlaneViewOfSpheres(state, 10000); }
BENCHMARK(BM_PlaneViewRepaint10000Spheres)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
