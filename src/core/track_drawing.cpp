// Painting a body's recorded track, near and far parts separately.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/camera_call.h"
#include "core/device_point.h"
#include "core/plane_axis.h"
#include "core/simple_object.h"
#include "platform/draw_context.h"
#include "platform/scoped_selection.h"

namespace qw {

namespace {

// The point 2000 device units from a towards b (in the larger coordinate), so that a line to
// a point far outside the device range stops where any device can still draw it.
Point ClipPoint(Point a, Point b) {
  const float dx = float(b.x) - float(a.x), dy = float(b.y) - float(a.y);
  const float m = std::max(std::fabs(dx), std::fabs(dy));
  const float k = 2000.0f / m;
  return {std::int32_t(float(a.x) + dx * k), std::int32_t(float(a.y) + dy * k)};
}

// Collects the points of one part of a track into polylines: a line ends at the first point
// that does not belong to the part (so the parts join) and where the device range is left.
class TrackPolyline {
 public:
  explicit TrackPolyline(DrawContext* dc) : dc_(dc) { buffer_.clear(); }
  ~TrackPolyline() { Flush(); }

  void Add(Point p, bool overflowed, bool belongs) {
    if (buffer_.empty() || p != buffer_.back()) {
      if (previousOverflowed_ && !overflowed) buffer_.push_back(ClipPoint(p, previous_));
      buffer_.push_back(p);
      if (overflowed) {
        if (previousOverflowed_ || buffer_.size() < 2) {
          buffer_.pop_back();
        } else {
          buffer_.back() = ClipPoint(buffer_[buffer_.size() - 2], p);
        }
      }
    }
    previousOverflowed_ = overflowed;
    previous_ = p;
    if (overflowed || !belongs) Flush();
    if (!belongs) buffer_.clear();
  }

 private:
  void Flush() {
    if (buffer_.size() > 1) dc_->Polyline(buffer_);
    buffer_.clear();
  }

  // One buffer for all tracks: painting is single-threaded and a track is drawn at once.
  static inline std::vector<Point> buffer_;
  DrawContext* dc_;
  bool previousOverflowed_ = false;
  Point previous_{};
};

COLORREF TrackColour(COLORREF colour, int flagValue) { return flagValue == 0 ? colour & 0x00808080u : colour; }

}  // namespace

void CQWSimpleObject::DrawTrackInPlane(DrawContext* dc, const PlaneCall& call, int flagValue, const int* flags) {
  if (!track || !call.View().showOrbits) return;
  const int axis = call.Axis();
  const ScopedPen pen(*dc, {PenStyle::Solid, 1, TrackColour(GetColour(), flagValue)});
  TrackPolyline line(dc);  // declared after the pen: it draws what is left before the pen goes
  int flag = flags[0];
  auto add = [&](const Vec3& point) {
    ClearCoordinateOverflow();
    Vec2 q = ProjectToPlane(point, axis, true);
    call.mapping.Apply(q.u, q.v);
    const Point p = ToDevicePoint(q);
    line.Add(p, CoordinateOverflowed(), flag == flagValue);
  };
  track->RewindRead();
  int i = 0;
  for (Vec3 point; track->NextPoint(point, true); ++i) {
    flag = flags[i];
    add(point);
  }
  add(position());
}

void CQWSimpleObject::DrawTrackInCamera(DrawContext* dc, const CameraCall& call, int flagValue, const int* flags) {
  if (!track || !call.View().showOrbits) return;
  Vec3 centre;
  GetDrawPosition(&centre);
  const float r = GetDisplayRadius(call.View());
  const ScopedPen pen(*dc, {PenStyle::Solid, 1, TrackColour(GetColour(), flagValue)});
  TrackPolyline line(dc);  // declared after the pen: it draws what is left before the pen goes
  auto add = [&](const Vec3& point, bool belongs) {
    const Vec3 q = ToCameraSpace(point, call);
    if (q.z <= 0.0f) return;
    ClearCoordinateOverflow();
    const Point p = ToDevicePoint(ProjectCameraSpace(q, call));
    line.Add(p, CoordinateOverflowed(), belongs);
  };
  track->RewindRead();
  int i = 0;
  bool newestBelongs = false;
  Vec3 newest;
  for (Vec3 point; track->NextPoint(point, true); ++i) {
    newestBelongs = flags[i] == flagValue;
    newest = point;
    if ((point - centre).Length() < r) continue;
    add(point, newestBelongs);
  }
  if (i > 0 && newestBelongs) {
    // The line ends on the body's outline as the eye sees it, not at its hidden centre.
    const Vec3 c = centre - call.lookFrom;
    Vec3 e = centre - newest, h = c;
    e.SetLength(1.0f);
    h.SetLength(1.0f);
    const float cosTheta = Dot(e, h);
    float g = 1.0f;
    if (cosTheta < 0.0f) g = std::min(100.0f, float(1.0 / std::sqrt(1.0 - double(cosTheta) * double(cosTheta))));
    add(call.lookFrom + (c - e * (r * g)), true);
  }
}

}  // namespace qw
