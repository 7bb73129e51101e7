#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/display_painter.h"
#include "doc/document_view.h"
#include "doc/simulation_clock.h"
#include "link/data_handles.h"
#include "link/link_dispatcher.h"
#include "link/link_notice.h"
#include "link/page_answers.h"
#include "platform/pixel_draw_context.h"
#include "view/qwell_view.h"

namespace qw {

class PageEngine;
class PageWorld;

// A picture the page shows: a view of a world or a data bar, drawn into pixels at the size the
// page gives it and repainted only when something changed.
class PageSurface {
 public:
  virtual ~PageSurface() = default;
  // Brings the picture up to date; true when it changed since the page last took it.
  virtual bool Paint() = 0;
  virtual PageWorld* World() const = 0;
  // Sides of 1 to kMaxSide pixels; refused (false) otherwise.
  bool Resize(Size size);
  const PixelImage& Image() const { return image_; }

  static constexpr int kMaxSide = 2048;
  // The control's window the link shows it in; 0 for a world element's own view.
  std::uint32_t window = 0;

 protected:
  virtual void Resized() = 0;
  PixelImage image_;
  Size size_{320, 240};
};

// One world of the page: a document with its own clock, shown by the page's views.
class PageWorld final : public DocumentHost, public LinkDocument {
 public:
  PageWorld(PageEngine& engine, std::unique_ptr<CQwellDoc> doc, std::string title);
  ~PageWorld();

  // The document's clock: its plan, and one tick of it (the page's timer calls it).
  unsigned TickIntervalMs() const { return clock_.IntervalMs(); }
  void Tick() { clock_.OnTimer(); }
  // The page's clicks and the link make a world the one whose clock the controls' time follows.
  void BindClock();

  // DocumentHost.
  void PostRewind(CQwellDoc* doc) override;
  void RefreshFrame(CQwellDoc* doc, bool force) override;
  void BindTimer(CQwellDoc* doc) override;
  bool AskPlayersNames(CQwellDoc*) override { return false; }

  // LinkDocument.
  std::string Title() const override { return title_; }
  CQwellDoc& Doc() override { return *doc_; }
  LinkedWindows& Linked() override { return linked_; }
  std::vector<LinkView*> Views() override;
  void FocusFirstView() override { BindClock(); }

  void RunPostedRewind();

 private:
  class Timer final : public TickTimer {
   public:
    void Start(unsigned) override {}
    void Stop() override {}
  };

  PageEngine& engine_;
  std::unique_ptr<CQwellDoc> doc_;
  std::string title_;
  LinkedWindows linked_;
  Timer timer_;
  SimulationClock clock_;
  bool rewindPosted_ = false;
};

// The simulation of a web page: its worlds, the pictures it shows, and the link's records
// from its controls, which reach the worlds through the same dispatcher as the program's link.
// What the page is to hear back (notices, texts, pictures placed in controls) waits in a queue
// that TakeMessages empties, as JSON.
class PageEngine final : public LinkHost {
 public:
  explicit PageEngine(TextRasterizer* text = nullptr) : text_(text) {}
  ~PageEngine();

  // A world from a file, named by its title as the controls name it; 0 after the message in
  // *error.
  int OpenFile(const std::string& path, const std::string& title, std::string* error);
  // A built-in world by its dialog index; an empty title gives it the world's name.
  int NewWorld(int index, const std::string& title, std::string* error);
  void CloseWorld(int id);
  PageWorld* World(int id) const;

  // A view of a world (view index as in the views' menu): a surface id, 0 for none.
  int OpenView(int world, int viewIndex);
  void CloseSurface(int id);
  PageSurface* Surface(int id) const;
  // A mouse event on a view surface, as the DOM names it: type 0 down, 1 move, 2 up; button 0
  // left, 2 right; buttons and modifiers (1 Shift, 2 Ctrl) as bits.
  void Mouse(int surface, int type, int x, int y, int button, int buttons, int modifiers);

  // A control's record; its outcome as the log would tell it.
  LinkOutcome Record(std::span<const std::uint8_t> bytes);
  // A control looks for the program; answered with the program's window.
  void Discover(std::uint32_t window);
  // A control's window went away with what it showed.
  void WindowGone(std::uint32_t window);
  // A control's window size, for the picture shown in it.
  void WindowSize(std::uint32_t window, Size size);
  std::string TakeMessages();

  TextRasterizer* Text() const { return text_; }
  void Refreshed(PageWorld& world);
  void Rewound(PageWorld& world);
  std::vector<LinkView*> ViewsOf(const PageWorld& world) const;

  // LinkHost.
  // Every world of the page, in the order opened.
  std::vector<LinkDocument*> Documents() override;
  void Post(const LinkNotice& notice) override;
  bool WindowExists(std::uint32_t window) const override;
  LinkDocument* BoundDocument() override;
  void ShowDataBar(int bar, const ControlRecord& r, LinkDocument* doc) override;
  void ShowToolBars(LinkDocument& doc, const ControlRecord& r) override;
  bool HostView(LinkDocument& doc, const ControlRecord& r) override;
  void Rewind(LinkDocument& doc) override;
  void RefreshFrame(LinkDocument& doc, bool throttle) override;
  void BindTimer(LinkDocument& doc) override;
  void SendValue(std::uint32_t window, std::int32_t parameterId, std::optional<float> value) override;

 private:
  friend class PageWorld;
  int Add(std::unique_ptr<PageWorld> world);
  int AddSurface(std::unique_ptr<PageSurface> surface);
  void Show(std::uint32_t window, int surface);
  void DropSurfacesOf(std::uint32_t window);

  TextRasterizer* text_;
  int nextId_ = 1;
  std::map<int, std::unique_ptr<PageWorld>> worlds_;
  std::map<int, std::unique_ptr<PageSurface>> surfaces_;
  std::map<std::uint32_t, Size> sizes_;
  std::map<std::uint32_t, std::string> texts_;
  std::vector<std::uint32_t> windows_;
  PageWorld* bound_ = nullptr;
  std::uint32_t lastRefresh_ = 0;
  std::string messages_;
  RefusedControls refused_;
};

}  // namespace qw
