/*
 * Runs the worlds and pictures of a web page. The engine owns both in maps keyed by ids from one
 * counter; a surface holds a plain reference or pointer to its world, so it must go before the
 * world does. A control's record enters through Record, is dispatched back into the engine's
 * LinkHost methods, and the answers gather in messages_ until TakeMessages empties it. Document
 * updates mark a view stale or paint its moving bodies at once, while data bars follow their world
 * through Refreshed. Mouse events pass the world's controller first, if the view has one, and then
 * drive a gesture that lasts from press to release.
 */
#include "engine/page_engine.h"

#include <algorithm>
#include <utility>

#include "compound/compound_object.h"
#include "core/object_death_listener.h"
#include "core/remote_target.h"
#include "doc/document_file.h"
#include "doc/document_mouse.h"
#include "doc/new_document.h"
#include "doc/qwell_doc.h"
#include "doc/world_table.h"
#include "engine/json_text.h"
#include "link/control_record.h"
#include "link/view_record.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "view/framing_follower.h"
#include "view/plane_view_painter.h"

namespace qw {

namespace {

// How often a throttled refresh of the page's windows may run, as the program's frame does.
constexpr std::uint32_t kRefreshIntervalMs = 100;

// Indexed by the bar number that ShowDataBar is given, so the order matters: 0 is Energy and 4 is
// Attractor. The number must lie from 0 to 4, as the lookup has no check of its own.
constexpr BarRole kBarRoles[] = {BarRole::Energy, BarRole::Distribution1, BarRole::Distribution2, BarRole::Graph,
                                 BarRole::Attractor};

// The floating divisor keeps the fraction of a second: 1250 ticks give 1.25, not 1.
double Seconds() { return GlobalContext().clock->TickCount() / 1000.0; }

// The flags the mouse controller reads: 1 left button, 2 right, 4 Shift, 8 Ctrl, 16 middle.
unsigned ControllerFlags(int buttons, int modifiers) {
  // A left drag with Ctrl has buttons 1 and modifiers 2, which gives 1 | 8 = 9; Shift is bit 1 in
  // modifiers but 4 here.
  return (buttons & 1 ? 1u : 0u) | (buttons & 2 ? 2u : 0u) | (modifiers & 1 ? 4u : 0u) | (modifiers & 2 ? 8u : 0u) |
         (buttons & 4 ? 16u : 0u);
}

}  // namespace

// A refused size leaves the old one in force. An unchanged size succeeds without calling Resized,
// so it causes no repaint, and the pixels themselves are only reallocated at the next paint.
bool PageSurface::Resize(Size size) {
  if (size.cx < 1 || size.cy < 1 || size.cx > kMaxSide || size.cy > kMaxSide) return false;
  if (size != size_) {
    size_ = size;
    Resized();
  }
  return true;
}

// A view of a world in the page: the desktop's plane-view and camera painting into pixels, and
// its mouse: a click selects, a drag moves the selection while the world stands still, and a
// drag while it runs grabs a body and throws it on release.
class ViewSurface final : public PageSurface, public DocumentView, public LinkView, private ObjectDeathListener {
 public:
  ViewSurface(PageEngine& engine, PageWorld& world, int viewIndex, std::string name)
      : engine_(engine), world_(world), name_(std::move(name)), framing_(world.Doc()) {
    CQwellDoc& doc = world.Doc();
    model_.InitFromDocument(doc);
    model_.viewIndex = viewIndex;
    model_.UpdateAxis();
    // Asked before AddView, because afterwards this view itself would count.
    const bool first = !doc.HasViews();
    doc.AddView(this);
    doc.AddDeathListener(this);
    // Only the first view of a document takes the mouse controller. SetTouched(1) here is matched
    // by SetTouched(0) in the destructor.
    if (first && doc.mouseControlToView && doc.world) {
      controller_ = doc.world->GetMouseController();
      if (controller_) controller_->SetTouched(1);
    }
  }
  ~ViewSurface() override {
    // Only Move and Grab have begun something in the document that must be called off; a Click or
    // Band lives in this view alone.
    if (gesture_ == Gesture::Move || gesture_ == Gesture::Grab) DocumentMouse::Cancel(world_.Doc());
    if (controller_) controller_->SetTouched(0);
    world_.Doc().RemoveDeathListener(this);
    world_.Doc().RemoveView(this);
  }

  PageWorld* World() const override { return &world_; }

  // Does the deferred drawing. While the document reloads nothing is drawn, and stale_ stays set
  // so that a later call catches up.
  bool Paint() override {
    CQwellDoc& doc = world_.Doc();
    // As the desktop's view of a new document, the picture frames the world.
    if (!doc.reloading && framing_.Update(doc, model_, size_)) {
      // This view is in the list too, so its own OnUpdate sets stale_ and the new framing is
      // painted within this same call.
      for (DocumentView* view : doc.Views()) view->OnUpdate(Hint::Everything, nullptr);
    }
    if (stale_ && !doc.reloading) {
      if (image_.GetSize() != size_) {
        image_.Resize(size_);
        // A resized image no longer holds the old picture, so painting over it would leave gaps
        // unless the background is drawn as well.
        erasePending_ = true;
      }
      PixelDrawContext dc(image_, engine_.Text());
      PlaneViewPainter::Paint(doc, model_, dc, size_.cx, size_.cy, erasePending_);
      erasePending_ = false;
      stale_ = false;
      changed_ = true;
    }
    // OnUpdate may have painted moving bodies since the last call, so this can be true although
    // nothing was drawn just now. Reading the flag also clears it.
    return std::exchange(changed_, false);
  }

  // DocumentView: as the desktop's view, ticks with "Leave tracks" paint over the old picture,
  // and "redraw only what moves" repaints at once only where bodies were and are.
  void OnUpdate(int hint, CQWObject*) override {
    CQwellDoc& doc = world_.Doc();
    if (doc.reloading) return;
    // These hints allow the new picture to go over the old one; with another hint, or with
    // eraseMoving set, the next paint starts from a cleared background.
    const bool keepsTrails = hint == Hint::Incremental || hint == Hint::Buffered || hint == Hint::Direct ||
                             hint == Hint::EraseObject || hint == Hint::ObjectRange;
    // The quick path needs a finished picture of the right size to build on. If a full repaint is
    // already due, or the view is no plane view, the tick falls through and is left to Paint.
    if (hint == Hint::Incremental && model_.IsPlaneView() && !stale_ && image_.GetSize() == size_) {
      PixelDrawContext dc(image_, engine_.Text());
      if (!PlaneViewPainter::PaintMoved(doc, model_, dc, size_.cx, size_.cy, model_.eraseMoving != 0).IsEmpty()) {
        changed_ = true;
      }
      return;
    }
    if (!keepsTrails || model_.eraseMoving) erasePending_ = true;
    stale_ = true;
  }

  // LinkView.
  CQwellView& Model() override { return model_; }
  std::string Name() const override { return name_; }
  // The axis is derived from the index, so UpdateAxis must follow each change of it before the
  // next paint.
  void SetViewIndex(int index) override {
    model_.viewIndex = index;
    model_.UpdateAxis();
    OnUpdate(Hint::Everything, nullptr);
  }
  void Invalidate(bool) override { OnUpdate(Hint::Everything, nullptr); }

  void Mouse(int type, int x, int y, int button, int buttons, int modifiers) {
    // The controller sees the event first, and its handler returns true to let the view's own
    // gestures have it as well.
    if (controller_ && !PassToController(type, x, y, button, buttons, modifiers)) return;
    CQwellDoc& doc = world_.Doc();
    const Vec2 p = PlanePoint(x, y);
    if (type == 0) Press(doc, p, x, y, button, modifiers);
    if (type == 1) Move(doc, p, x, y, buttons, modifiers);
    // Only the button that began the gesture ends it: letting go of the right button during a left
    // drag changes nothing.
    if (type == 2 && button == button_) Release(doc, x, y, modifiers);
  }

 private:
  // Click is a press on an object that has not moved yet and turns into Move when the pointer
  // does. Grab holds a body of a running world, and Band spans a rectangle begun on empty plane.
  enum class Gesture { None, Click, Move, Grab, Band };

  void Resized() override {
    erasePending_ = true;
    stale_ = true;
  }

  void OnObjectDying(CQWObject* obj) override {
    // Without this the next mouse event, or the destructor, would call into an object that is
    // gone.
    if (controller_ && CQWObject::FromRemote(controller_) == obj) controller_ = nullptr;
  }

  bool PassToController(int type, int x, int y, int button, int buttons, int modifiers) {
    QWRemoteTarget& c = *controller_;
    const unsigned flags = ControllerFlags(buttons, modifiers);
    const bool right = button == 2;
    switch (type) {
      case 0: return right ? c.OnRButtonDown(flags, x, y) : c.OnLButtonDown(flags, x, y);
      case 2: return right ? c.OnRButtonUp(flags, x, y) : c.OnLButtonUp(flags, x, y);
      default: return c.OnMouseMove(flags, x, y);
    }
  }

  // Gestures start only in a plane view with editing on and a real, fully loaded world. Press
  // alone asks this; a gesture already begun carries on without it.
  bool MouseEdits() const {
    const CQwellDoc& doc = world_.Doc();
    return model_.IsPlaneView() && model_.editEnabled && doc.world && !doc.isPlaceholder && !doc.reloading;
  }

  // Turns a pixel into plane coordinates by inverting the painter's own mapping. The mapping is
  // taken afresh at each call, so it follows the current framing and size.
  Vec2 PlanePoint(int x, int y) {
    Xform2 m = PlaneViewPainter::PixelMapping(world_.Doc(), model_, size_.cx, size_.cy);
    m.Inverse();
    Vec2 p{float(x), float(y)};
    m.Apply(p.u, p.v);
    return p;
  }

  void Press(CQwellDoc& doc, Vec2 p, int x, int y, int button, int modifiers) {
    // A second button pressed during a gesture is ignored, so press_ and button_ keep describing
    // the press that began it.
    if (gesture_ != Gesture::None || !MouseEdits() || (button != 0 && button != 2)) return;
    world_.BindClock();
    press_ = {x, y};
    pressShift_ = modifiers & 1;
    button_ = button;
    // In a running world a press either grabs a body or does nothing: no selection is cleared and
    // no band begins.
    if (doc.IsPlaying()) {
      if (DocumentMouse::GrabAt(doc, p.u, p.v, model_, button == 0, model_.ZoomFactor(), Seconds())) {
        gesture_ = Gesture::Grab;
      }
      return;
    }
    // The hit is only tested here. Whether it selects or drags is not known until the pointer
    // moves or the button comes up.
    if (DocumentMouse::HitObject(doc, p.u, p.v, model_)) {
      gesture_ = Gesture::Click;
      return;
    }
    // Without Shift the selection goes at the press itself, even if no band is drawn afterwards.
    if (!pressShift_) DocumentMouse::ClearSelection(doc);
    gesture_ = Gesture::Band;
  }

  void Move(CQwellDoc& doc, Vec2 p, int x, int y, int buttons, int modifiers) {
    if (gesture_ == Gesture::None) return;
    // The release went elsewhere: the gesture is lost.
    if (!(buttons & (button_ == 2 ? 2 : 1))) {
      if (gesture_ == Gesture::Move || gesture_ == Gesture::Grab) DocumentMouse::Cancel(doc);
      gesture_ = Gesture::None;
      return;
    }
    if (gesture_ == Gesture::Click) {
      if (x == press_.x && y == press_.y) return;
      // The drag begins at the pressed point, not the current one, so it takes hold of what lay
      // under the press even if the pointer has already left it.
      const Vec2 at = PlanePoint(press_.x, press_.y);
      if (!DocumentMouse::BeginDragAt(doc, at.u, at.v, model_, pressShift_)) {
        gesture_ = Gesture::None;
        return;
      }
      gesture_ = Gesture::Move;
    }
    // Ctrl is read at each move and once more on release, so its state at the release decides
    // whether the drag copies.
    if (gesture_ == Gesture::Move) doc.mouseDrag.copying = modifiers & 2;
    if (gesture_ == Gesture::Move || gesture_ == Gesture::Grab) DocumentMouse::DragTo(doc, p.u, p.v, Seconds());
  }

  void Release(CQwellDoc& doc, int x, int y, int modifiers) {
    // The gesture is over before its result is applied, so whichever case follows, the next press
    // starts from None.
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    switch (gesture) {
      case Gesture::Click: {
        // Uses the pressed point and the Shift state stored with it, so letting go of Shift before
        // the button does not alter the click.
        const Vec2 at = PlanePoint(press_.x, press_.y);
        DocumentMouse::ClickAt(doc, at.u, at.v, model_, pressShift_);
        break;
      }
      case Gesture::Move:
        doc.mouseDrag.copying = modifiers & 2;
        DocumentMouse::EndDrag(doc);
        // The world's host passes this on to the engine's Refreshed, which brings linked texts and
        // data bars in line with the moved objects.
        if (doc.host) doc.host->RefreshFrame(&doc, true);
        break;
      case Gesture::Grab: DocumentMouse::ReleaseHeld(doc, Seconds()); break;
      case Gesture::Band: {
        // A band needs more than one pixel of travel on some axis: from (100, 100) to (101, 99)
        // selects nothing, to (102, 100) it does.
        if (std::abs(x - press_.x) > 1 || std::abs(y - press_.y) > 1) {
          const Vec2 a = PlanePoint(press_.x, press_.y), b = PlanePoint(x, y);
          // The corners are sorted because the drag may run in any direction and the mapping may
          // turn an axis over.
          const Rect2 plane{std::min(a.u, b.u), std::max(a.u, b.u), std::min(a.v, b.v), std::max(a.v, b.v)};
          DocumentMouse::SelectInRect(doc, plane, model_);
        }
        break;
      }
      case Gesture::None: break;
    }
  }

  PageEngine& engine_;
  PageWorld& world_;
  std::string name_;
  CQwellView model_;
  FramingFollower framing_;
  // Not owned; null when this view has no controller or after it died.
  QWRemoteTarget* controller_ = nullptr;
  Gesture gesture_ = Gesture::None;
  Point press_{};
  bool pressShift_ = false;
  int button_ = 0;
  // stale_ asks the next Paint for a whole redraw, erasePending_ makes that redraw clear the
  // background first, and changed_ tells the page that the pixels differ from those it last took.
  // The first two start true so that a new view draws itself.
  bool stale_ = true;
  bool erasePending_ = true;
  bool changed_ = false;
};

// A data bar shown in a control: the display its world has current for the bar, drawn afresh
// when it changes and following the world at each refresh of the page's windows.
class BarSurface final : public PageSurface {
 public:
  // The world may be null; the bar then shows only its background colour.
  BarSurface(PageEngine& engine, PageWorld* world, BarRole role) : engine_(engine), world_(world), role_(role) {}

  PageWorld* World() const override { return world_; }
  bool Paint() override {
    if (fresh_) Repaint();
    return std::exchange(changed_, false);
  }
  void SetColours(std::optional<COLORREF> background, std::optional<COLORREF> fill) {
    // A missing colour keeps the one set before. The new look reaches an existing painter through
    // Follow, during the repaint that fresh_ asks for.
    if (background) look.background = *background;
    if (fill) look.fill = *fill;
    fresh_ = true;
  }
  // Once per refresh of the world's windows.
  void Refresh() {
    if (!world_) return;
    // Follow stands first so that a change of display is noticed even when a repaint is due
    // anyway. The painter's own Refresh then runs on top of either outcome.
    if (Follow() || fresh_) Repaint();
    if (!painter_) return;
    PixelDrawContext dc(image_, engine_.Text());
    painter_->Refresh(world_->Doc(), dc, size_);
    changed_ = true;
  }
  BarRole Role() const { return role_; }

  DisplayLook look;

 private:
  void Resized() override { fresh_ = true; }

  // Finds the display now current for the role and makes a new painter when its entry, or the
  // image size, differs from the last one. With no display there is no painter, so each call
  // reports a change and the bar is drawn as plain background.
  bool Follow() {
    CQwellDoc& doc = world_->Doc();
    const DisplayRef ref = CurrentDisplay(role_, doc);
    const void* display = DisplayEntry(doc, ref);
    const bool changed = display != display_ || !painter_ || image_.GetSize() != size_;
    if (changed) {
      display_ = display;
      painter_ = display ? MakeDisplayPainter(ref) : nullptr;
    }
    if (painter_) painter_->look = look;
    return changed;
  }

  void Repaint() {
    fresh_ = false;
    changed_ = true;
    if (image_.GetSize() != size_) image_.Resize(size_);
    PixelDrawContext dc(image_, engine_.Text());
    dc.FillSolidRect({0, 0, size_.cx, size_.cy}, look.background);
    if (!world_) return;
    Follow();
    if (painter_) painter_->Paint(world_->Doc(), dc, size_);
  }

  PageEngine& engine_;
  PageWorld* world_;
  BarRole role_;
  // Kept only to compare addresses; it is not read through, so it may outlive the entry it points
  // to.
  const void* display_ = nullptr;
  std::unique_ptr<DisplayPainter> painter_;
  bool fresh_ = true;
  bool changed_ = false;
};

// --- PageWorld ---------------------------------------------------------------------

PageWorld::PageWorld(PageEngine& engine, std::unique_ptr<CQwellDoc> doc, std::string title)
    : engine_(engine), doc_(std::move(doc)), title_(std::move(title)), clock_(timer_, *GlobalContext().clock) {
  doc_->host = this;
}

PageWorld::~PageWorld() {
  // The clock lets go of the document, and the document of its host, while all three still exist;
  // the members are destroyed only after this body.
  clock_.UnbindTimer(doc_.get());
  doc_->host = nullptr;
}

// Only notes the wish, so that the document is not rewound in the middle of the call that asks for
// it. Several posts before RunPostedRewind make one rewind.
void PageWorld::PostRewind(CQwellDoc*) { rewindPosted_ = true; }

void PageWorld::RunPostedRewind() {
  // The flag is cleared before rewinding, so a rewind posted while this one runs is kept for the
  // next call.
  if (!std::exchange(rewindPosted_, false)) return;
  doc_->Rewind();
  engine_.Rewound(*this);
}

// Both arguments are ignored: a refresh asked for by the document is not throttled, unlike one
// that comes through PageEngine::RefreshFrame.
void PageWorld::RefreshFrame(CQwellDoc*, bool) { engine_.Refreshed(*this); }

void PageWorld::BindTimer(CQwellDoc*) { BindClock(); }

void PageWorld::BindClock() {
  clock_.BindTimer(doc_.get());
  // BoundDocument finds the world by this pointer, so CloseWorld must clear it.
  engine_.bound_ = this;
}

std::vector<LinkView*> PageWorld::Views() { return engine_.ViewsOf(*this); }

// --- PageEngine --------------------------------------------------------------------

PageEngine::~PageEngine() {
  // Views leave their documents before the documents go.
  surfaces_.clear();
  worlds_.clear();
}

int PageEngine::Add(std::unique_ptr<PageWorld> world) {
  // Worlds and surfaces share the counter, which starts at 1 and only rises, so 0 stays free to
  // mean failure.
  const int id = nextId_++;
  PageWorld& w = *world;
  worlds_.emplace(id, std::move(world));
  w.BindClock();
  return id;
}

int PageEngine::OpenFile(const std::string& path, const std::string& title, std::string* error) {
  auto doc = std::make_unique<CQwellDoc>();
  // A failed load returns before a world or an id exists; the half-read document goes with the
  // local pointer.
  if (!LoadDocumentFile(*doc, path, error)) return 0;
  return Add(std::make_unique<PageWorld>(*this, std::move(doc), title));
}

int PageEngine::NewWorld(int index, const std::string& title, std::string* error) {
  const WorldEntry* entry = WorldAt(index);
  if (!entry) {
    *error = "There is no built-in world " + std::to_string(index) + ".";
    return 0;
  }
  // Rewind builds the world again from the index the context holds.
  GlobalContext().newWorldIndex = index;
  auto doc = std::make_unique<CQwellDoc>();
  BuildNewDocument(*doc, index);
  return Add(std::make_unique<PageWorld>(*this, std::move(doc), title.empty() ? entry->name : title));
}

void PageEngine::CloseWorld(int id) {
  const auto it = worlds_.find(id);
  if (it == worlds_.end()) return;
  // The surfaces go first because a view's destructor still calls into its world's document.
  std::erase_if(surfaces_, [&](const auto& s) { return s.second->World() == it->second.get(); });
  if (bound_ == it->second.get()) bound_ = nullptr;
  worlds_.erase(it);
}

PageWorld* PageEngine::World(int id) const {
  const auto it = worlds_.find(id);
  return it == worlds_.end() ? nullptr : it->second.get();
}

int PageEngine::AddSurface(std::unique_ptr<PageSurface> surface) {
  const int id = nextId_++;
  surfaces_.emplace(id, std::move(surface));
  return id;
}

int PageEngine::OpenView(int world, int viewIndex) {
  PageWorld* w = World(world);
  if (!w || viewIndex < 0) return 0;
  // The empty name keeps this view out of HostView's search by name, and its window stays 0.
  return AddSurface(std::make_unique<ViewSurface>(*this, *w, viewIndex, std::string()));
}

void PageEngine::CloseSurface(int id) { surfaces_.erase(id); }

PageSurface* PageEngine::Surface(int id) const {
  const auto it = surfaces_.find(id);
  return it == surfaces_.end() ? nullptr : it->second.get();
}

void PageEngine::Mouse(int surface, int type, int x, int y, int button, int buttons, int modifiers) {
  // An unknown id gives null and a data bar fails the cast, so the event is dropped in both cases.
  if (auto* view = dynamic_cast<ViewSurface*>(Surface(surface))) view->Mouse(type, x, y, button, buttons, modifiers);
}

LinkOutcome PageEngine::Record(std::span<const std::uint8_t> bytes) {
  ControlRecord record;
  const RecordFault fault = ParseRecord(bytes, record);
  // Bytes that do not parse leave no trace: the window is not registered and no message is queued,
  // as the record's fields cannot be relied on.
  if (fault != RecordFault::None) return {false, RecordFaultText(fault), LinkError::kRefused, {}};
  // Registered before the dispatch, so that WindowExists already answers true for this control
  // while its record is handled.
  if (std::find(windows_.begin(), windows_.end(), record.controlWindow) == windows_.end()) {
    windows_.push_back(record.controlWindow);
  }
  LinkOutcome outcome = DispatchRecord(*this, record);
  // The control hears why, as it does over the program's socket.
  const std::uint32_t window = record.controlWindow;
  // A refusal is remembered for the window. When a later record succeeds and Taken reports the
  // window, the cleared answer tells the control that the earlier error no longer holds.
  if (outcome.refusal) {
    refused_.Refused(window);
    messages_ +=
        "[\"message\"," + std::to_string(window) + "," + ErrorAnswer(window, record.messageType, outcome) + "],";
  } else if (refused_.Taken(window)) {
    messages_ += "[\"message\"," + std::to_string(window) + "," + ClearedAnswer(window) + "],";
  }
  return outcome;
}

void PageEngine::SendValue(std::uint32_t window, std::int32_t parameterId, std::optional<float> value) {
  // The answer goes in unquoted, so it must already be JSON. Each queued message ends in a comma,
  // which TakeMessages relies on.
  messages_ += "[\"message\"," + std::to_string(window) + "," + ValueAnswer(window, parameterId, value) + "],";
}

void PageEngine::Discover(std::uint32_t window) {
  if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
  Post({window, 0, std::int32_t(LinkNotice::kProgramWindow)});
}

void PageEngine::DropSurfacesOf(std::uint32_t window) {
  std::erase_if(surfaces_, [window](const auto& s) { return s.second->window == window; });
}

void PageEngine::WindowGone(std::uint32_t window) {
  DropSurfacesOf(window);
  std::erase(windows_, window);
  // If the same window number came back, a kept text would make Refreshed treat its first text as
  // unchanged and not send it.
  texts_.erase(window);
  sizes_.erase(window);
  refused_.Forget(window);
}

void PageEngine::WindowSize(std::uint32_t window, Size size) {
  // The same limits as PageSurface::Resize, checked here too so that a refused size is not stored
  // for a later Show.
  if (size.cx < 1 || size.cy < 1 || size.cx > PageSurface::kMaxSide || size.cy > PageSurface::kMaxSide) return;
  sizes_[window] = size;
  for (const auto& [_, s] : surfaces_) {
    if (s->window == window) s->Resize(size);
  }
}

void PageEngine::Show(std::uint32_t window, int surface) {
  // The id must belong to a surface that exists; it is dereferenced unchecked.
  PageSurface& s = *Surface(surface);
  s.window = window;
  const auto size = sizes_.find(window);
  if (size != sizes_.end()) s.Resize(size->second);
  int world = 0;
  // The message names the world by id, found from its pointer; it stays 0 for a bar without a
  // world.
  for (const auto& [id, w] : worlds_) {
    if (w.get() == s.World()) world = id;
  }
  messages_ +=
      "[\"show\"," + std::to_string(window) + "," + std::to_string(surface) + "," + std::to_string(world) + "],";
}

std::string PageEngine::TakeMessages() {
  // Two queued messages [1],[2], become [[1],[2]], and an empty queue gives []. The opening
  // bracket also means back() has a character to look at.
  std::string out = "[" + messages_;
  if (out.back() == ',') out.pop_back();
  messages_.clear();
  return out + "]";
}

void PageEngine::Refreshed(PageWorld& world) {
  struct Texts final : LinkTextSink {
    PageEngine& engine;
    explicit Texts(PageEngine& e) : engine(e) {}
    void SetText(std::uint32_t window, const std::string& text) override {
      // A window's first text is sent even when empty; after that only a text that differs from
      // the last one sent is queued.
      auto [it, added] = engine.texts_.try_emplace(window, text);
      if (!added && it->second == text) return;
      it->second = text;
      engine.messages_ += "[\"text\"," + std::to_string(window) + "," + JsonText(text) + "],";
    }
  } texts(*this);
  RefreshLinkedWindows(*this, world, texts);
  for (const auto& [_, s] : surfaces_) {
    // Views are left out: they learn of changes through OnUpdate. A bar without a world matches no
    // world and is skipped.
    if (auto* bar = dynamic_cast<BarSurface*>(s.get()); bar && bar->World() == &world) bar->Refresh();
  }
}

void PageEngine::Rewound(PageWorld& world) { NotifyRewound(*this, world); }

std::vector<LinkView*> PageEngine::ViewsOf(const PageWorld& world) const {
  std::vector<LinkView*> views;
  // The map runs by rising id, so the view opened first comes first; ShowToolBars depends on that
  // order.
  for (const auto& [_, s] : surfaces_) {
    if (auto* view = dynamic_cast<ViewSurface*>(s.get()); view && view->World() == &world) views.push_back(view);
  }
  return views;
}

std::vector<LinkDocument*> PageEngine::Documents() {
  std::vector<LinkDocument*> out;
  for (const auto& [_, w] : worlds_) out.push_back(w.get());
  return out;
}

void PageEngine::Post(const LinkNotice& notice) {
  messages_ += "[\"notice\"," + std::to_string(notice.window) + "," + std::to_string(notice.wParam) + "," +
               std::to_string(notice.lParam) + "],";
}

bool PageEngine::WindowExists(std::uint32_t window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

LinkDocument* PageEngine::BoundDocument() {
  for (const auto& [_, w] : worlds_) {
    if (w.get() == bound_) return w.get();
  }
  return nullptr;
}

void PageEngine::ShowDataBar(int bar, const ControlRecord& r, LinkDocument* doc) {
  // The document may be null, and the cast keeps it null, which gives a bar without a world.
  auto* world = static_cast<PageWorld*>(doc);
  BarSurface* surface = nullptr;
  for (const auto& [id, s] : surfaces_) {
    if (s->window == r.controlWindow) surface = dynamic_cast<BarSurface*>(s.get());
  }
  if (!surface || surface->Role() != kBarRoles[bar] || surface->World() != world) {
    // This may destroy the surface just found, so the pointer is taken again from the new id
    // below.
    DropSurfacesOf(r.controlWindow);
    const int id = AddSurface(std::make_unique<BarSurface>(*this, world, kBarRoles[bar]));
    surface = static_cast<BarSurface*>(Surface(id));
    Show(r.controlWindow, id);
  }
  // A bar already shown in the window only takes the record's colours.
  surface->SetColours(r.bUseBGColour ? std::optional<COLORREF>(r.colour) : std::nullopt,
                      r.bUseFillColour ? std::optional<COLORREF>(r.FillColour) : std::nullopt);
}

void PageEngine::ShowToolBars(LinkDocument& doc, const ControlRecord& r) {
  const std::vector<LinkView*> views = doc.Views();
  if (views.empty()) return;
  // Geometry, background and options go to the oldest view only, while the toolbar message goes to
  // each view of the world that sits in a control's window.
  LinkView& first = *views.front();
  ApplyGeometry(first.Model(), r);
  ApplyBackground(first.Model(), r);
  ApplyViewOptions(first.Model(), r);
  // The low byte alone carries the bits: a message type of 0x0203 gives 3, and 0x0200 gives 0 and
  // sends no message.
  const int bits = r.messageType & 0xFF;
  if (bits) {
    for (const auto& [id, s] : surfaces_) {
      if (s->window != 0 && s->World() == &doc && dynamic_cast<ViewSurface*>(s.get())) {
        messages_ += "[\"toolbar\"," + std::to_string(s->window) + "," + std::to_string(bits) + "],";
      }
    }
  }
  first.Invalidate(true);
}

bool PageEngine::HostView(LinkDocument& doc, const ControlRecord& r) {
  // A control's window shows one picture; a view of the same name elsewhere goes too.
  std::erase_if(surfaces_, [&r](const auto& s) {
    const auto* view = dynamic_cast<const ViewSurface*>(s.second.get());
    // A data bar fails the cast, so it is removed only by its window, not by a name.
    return s.second->window == r.controlWindow || (view && !r.ViewName.empty() && view->Name() == r.ViewName);
  });
  auto& world = static_cast<PageWorld&>(doc);
  const int id = AddSurface(std::make_unique<ViewSurface>(*this, world, r.parameterId, r.ViewName));
  auto& view = static_cast<ViewSurface&>(*Surface(id));
  CQwellView& model = view.Model();
  ApplyBackground(model, r);
  ApplyGeometry(model, r);
  ApplyViewOptions(model, r);
  // Set after the record's options, so the axis is worked out on the finished model and the whole
  // picture is marked for redraw.
  view.SetViewIndex(r.parameterId);
  Show(r.controlWindow, id);
  return true;
}

void PageEngine::Rewind(LinkDocument& doc) {
  auto& world = static_cast<PageWorld&>(doc);
  // Rewinds at once, not through the posted flag, and then tells the linked windows as
  // RunPostedRewind does.
  world.Doc().Rewind();
  Rewound(world);
}

void PageEngine::RefreshFrame(LinkDocument& doc, bool throttle) {
  // With the last refresh at 5000, a throttled call at 5060 is dropped and one at 5100 runs. An
  // unthrottled call always runs and restarts the interval.
  const std::uint32_t now = GlobalContext().clock->TickCount();
  // A clock that went backwards has wrapped: refresh.
  if (throttle && now >= lastRefresh_ && now - lastRefresh_ < kRefreshIntervalMs) return;
  lastRefresh_ = now;
  Refreshed(static_cast<PageWorld&>(doc));
}

void PageEngine::BindTimer(LinkDocument& doc) { static_cast<PageWorld&>(doc).BindClock(); }

}  // namespace qw
