#pragma once

#include <array>
#include <optional>

#include "platform/device_types.h"

namespace qw {

class CQwellDoc;
class CQwellView;

// Keeps a view of a new document framed on its world: at its first picture, at each new size,
// when it shows another plane or camera, and when the document is built afresh; until the user
// zooms, pans or turns what it shows (any change of the framed settings that it did not make
// itself), after which the view stays as the user left it. A view of a file follows nothing.
class FramingFollower {
 public:
  // Starts following when the document frames its new views.
  explicit FramingFollower(const CQwellDoc& doc);

  // Frames the view for a picture of this size when that is due; true when the document's
  // view settings changed (other views of the document must be drawn again).
  bool Update(CQwellDoc& doc, CQwellView& view, Size size);
  // Frames on the whole world now and follows again ("Fit World"); true when it framed.
  bool Fit(CQwellDoc& doc, CQwellView& view, Size size);
  bool Follows() const { return follows_; }

 private:
  // The settings that place the view's picture, as framing leaves them.
  struct Placement {
    std::array<float, 22> numbers{};
    std::array<const void*, 3> references{};
    // Equal but for the last bits a camera's direction loses when it is made a unit again.
    bool SameAs(const Placement& other) const;
  };
  static Placement PlacementOf(const CQwellDoc& doc, const CQwellView& view);
  bool Frame(CQwellDoc& doc, CQwellView& view, Size size);

  bool follows_;
  // Since "Fit World" the view frames everything, whatever its camera is meant to show.
  bool wholeWorld_ = false;
  int builds_ = 0;
  int viewIndex_ = -1;
  Size size_{};
  std::optional<Placement> placed_;
};

}  // namespace qw
