/*
 * Composes the picture of a view in device pixels, for the screen, for print and for the parts
 * that moved. A logical mapping is first set on the context and read back as a transform; the
 * context then goes over to plain pixels, and PlaneMapping followed by that transform takes the
 * world to them. Paint and PaintForPrint differ in the logical mapping and meet in DrawContents,
 * which hands camera views to CameraViewPainter. PaintMoved runs Paint again under a clip for each
 * changed rectangle. PixelMapping builds the same transform without a real context, so code that
 * works from pixels agrees with the screen picture.
 */
#include "view/plane_view_painter.h"

#include <algorithm>
#include <cmath>

#include "compound/compound_object.h"
#include "core/label_board.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "doc/qwell_doc.h"
#include "platform/draw_context.h"
#include "platform/recording_draw_context.h"
#include "platform/scoped_selection.h"
#include "view/camera_view_painter.h"
#include "view/qwell_view.h"

namespace qw {

namespace {

// A text line of the placeholder notice, at device pixels.
void NoticeLine(DrawContext& dc, int y, const char* text) { dc.TextOut({8, y}, text); }

void PaintPlaceholderNotice(const CQwellView& view, DrawContext& dc) {
  dc.SelectFont(view.textFont);
  dc.SetTextColour(view.TextColour());
  dc.SetBkColour(view.backgroundColour);
  dc.SetBkMode(BackgroundMode::Transparent);
  NoticeLine(dc, 8, "Dummy simulation...");
  NoticeLine(dc, 26, "The simulation you're trying to view");
  NoticeLine(dc, 38, "requires a more recent version");
  NoticeLine(dc, 50, "of quarkwell.");
  NoticeLine(dc, 68, "Please visit the Quarkwell web site");
  NoticeLine(dc, 80, "to download and install it.");
}

// Bodies too small to see were drawn larger, in dotted rings: the picture says so, at its
// bottom left, where no label goes.
constexpr const char* kNotToScaleNote = "Dotted rings: not to scale";

// Measuring needs the view's font, and the font selected before is put back. With a height of 600
// and text 16 high the box runs from 578 to 594, six pixels above the bottom edge.
Rect NotToScaleNoteBox(const CQwellView& view, DrawContext& dc, int height) {
  const Font old = dc.SelectFont(view.textFont);
  const Size extent = dc.GetTextExtent(kNotToScaleNote);
  dc.SelectFont(old);
  const int top = height - extent.cy - 6;
  return {8, top, 8 + extent.cx, top + extent.cy};
}

void PaintNotToScaleNote(const CQwellView& view, DrawContext& dc, const Rect& box) {
  dc.SelectFont(view.textFont);
  dc.SetTextColour(view.TextColour());
  dc.SetBkMode(BackgroundMode::Transparent);
  dc.TextOut({box.left, box.top}, kNotToScaleNote);
}

// Keys are recomputed and the list re-sorted every few paints (and whenever its length changes):
// painter's order changes slowly, and sorting a long list each tick is wasted work.
void SortForPlane(CQwellDoc& doc, int index, const ViewParameters& view, bool positiveSide) {
  DrawList& list = doc.planeDrawLists[std::size_t(index)];
  if (!doc.planeListSorts[std::size_t(index)].Due(list.size(), doc.resortInterval)) return;
  for (auto& item : list) item->ComputePlaneKey(view, positiveSide);
  SortDrawList(list);
}

// A camera looking backwards shows the plane view mirrored: vertically in the top view,
// horizontally in the others.
void MirrorForBackwardsCamera(Xform2& m, int axis) {
  // The translation is negated with the coefficients, so the mirror line runs through the zero of
  // the mapping, which is where PlaneMapping has just put the object it centres on.
  if (axis == 1) {
    m.d = -m.d, m.c = -m.c, m.ty = -m.ty;
  } else {
    m.a = -m.a, m.b = -m.b, m.tx = -m.tx;
  }
}

}  // namespace

// The integer division truncates: a width of 800 gives a window extent of 1693, about 0.47 pixels
// per logical unit. A width or height of zero gives false, and the callers then go on with a
// default conversion.
bool PlaneViewPainter::PrepareMapping(DrawContext& dc, int width, int height) {
  dc.SetMapMode(MapMode::Anisotropic);
  const Size windowExt{width * 4724 / 2231, height * 4724 / 2231};
  if (windowExt.cx == 0 || windowExt.cy == 0) return false;
  dc.SetWindowExt(windowExt);
  // The negative extent makes logical y run upwards, and the window origin below puts logical y =
  // 2 * height at the top edge.
  dc.SetViewportExt({width, -height});
  dc.SetWindowOrg({0, 2 * height});
  dc.SetViewportOrg({0, 0});
  return true;
}

// The order matters: centre, mirror about that centre, scale, and only then shift a target to the
// logical point (width, height). Shifting earlier would scale or mirror the offset too.
Xform2 PlaneViewPainter::PlaneMapping(const CQwellDoc& doc, const CQwellView& view, int width, int height) {
  const int axis = view.axis;
  Xform2 m = doc.planeTransforms[std::size_t(std::clamp(axis, 0, 2))];
  const CQWObject* target = view.Camera() ? view.CentreTarget() : doc.referenceObject;
  float u, v;
  if (target) {
    Vec3 p;
    target->GetPosition(&p);
    const Vec2 q = ProjectToPlane(p, axis, true);
    u = q.u;
    v = q.v;
    // The target goes through the whole base transform, so the base translation cancels: with a =
    // 2, tx = 5 and a target at 3, u is 11, tx becomes -6 and the target lands on 0. The view
    // origin below is subtracted as it is, so there the base translation still counts.
    m.Apply(u, v);
  } else {
    const Vec2 q = ProjectToPlane(doc.viewOrigin, axis, true);
    u = q.u;
    v = q.v;
  }
  m.tx -= u;
  m.ty -= v;
  if (view.LooksBackwards()) MirrorForBackwardsCamera(m, axis);
  const float s = PlaneScale(doc, view, width, height);
  m.a *= s, m.b *= s, m.c *= s, m.d *= s, m.tx *= s, m.ty *= s;
  if (target) {
    m.tx += float(width);
    m.ty += float(height);
  }
  return m;
}

// Logical units per unit of the plane. A reference extent of 400 in a view 600 pixels high, with
// fitHeight set, gives k = 1.5, and a zoom of 0.001 then gives 15. An extent of zero leaves k at
// 1.
float PlaneViewPainter::PlaneScale(const CQwellDoc& doc, const CQwellView& view, int width, int height) {
  float k = 1.0f;
  if (view.referenceExtent != 0) k = float(view.fitHeight ? height : width) / float(view.referenceExtent);
  const float zoom = view.Camera() ? view.ZoomFactor() : doc.planeViewZoom * view.viewZoom;
  return zoom * k * 10000.0f;
}

Xform2 PlaneViewPainter::DeviceConversion(const DrawContext& dc) {
  // Device points are whole numbers, so the scale is taken over 1000 units to keep about three
  // decimals of it.
  const Point d0 = dc.LPtoDP(Point{0, 0});
  const Point d1 = dc.LPtoDP(Point{1000, 1000});
  Xform2 c;
  c.a = float(d1.x - d0.x) / 1000.0f;
  c.d = float(d1.y - d0.y) / 1000.0f;
  c.tx = float(d0.x);
  c.ty = float(d0.y);
  // Nearly equal scales become equal, so circles stay round.
  const float ratio = std::fabs(c.a / c.d);
  // Multiplying by the ratio gives d the magnitude of a and keeps its sign: a = 0.472 and d =
  // -0.473 become 0.472 and -0.472. Scales more than about five percent apart are left as they
  // are.
  if (ratio > 0.95f && ratio < 1.05f) c.d *= ratio;
  return c;
}

void PlaneViewPainter::DrawWithVectorPen(CQwellDoc& doc, DrawContext& dc, const PlaneCall& call, int colourIndex,
                                         float scale, bool asText, bool labels) {
  // Kinds 0 to 3 pick their entry of the document's colours through this table; any other
  // colourIndex is used as the colour value itself.
  static constexpr int kColourEntry[4] = {6, 4, 7, 5};
  const COLORREF colour =
      colourIndex >= 0 && colourIndex < 4 ? doc.colours[std::size_t(kColourEntry[colourIndex])] : COLORREF(colourIndex);
  const ScopedPen pen(dc, {PenStyle::Solid, 1, colour});
  if (doc.world) doc.world->DrawVectorInPlane(&dc, call, colourIndex, scale, asText, labels);
}

namespace {

// Sets dc, prepared with a logical mapping (when `mapped`), to composing the picture in device
// pixels, as the off-screen buffer does, and returns the conversion from those logical units
// to the pixels.
Xform2 SwitchToDevicePixels(DrawContext& dc, bool mapped) {
  Xform2 conversion;
  // Must be read before the map mode changes, since LPtoDP answers for the mapping in force. The
  // origins are then reset, or the logical window origin would still shift the pixels.
  if (mapped) conversion = PlaneViewPainter::DeviceConversion(dc);
  dc.SetMapMode(MapMode::Text);
  dc.SetWindowOrg({0, 0});
  dc.SetViewportOrg({0, 0});
  return conversion;
}

Xform2 PrepareDevicePixels(DrawContext& dc, int width, int height) {
  return SwitchToDevicePixels(dc, PlaneViewPainter::PrepareMapping(dc, width, height));
}

Xform2 DeviceMapping(const CQwellDoc& doc, const CQwellView& view, const Xform2& conversion, int width, int height) {
  Xform2 m;
  PlaneViewPainter::PlaneMapping(doc, view, width, height).Then(conversion, m);
  return m;
}

// Many small rectangles cost a pass over the draw list each; past this count one bounding
// rectangle is repainted instead.
constexpr std::size_t kMaxSeparateRects = 16;

// Needs at least one rectangle, as it starts from the first; PaintMoved returns before this when
// its list is empty.
Rect Bounding(const std::vector<Rect>& rects) {
  Rect b = rects.front();
  for (const Rect& r : rects) {
    b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right), std::max(b.bottom, r.bottom)};
  }
  return b;
}

}  // namespace

Xform2 PlaneViewPainter::LogicalToPixels(int width, int height) {
  // The recording context takes the place of a window or printer, so the mapping can be had at any
  // time from the size alone.
  RecordingDrawContext dc({width, height});
  return PrepareDevicePixels(dc, width, height);
}

Xform2 PlaneViewPainter::PixelMapping(const CQwellDoc& doc, const CQwellView& view, int width, int height) {
  return DeviceMapping(doc, view, LogicalToPixels(width, height), width, height);
}

void PlaneViewPainter::Paint(CQwellDoc& doc, CQwellView& view, DrawContext& dc, int width, int height, bool erase) {
  if (doc.reloading) return;
  dc.SetDrawStyle(view.style.Drawing(view.backgroundColour));
  const Xform2 conversion = PrepareDevicePixels(dc, width, height);
  // The fill is given in pixels, so it has to follow the switch to device pixels.
  if (erase) dc.FillSolidRect({0, 0, width, height}, view.backgroundColour);
  DrawContents(doc, view, dc, conversion, width, height);
}

bool PlaneViewPainter::PreparePrintMapping(DrawContext& dc, int height, int dotsPerInch) {
  if (dotsPerInch <= 0) return false;
  // Tenths of a millimetre, y upwards: 254 mm to ten inches of dots.
  dc.SetMapMode(MapMode::Anisotropic);
  // At 300 dots per inch 2540 units cover 3000 dots, about 1.18 dots per unit.
  dc.SetWindowExt({2540, 2540});
  dc.SetViewportExt({10 * dotsPerInch, -10 * dotsPerInch});
  dc.SetWindowOrg({0, 2 * height});
  dc.SetViewportOrg({0, 0});
  return true;
}

void PlaneViewPainter::PaintForPrint(CQwellDoc& doc, CQwellView& view, DrawContext& dc, int width, int height,
                                     int dotsPerInch) {
  if (doc.reloading || dotsPerInch <= 0) return;
  DrawContents(doc, view, dc, SwitchToDevicePixels(dc, PreparePrintMapping(dc, height, dotsPerInch)), width, height);
}

void PlaneViewPainter::DrawContents(CQwellDoc& doc, CQwellView& view, DrawContext& dc, const Xform2& conversion,
                                    int width, int height) {
  view.notToScale = 0;
  LabelBoard board;
  // The board is local to this call, so the view's pointer to it must be cleared before any
  // return. Labels gathered while the world is drawn are placed only afterwards, above the bodies.
  view.labels = &board;
  if (view.IsPlaneView() && !doc.isPlaceholder) {
    // A dragged selection is drawn last, at its would-be place, without its arrows at the old
    // one; a copy leaves the originals.
    const bool dragging = doc.mouseDrag.dragging;
    const bool skipSelected = dragging && !doc.mouseDrag.copying;
    const PlaneCall call{DeviceMapping(doc, view, conversion, width, height), &view, view.LooksBackwards(),
                         skipSelected};
    const int index = view.PlaneListIndex();
    SortForPlane(doc, index, view, view.PlaneKeySign());
    const DrawList& list = doc.planeDrawLists[std::size_t(index)];
    // Drawn from the back of the list, so that its first item ends up on top.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      if (skipSelected && (*it)->Object()->IsSelected()) continue;
      (*it)->DrawInPlane(&dc, call, 0);
    }
    if (dragging) doc.selection->DrawPlaneView(&dc, call, 0);
    const bool asText = doc.showParamsAsText != 0, labels = doc.showObjectLabels != 0;
    // The arrows come after all bodies, so none is hidden by a body drawn later; where arrows of
    // different kinds cross, velocity lies on top.
    const auto overlay = [&](int kind, float scale) {
      DrawWithVectorPen(doc, dc, call, kind, scale * view.vectorScale, asText, labels);
    };
    if (doc.showAcceleration && !view.trailsOnly) overlay(kAccelerationVector, doc.accelerationScale);
    if (doc.showForces && !view.trailsOnly) overlay(kForceVector, doc.forceScale);
    if (doc.showPressure && !view.trailsOnly) overlay(kPressureVector, doc.pressureScale);
    if (doc.showVelocity && !view.trailsOnly) overlay(kVelocityVector, doc.velocityScale);
  } else if (!doc.isPlaceholder) {
    CameraViewPainter::DrawWorld(doc, view, dc, conversion, width, height);
  }
  view.labels = nullptr;
  if (view.trailsOnly) return;
  const Rect note = NotToScaleNoteBox(view, dc, height);
  // The note's place is reserved before the board draws, so that labels can keep clear of it. The
  // count is read only now because it was reset before the world was drawn.
  if (view.notToScale > 0) board.Reserve(note);
  board.Draw(dc, {width, height});
  if (doc.isPlaceholder) PaintPlaceholderNotice(view, dc);
  if (view.notToScale > 0) PaintNotToScaleNote(view, dc, note);
}

// The world fills view.invalidRects, and the picture is painted once for each visible rectangle,
// clipped to it. The result bounds what was repainted, and is empty when nothing was.
Rect PlaneViewPainter::PaintMoved(CQwellDoc& doc, CQwellView& view, DrawContext& dc, int width, int height,
                                  bool erase) {
  if (doc.reloading || !doc.world || !view.IsPlaneView()) return {};
  const Xform2 m = DeviceMapping(doc, view, PrepareDevicePixels(dc, width, height), width, height);
  view.invalidRects.clear();
  doc.world->InvalidateInPlaneView(&dc, &m, &view, erase);
  std::vector<Rect> rects;
  for (const Rect& r : view.invalidRects) {
    // Rectangles outside the picture are dropped before the count is checked, so only visible ones
    // can lead to the single bounding rectangle: 16 are painted one by one, 17 as one.
    const Rect visible = r.Intersected({0, 0, width, height});
    if (!visible.IsEmpty()) rects.push_back(visible);
  }
  view.invalidRects.clear();
  if (rects.empty()) return {};
  if (rects.size() > kMaxSeparateRects) rects = {Bounding(rects)};
  const Rect oldClip = dc.GetDeviceClip();
  for (const Rect& r : rects) {
    dc.SetDeviceClip(r);
    Paint(doc, view, dc, width, height, erase);
  }
  dc.SetDeviceClip(oldClip);
  return Bounding(rects);
}

}  // namespace qw
