#include <gtest/gtest.h>

#include "core/simple_sphere.h"
#include "core/view_parameters.h"
#include "platform/recording_draw_context.h"
#include "support/core_world.h"

namespace qw {
namespace {

// A sphere of radius 10 at (100, 50) in the front view, through the identity mapping.
class SpherePainting : public test::CoreWorldTest {
 protected:
  SpherePainting() {
    view.axis = 2;
    host.display.showVelocity = host.settings.showForces = 0;
    auto s = std::make_unique<CQWSimpleSphere>();
    s->position() = {100, 50, 0};
    s->radius() = 10.0f;
    s->colour = Rgb(255, 0, 0);
    sphere = world->Add(std::move(s));
  }
  std::vector<RecordedFigure> Paint() {
    dc.Clear();
    sphere->DrawPlaneView(&dc, PlaneCall{identity, &view}, 0);
    return dc.Figures();
  }
  // The rectangles the sphere asks the view to repaint after its extents were updated.
  std::vector<Rect> Invalidated() {
    sphere->UpdateRedrawExtents();
    view.invalidRects.clear();
    sphere->InvalidateInPlaneView(&dc, &identity, &view, true);
    return view.invalidRects;
  }

  ViewParameters view;
  RecordingDrawContext dc;
  const Xform2 identity;
  CQWSimpleSphere* sphere = nullptr;
};

TEST_F(SpherePainting, OutlineAndFillFollowTheBodysState) {
  const COLORREF black = 0, red = Rgb(255, 0, 0), highlight = 0x0096FFFF;
  struct {
    int hollow, selected, free, outline;
    PenStyle pen;
    BrushStyle brush;
    COLORREF fill;
  } cases[] = {
      {0, 0, 1, 1, PenStyle::Solid, BrushStyle::Solid, red},
      {0, 0, 0, 1, PenStyle::Solid, BrushStyle::DiagonalCross, black},  // fixed: black hatching
      {0, 1, 0, 1, PenStyle::Solid, BrushStyle::DiagonalCross, highlight},
      {1, 1, 1, 1, PenStyle::Dash, BrushStyle::Null, highlight},  // hollow and selected: dashed
      {1, 0, 1, 1, PenStyle::Solid, BrushStyle::Null, red},
      {0, 0, 1, 0, PenStyle::Null, BrushStyle::Solid, red},
  };
  for (const auto& c : cases) {
    sphere->SetHollow(c.hollow);
    sphere->selected = c.selected;
    sphere->SetFree(c.free);
    sphere->outline = c.outline;
    const auto f = Paint();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].kind, FigureKind::Ellipse);
    EXPECT_EQ(f[0].box, (Rect{90, 40, 110, 60}));
    EXPECT_EQ(f[0].pen.style, c.pen) << c.hollow << c.selected << c.free << c.outline;
    EXPECT_EQ(f[0].pen.colour, black);
    EXPECT_EQ(f[0].brush.style, c.brush) << c.hollow << c.selected << c.free << c.outline;
    EXPECT_EQ(f[0].brush.colour, c.fill) << c.hollow << c.selected << c.free << c.outline;
  }
}

TEST_F(SpherePainting, SkippedOutsideTheDeviceRangeAndOutsideTheRedrawnRegion) {
  sphere->position().x = 5000.0f;
  EXPECT_TRUE(Paint().empty());
  sphere->position().x = 100.0f;
  host.display.redrawOnlyWhatMoves = 1;
  dc.SetDeviceClip({200, 0, 300, 100});
  EXPECT_TRUE(Paint().empty());
  dc.SetDeviceClip({100, 0, 300, 100});
  EXPECT_EQ(Paint().size(), 1u);
}

TEST_F(SpherePainting, RedrawRegionsCoverTheOldAndNewImage) {
  Invalidated();
  EXPECT_TRUE(Invalidated().empty());  // not moved since the last update
  sphere->position().x = 130.0f;
  // Boxes 90..110 and 120..140 across, 40..60 up: their union, widened by 2 and snapped to 8.
  EXPECT_EQ(Invalidated(), (std::vector<Rect>{{88 / 8 * 8, 32, 144, 64}}));
  EXPECT_TRUE(Invalidated().empty());

  // With velocities shown, the arrow's box is repainted too, even when the body stands still.
  host.display.showVelocity = 1;
  host.display.velocityScale = 1.0f;
  sphere->velocity() = {100, 0, 0};
  Invalidated();
  const auto rects = Invalidated();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (Rect{120, 40, 240, 64}));  // 130..230 at 50, widened by the head size 8, snapped
}

// A body of the sky too small to see is drawn at a size that can be read, in a dotted ring,
// and the view counts it; a ball of the same size is drawn as it is.
TEST_F(SpherePainting, ATinyGlobeIsDrawnReadableAndMarkedNotToScale) {
  const Xform2 far{.a = 0.01f, .d = 0.01f};  // the radius of 10 is a tenth of a pixel
  for (const int gravitates : {0, 1}) {
    SCOPED_TRACE(gravitates);
    sphere->SetGravitates(gravitates);
    view.notToScale = 0;
    dc.Clear();
    sphere->DrawPlaneView(&dc, PlaneCall{far, &view}, 0);
    const auto discs = dc.FiguresOf(FigureKind::Ellipse);
    ASSERT_EQ(discs.size(), gravitates ? 2u : 1u);
    const Rect disc = discs[0].box.Normalized();
    EXPECT_EQ(disc.Width() >= 7, gravitates == 1);
    EXPECT_EQ(view.notToScale, gravitates);
    if (gravitates) {
      EXPECT_EQ(discs[1].pen.style, PenStyle::Dot);
      EXPECT_EQ(discs[1].brush.style, BrushStyle::Null);
      EXPECT_GT(discs[1].box.Normalized().Width(), disc.Width());
    }
  }
  // At its true size it is drawn as it is.
  sphere->DrawPlaneView(&dc, PlaneCall{identity, &view}, 0);
  EXPECT_EQ(dc.FiguresOf(FigureKind::Ellipse).back().box.Normalized().Width(), 20);
}

}  // namespace
}  // namespace qw
