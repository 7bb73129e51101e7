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

// A full repaint of the front view, 1280×800, with 1,000 coloured spheres spread over it and
// their velocity arrows shown, through the image back end the program paints with.
void BM_PlaneViewRepaint1000Spheres(benchmark::State& state) {
  ResetGlobalContext();
  CQwellDoc doc;
  doc.world = std::make_unique<CQWCompoundObject>(&doc);
  doc.showVelocity = 1;
  doc.showForces = 0;
  for (int i = 0; i < 1000; ++i) {
    auto ball = std::make_unique<CQWSimpleSphere>();
    ball->position() = {float(20 + i % 40 * 30), float(20 + i / 40 * 28), float(i % 7)};
    ball->velocity() = {float(i % 11) - 5.0f, float(i % 13) - 6.0f, 0.0f};
    ball->radius() = 10.0f;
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
BENCHMARK(BM_PlaneViewRepaint1000Spheres)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qw
