#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qw {

class CQwellDoc;
class CQwellView;
struct ControlRecord;
struct LinkNotice;
struct LinkedWindows;

// Messages a page may send beside those of the control record's own table, in a range that
// table leaves unused.
namespace PageMessage {
// Plays the document (a value of 0 pauses it instead), pauses it, or runs the steps of one
// tick and leaves it paused.
constexpr int kPlay = 790;
constexpr int kPause = 791;
constexpr int kStep = 792;
// The control shows the document's simulated time in its time unit.
constexpr int kTimeReadout = 793;
// The program answers with the value of the parameter the record names, as a display of it
// would show it.
constexpr int kReadBack = 794;
}  // namespace PageMessage

// A view of a document as the link sees it.
class LinkView {
 public:
  virtual CQwellView& Model() = 0;
  // The name a control gave the view; empty for the program's own views.
  virtual std::string Name() const = 0;
  virtual void SetViewIndex(int index) = 0;
  // Repaints the view, from its background when `erase`.
  virtual void Invalidate(bool erase) = 0;

 protected:
  ~LinkView() = default;
};

// An open document as the link sees it.
class LinkDocument {
 public:
  virtual std::string Title() const = 0;
  virtual CQwellDoc& Doc() = 0;
  virtual LinkedWindows& Linked() = 0;
  // Its program view first, then the views hosted in pages.
  virtual std::vector<LinkView*> Views() = 0;
  virtual void FocusFirstView() = 0;

 protected:
  ~LinkDocument() = default;
};

// What the link needs of the program around the documents.
class LinkHost {
 public:
  // In the order they were opened.
  virtual std::vector<LinkDocument*> Documents() = 0;
  virtual void Post(const LinkNotice& notice) = 0;
  virtual bool WindowExists(std::uint32_t window) const = 0;
  // The document the program's clock runs; null when none.
  virtual LinkDocument* BoundDocument() = 0;
  // Messages 0 to 3: a data bar (0 energy, 1 and 2 the distributions, 3 graph, 4 attractor)
  // shown in the control's window, for the document it shows (null: none).
  virtual void ShowDataBar(int bar, const ControlRecord& r, LinkDocument* doc) = 0;
  // Messages 256 to 511: the tool bar of the frame that hosts the document in a page.
  virtual void ShowToolBars(LinkDocument& doc, const ControlRecord& r) = 0;
  // Messages 512 and 515 to 766: a new view of the document in the control's window, replacing
  // the one of the same name. False when it could not be made.
  virtual bool HostView(LinkDocument& doc, const ControlRecord& r) = 0;
  virtual void Rewind(LinkDocument& doc) = 0;
  virtual void RefreshFrame(LinkDocument& doc, bool throttle) = 0;
  virtual void BindTimer(LinkDocument& doc) = 0;
  // The answer to a read-back: the value of the parameter, none when nothing answers it.
  virtual void SendValue(std::uint32_t window, std::int32_t parameterId, std::optional<float> value) = 0;

 protected:
  ~LinkHost() = default;
};

// Why a record was refused, as the page hears it.
enum class LinkError { kNone, kNoDocument, kNoObject, kOutOfRange, kUnknownMessage, kRefused };
// "no-document", "no-object", "out-of-range", "unknown-message", "refused"; "" for none.
const char* LinkErrorName(LinkError error);

// What became of a record: the answer the control's send gets, and why it was refused.
struct LinkOutcome {
  bool result = true;
  // Null when the record was applied (or asked for nothing); else what the log says.
  const char* refusal = nullptr;
  LinkError error = LinkError::kNone;
  // What exactly was wrong, when more than the refusal says; empty otherwise.
  std::string detail;
};

// The document a record names: the first, in the order opened, whose title starts with the
// record's FileTitle up to its first "."; documents being reloaded do not count.
LinkDocument* FindLinkedDocument(LinkHost& host, const std::string& fileTitle);

// Handles one record from a control.
LinkOutcome DispatchRecord(LinkHost& host, const ControlRecord& r);

// A data-bar record (types 0 to 3) makes the display its parameterId names the document's current
// one for that bar; the distributions choose the first bar's when longData's low half is 1, the
// second's otherwise. False, nothing changed, for an index outside the list.
bool SelectBarDisplay(CQwellDoc& doc, const ControlRecord& r);

// The program's refresh of a document's page windows: the linked texts, and the value of every
// data handle. `setText` gives a window its text (when it changed).
class LinkTextSink {
 public:
  virtual void SetText(std::uint32_t window, const std::string& text) = 0;

 protected:
  ~LinkTextSink() = default;
};
void RefreshLinkedWindows(LinkHost& host, LinkDocument& doc, LinkTextSink& texts);
// After a rewind: every position handle and notify window hears of it.
void NotifyRewound(LinkHost& host, LinkDocument& doc);

}  // namespace qw
