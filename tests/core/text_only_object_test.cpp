#include <gtest/gtest.h>

#include "core/text_only_object.h"
#include "core/view_parameters.h"
#include "platform/recording_draw_context.h"
#include "support/core_world.h"

namespace qw {
namespace {

// A label at (100, 50) in the front view, through the identity mapping, with labels off.
class TextOnlyPainting : public test::CoreWorldTest {
 protected:
  TextOnlyPainting() {
    view.axis = 2;
    view.showLabels = 0;
    auto l = std::make_unique<CQWTextOnlyObject>();
    l->name = "March equinox";
    l->position() = {100, 50, 0};
    label = l.get();
    world->Add(std::move(l));
  }
  std::vector<RecordedFigure> Texts() {
    dc.Clear();
    label->DrawPlaneView(&dc, PlaneCall{identity, &view}, 0);
    return dc.FiguresOf(FigureKind::Text);
  }

  ViewParameters view;
  RecordingDrawContext dc;
  const Xform2 identity;
  CQWTextOnlyObject* label = nullptr;
};

TEST_F(TextOnlyPainting, ShowsItsNameWithLabelsOffFromItsZoomOn) {
  const auto texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "March equinox");
  label->labelZoom = 2.0f;  // the identity mapping is zoom 1
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace qw
