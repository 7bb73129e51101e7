#pragma once

#include <memory>

#include "data/display_look.h"
#include "platform/device_types.h"

namespace qw {

class CQwellDoc;
class DrawContext;

// The four lists of data displays of a document.
enum class DisplayKind { Energy = 0, Distribution = 1, Graph = 2, Attractor = 3 };

// One display of a document: a list and an index in it.
struct DisplayRef {
  DisplayKind kind = DisplayKind::Energy;
  int index = 0;
};

// The display of a document a data bar shows: the current one of a list. The second
// distribution bar has an index of its own.
enum class BarRole { Energy, Distribution1, Distribution2, Graph, Attractor };

// The display the bar shows now.
DisplayRef CurrentDisplay(BarRole role, const CQwellDoc& doc);
// The display a reference names; null past the end of its list. Undo reads the document
// again, so a bar knows its display by this address as well as by its index.
const void* DisplayEntry(const CQwellDoc& doc, DisplayRef ref);

// The display numbered k when the four lists are counted one after the other: the energy
// displays, then the distributions, the graphs and the attractors. False past the end.
bool FindDisplay(const CQwellDoc& doc, int k, DisplayRef* found);

// What a data bar does with the display it shows, whatever it draws on: its own window,
// a web page's surface or an image. The display is looked up in the document at every call,
// so a display that went away (or a list that was read again) draws the frame only.
class DisplayPainter {
 public:
  explicit DisplayPainter(int index) : index_(index) {}
  virtual ~DisplayPainter() = default;

  // The picture afresh, from what the document holds: painting measures nothing, since a
  // measurement may change the world (a heater) or a trace (a difference's baseline).
  virtual void Paint(CQwellDoc& doc, DrawContext& dc, Size size) = 0;
  // Once per refresh of the data bars: the display follows the world and draws what changed.
  virtual void Refresh(CQwellDoc& doc, DrawContext& dc, Size size) = 0;
  // Once per refresh while another picture of the same display measures it: draws what the
  // document recorded, measuring nothing. Unless a kind keeps a picture of its own over time,
  // that is painting afresh.
  virtual void FollowRecorded(CQwellDoc& doc, DrawContext& dc, Size size) { Paint(doc, dc, size); }

  DisplayLook look;

 protected:
  // The display's place in its list.
  const int index_;
};

std::unique_ptr<DisplayPainter> MakeDisplayPainter(DisplayRef display);

}  // namespace qw
