#include "app/program_link.h"

#include <QJsonObject>
#include <QMdiArea>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/data_bars.h"
#include "app/fast_png.h"
#include "app/link_server.h"
#include "app/main_frame.h"
#include "app/qt_settings_store.h"
#include "app/remote_surface.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "doc/qwell_doc.h"
#include "doc/simulation_clock.h"
#include "link/control_record.h"
#include "link/data_handles.h"
#include "link/document_tree.h"
#include "link/link_notice.h"
#include "link/view_record.h"
#include "platform/context.h"
#include "platform/settings_store.h"

namespace qw {

namespace {

// The position in this array is the bar number: ShowDataBar and SetBackground index it, and
// SendPicture searches it to get the number for DataBars::Bar. Reordering it would pair roles with
// the wrong bars.
constexpr BarRole kBarRoles[] = {BarRole::Energy, BarRole::Distribution1, BarRole::Distribution2, BarRole::Graph,
                                 BarRole::Attractor};

}  // namespace

// Borrows the view by reference, so it must not be kept beyond the call that uses it: the view may
// go when its window closes.
class ProgramLink::View final : public LinkView {
 public:
  View(SimulationView& view, std::string name) : view_(view), name_(std::move(name)) {}
  CQwellView& Model() override { return view_.Model(); }
  std::string Name() const override { return name_; }
  void SetViewIndex(int index) override { view_.SetViewIndex(index); }
  // The flag makes no difference here; each call is a full update of the view.
  void Invalidate(bool) override { view_.OnUpdate(Hint::Everything, nullptr); }

 private:
  SimulationView& view_;
  std::string name_;
};

class ProgramLink::Document final : public LinkDocument {
 public:
  Document(std::shared_ptr<SimulationDocument> doc, ChildWindow& first, MainFrame& frame)
      : doc_(std::move(doc)), first_(first), frame_(frame), title_(first.DocumentName().toStdString()) {}

  std::string Title() const override { return title_; }
  CQwellDoc& Doc() override { return doc_->Doc(); }
  LinkedWindows& Linked() override { return doc_->Linked(); }
  std::vector<LinkView*> Views() override {
    std::vector<LinkView*> out;
    for (auto& v : views_) out.push_back(v.get());
    return out;
  }
  void FocusFirstView() override {
    if (frame_.ActiveChild() != &first_) frame_.MdiArea()->setActiveSubWindow(&first_);
    if (!first_.View()->hasFocus()) first_.View()->setFocus();
  }
  void AddView(SimulationView& view, std::string name) {
    views_.push_back(std::make_unique<View>(view, std::move(name)));
  }
  const std::shared_ptr<SimulationDocument>& Shared() const { return doc_; }

 private:
  std::shared_ptr<SimulationDocument> doc_;
  ChildWindow& first_;
  MainFrame& frame_;
  std::string title_;
  std::vector<std::unique_ptr<View>> views_;
};

ProgramLink::ProgramLink(MainFrame& frame, DocumentProvider& documents, SimulationClock& clock,
                         std::unique_ptr<LinkServer> server)
    : frame_(frame), provider_(documents), clock_(clock), server_(std::move(server)) {
  server_->onRecord = [this](const ControlRecord& r) { return DispatchRecord(*this, r); };
  server_->onDiscovery = [this](std::uint32_t window) {
    if (ChildWindow* child = frame_.ActiveChild()) child->View()->setFocus();
    Post({window, 0, std::int32_t(LinkNotice::kProgramWindow)});
  };
  server_->onBackgroundColour = [this](std::int32_t target, std::uint32_t colour) { SetBackground(target, colour); };
  server_->onSurfaceEvent = [this](std::uint32_t window, const QJsonObject& e) { OnSurfaceEvent(window, e); };
  server_->onWindowGone = [this](std::uint32_t window) {
    // A view hosted in a page lives as long as the control's window.
    Remove(window, [](const auto&) { return false; });
    texts_.erase(window);
    sizes_.erase(window);
    std::erase_if(toolBars_, [window](const ToolBarRequest& t) { return t.window == window; });
  };
  connect(&frame_, &MainFrame::refreshed, this, &ProgramLink::OnRefreshed);
  pictureTimer_.setSingleShot(true);
  pictureClock_.start();
  connect(&pictureTimer_, &QTimer::timeout, this, &ProgramLink::SendPendingPictures);
  connect(&frame_, &MainFrame::documentRewound, this, [this](const ShellDocument* doc) {
    if (std::unique_ptr<Document> d = Adapter(doc)) NotifyRewound(*this, *d);
  });
  connect(&frame_, &MainFrame::activeDocumentChanged, this, &ProgramLink::DropOrphans);
  server_->onDocumentsJson = [this] { return QByteArray::fromStdString(DocumentsJson(*this)); };
  treeTimer_.setInterval(kTreeCheckMs);
  connect(&treeTimer_, &QTimer::timeout, this, &ProgramLink::CheckTree);
  treeTimer_.start();
}

// Members are destroyed in reverse order of declaration, so without the reset the surfaces, texts
// and sizes would be gone before the server whose callbacks use them.
ProgramLink::~ProgramLink() {
  // The connections close with the server; what they held goes before.
  server_.reset();
}

std::unique_ptr<ProgramLink> ProgramLink::Start(MainFrame& frame, DocumentProvider& documents, SimulationClock& clock,
                                                std::optional<int> port) {
  const SettingsStore& settings = *GlobalContext().settings;
  const int chosen = port ? *port : settings.GetInt("Settings", "LinkPort", LinkServer::kDefaultPort);
  if (chosen <= 0 || chosen > 65535) return nullptr;
  const QStringList origins = QString::fromStdString(settings.GetString("Settings", "LinkOrigins", ""))
                                  .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
  auto server = std::make_unique<LinkServer>(WebFiles(WebFiles::DefaultDirectory()), origins);
  if (!server->Listen(quint16(chosen))) {
    // Lessons would just not connect: the teacher hears why and what changes the port, in a line
    // short enough for the status bar; the log names the settings file too.
    const QString note =
        QStringLiteral("Web pages cannot reach Quarkwell: port %1 is taken; use --link-port N or the LinkPort setting")
            .arg(chosen);
    const auto* file = dynamic_cast<const QtSettingsStore*>(&settings);
    const QString where = file ? QStringLiteral(" ([Settings] in %1)").arg(file->FileName()) : QString();
    std::fprintf(stderr, "Qwell link: %s%s\n", note.toLocal8Bit().constData(), where.toLocal8Bit().constData());
    frame.statusBar()->showMessage(note);
    return nullptr;
  }
  std::fprintf(stderr, "Qwell link: listening on http://127.0.0.1:%d/\n", int(server->Port()));
  return std::make_unique<ProgramLink>(frame, documents, clock, std::move(server));
}

RemoteSurface* ProgramLink::Surface(std::uint32_t window) const {
  for (const auto& s : surfaces_) {
    if (s->Window() == window) return s.get();
  }
  return nullptr;
}

// The first child window with a simulation view of this document becomes the one FocusFirstView
// activates. Window views come first, with empty names, and views hosted in pages follow with
// theirs. A non-null result therefore has at least one view, which ShowToolBars relies on.
std::unique_ptr<ProgramLink::Document> ProgramLink::Adapter(const ShellDocument* shell) {
  std::unique_ptr<Document> d;
  for (ChildWindow* child : frame_.Children()) {
    auto* view = dynamic_cast<SimulationView*>(child->View());
    if (child->Document() != shell || !view) continue;
    if (!d) {
      auto doc = std::dynamic_pointer_cast<SimulationDocument>(child->SharedDocument());
      if (!doc) return nullptr;
      d = std::make_unique<Document>(doc, *child, frame_);
    }
    d->AddView(*view, {});
  }
  if (!d) return nullptr;
  for (const auto& s : surfaces_) {
    if (s->Frame() && s->Document() == shell) d->AddView(s->Frame()->View(), s->Frame()->Name());
  }
  return d;
}

std::vector<LinkDocument*> ProgramLink::Documents() {
  // Valid until the next call: only a record asks, and the server runs one record at a time,
  // even while a record's dialog runs an event loop.
  documents_.clear();
  std::vector<LinkDocument*> out;
  for (ChildWindow* child : frame_.Children()) {
    const ShellDocument* shell = child->Document();
    // A document open in several windows is listed once: windows on A, A and B give two entries,
    // the first of them holding both views of A.
    const bool seen = std::any_of(documents_.begin(), documents_.end(),
                                  [shell](const auto& d) { return d->Shared().get() == shell; });
    if (seen) continue;
    if (std::unique_ptr<Document> d = Adapter(shell)) {
      out.push_back(d.get());
      documents_.push_back(std::move(d));
    }
  }
  return out;
}

void ProgramLink::Post(const LinkNotice& notice) { server_->Post(notice); }

bool ProgramLink::WindowExists(std::uint32_t window) const { return server_->WindowExists(window); }

// Calls Documents(), which rebuilds the list, so LinkDocument pointers obtained earlier are
// dangling after this call.
LinkDocument* ProgramLink::BoundDocument() {
  for (LinkDocument* d : Documents()) {
    if (&d->Doc() == clock_.BoundDocument()) return d;
  }
  return nullptr;
}

void ProgramLink::ShowDataBar(int bar, const ControlRecord& r, LinkDocument* doc) {
  RemoteSurface* surface = Surface(r.controlWindow);
  std::shared_ptr<SimulationDocument> shown = doc ? static_cast<Document*>(doc)->Shared() : nullptr;
  // The same bar of the same document already shown in the window only takes the record's
  // colours; asked for another document's, the window shows that one.
  if (!surface || !surface->IsBar() || surface->Role() != kBarRoles[bar] || surface->Document() != shown.get()) {
    Remove(r.controlWindow, [](const auto&) { return false; });
    if (!Room(r.controlWindow)) return;
    surface = Add(std::make_unique<RemoteSurface>(r.controlWindow, shown, kBarRoles[bar]));
  }
  if (!shown || shown->Doc().reloading) surface->KeepSelection(r);
  surface->SetBarColours(r.bUseBGColour ? std::optional<COLORREF>(r.colour) : std::nullopt,
                         r.bUseFillColour ? std::optional<COLORREF>(r.FillColour) : std::nullopt);
  SchedulePicture(*surface);
}

void ProgramLink::ShowToolBars(LinkDocument& doc, const ControlRecord& r) {
  LinkView& first = *doc.Views().front();
  ApplyGeometry(first.Model(), r);
  ApplyBackground(first.Model(), r);
  ApplyViewOptions(first.Model(), r);
  // Frames that show a tool bar already keep it; no bits only redraw.
  const std::uint16_t bits = std::uint16_t(r.messageType & 0xFF);
  const ShellDocument* shown = static_cast<Document&>(doc).Shared().get();
  if (bits) {
    std::erase_if(toolBars_, [&](const ToolBarRequest& t) {
      return t.document == shown && server_->SameLink(t.window, r.controlWindow);
    });
    toolBars_.push_back({r.controlWindow, shown, bits});
  }
  for (const auto& s : surfaces_) {
    EmbeddedViewFrame* frame = s->Frame();
    if (!bits || !frame || frame->ToolBarShown() || s->Document() != shown) continue;
    frame->SetToolBarLayout(bits);
    SchedulePicture(*s);
  }
  first.Invalidate(true);
}

bool ProgramLink::HostView(LinkDocument& doc, const ControlRecord& r) {
  Document& d = static_cast<Document&>(doc);
  // A control's window shows one picture; a view of the same name elsewhere goes too.
  Remove(r.controlWindow,
         [&r](const auto& s) { return s->Frame() && !r.ViewName.empty() && s->Frame()->Name() == r.ViewName; });
  if (!Room(r.controlWindow)) return false;
  auto* view = dynamic_cast<SimulationView*>(provider_.CreateView(d.Shared()));
  if (!view) return false;
  auto frame = std::make_unique<EmbeddedViewFrame>(view, r.ViewName, d.Shared());
  // The tool bar the page asked for before this view came (or for the view this one replaces).
  for (const ToolBarRequest& t : toolBars_) {
    if (t.document == d.Shared().get() && server_->SameLink(t.window, r.controlWindow)) frame->SetToolBarLayout(t.bits);
  }
  RemoteSurface* surface = Add(std::make_unique<RemoteSurface>(r.controlWindow, d.Shared(), std::move(frame)));
  view->SetViewIndex(r.parameterId);
  CQwellView& model = view->Model();
  ApplyBackground(model, r);
  ApplyGeometry(model, r);
  ApplyViewOptions(model, r);
  view->OnUpdate(Hint::Everything, nullptr);
  SchedulePicture(*surface);
  return true;
}

// Checks the total and the share of the page's own connection, both before adding: 63 pictures in
// all leave room for one more, 64 don't. Callers first remove whatever the new picture replaces.
bool ProgramLink::Room(std::uint32_t window) const {
  const auto onLink = std::count_if(surfaces_.begin(), surfaces_.end(),
                                    [&](const auto& s) { return server_->SameLink(s->Window(), window); });
  if (surfaces_.size() < kMaxSurfaces && onLink < kMaxSurfacesPerLink) return true;
  server_->Log(QStringLiteral("refused a picture for control %1: %2 pictures are shown, %3 for its page")
                   .arg(server_->PageWindow(window))
                   .arg(surfaces_.size())
                   .arg(onLink));
  return false;
}

RemoteSurface* ProgramLink::Add(std::unique_ptr<RemoteSurface> surface) {
  const auto size = sizes_.find(surface->Window());
  if (size != sizes_.end()) surface->Resize(size->second);
  surfaces_.push_back(std::move(surface));
  RemoteSurface* added = surfaces_.back().get();
  Budget();
  return added;
}

template <typename Also>
void ProgramLink::Remove(std::uint32_t window, Also also) {
  const std::size_t before = surfaces_.size();
  std::erase_if(surfaces_, [&](const auto& s) { return s->Window() == window || also(s); });
  if (surfaces_.size() != before) Budget();
}

void ProgramLink::Budget() {
  // Each page's pictures within the page's pixels, then all of them within everyone's.
  std::map<std::uintptr_t, qint64> pageAsked;
  for (const auto& s : surfaces_)
    pageAsked[server_->LinkOf(s->Window())] += qint64(s->Asked().width()) * s->Asked().height();
  std::map<std::uintptr_t, double> pageScale;
  double granted = 0.0;
  for (const auto& [page, pixels] : pageAsked) {
    const double scale = std::min(1.0, std::sqrt(double(kPixelsPerPage) / double(pixels)));
    pageScale[page] = scale;
    granted += double(pixels) * scale * scale;
  }
  const double allScale = std::min(1.0, std::sqrt(double(kPixelsInAll) / std::max(granted, 1.0)));
  for (const auto& s : surfaces_) {
    const double scale = pageScale[server_->LinkOf(s->Window())] * allScale;
    const QSize asked = s->Asked();
    const QSize size(std::max(1, int(asked.width() * scale)), std::max(1, int(asked.height() * scale)));
    if (size == s->Size()) continue;
    s->Grant(size);
    SchedulePicture(*s);
  }
}

void ProgramLink::Rewind(LinkDocument& doc) { static_cast<Document&>(doc).Shared()->RunCommand(cmd::kRewind); }

void ProgramLink::RefreshFrame(LinkDocument& doc, bool throttle) {
  static_cast<Document&>(doc).Shared()->RefreshShown(throttle);
}

void ProgramLink::BindTimer(LinkDocument& doc) { clock_.BindTimer(&doc.Doc()); }

void ProgramLink::SendValue(std::uint32_t window, std::int32_t parameterId, std::optional<float> value) {
  server_->SendValue(window, parameterId, value);
}

void ProgramLink::CheckTree() {
  std::string key;
  for (LinkDocument* doc : Documents()) {
    if (doc->Doc().reloading) return;  // a rewind is no edit; look again when it is done
    key += doc->Title() + '\n' + DocumentOutlineKey(doc->Doc()) + '\n';
  }
  if (key == treeKey_) return;
  const bool first = !treeKey_;
  treeKey_ = std::move(key);
  if (!first) server_->SendChanged();
}

void ProgramLink::OnRefreshed(const ShellDocument* shell) {
  const std::unique_ptr<Document> doc = Adapter(shell);
  if (!doc) return;
  struct Texts final : LinkTextSink {
    ProgramLink& link;
    explicit Texts(ProgramLink& l) : link(l) {}
    void SetText(std::uint32_t window, const std::string& text) override {
      const QString now = QString::fromStdString(text);
      auto [it, added] = link.texts_.try_emplace(window, now);
      if (!added && it->second == now) return;
      it->second = now;
      link.server_->SendText(window, now);
    }
  } texts(*this);
  RefreshLinkedWindows(*this, *doc, texts);
  auto* bars = frame_.findChild<DataBars*>();
  for (const auto& s : surfaces_) {
    // A bar that shows no document shows the one the frame now refreshes.
    if (s->IsBar() && !s->Document()) s->Adopt(doc->Shared());
    if (s->Document() != shell) continue;
    if (s->IsBar()) {
      // The program's own bar measures while it is shown; the page's picture then only follows.
      const int index = int(std::find(std::begin(kBarRoles), std::end(kBarRoles), s->Role()) - std::begin(kBarRoles));
      s->RefreshBar(!bars || !bars->Bar(index)->isVisible());
    }
    SchedulePicture(*s);
  }
}

void ProgramLink::SchedulePicture(RemoteSurface& surface) {
  surface.pending = true;
  StartRound();
}

void ProgramLink::StartRound() {
  if (pictureTimer_.isActive()) return;
  const qint64 rest = restUntil_ - pictureClock_.elapsed();
  pictureTimer_.start(int(std::clamp<qint64>(rest, kPictureDelayMs, 60000)));
}

void ProgramLink::SendPendingPictures() {
  const qint64 start = pictureClock_.elapsed();
  bool waiting = false;
  // From where the last round stopped, so that a slow picture does not keep the others waiting.
  for (std::size_t n = 0; n < surfaces_.size(); ++n) {
    const std::size_t i = (nextPicture_ + n) % surfaces_.size();
    RemoteSurface& s = *surfaces_[i];
    if (!s.pending) continue;
    if (pictureClock_.elapsed() - start >= kPictureTurnMs) {
      nextPicture_ = i;
      waiting = true;
      break;
    }
    // A page still taking the last pictures gets the newest one when it has.
    if (!server_->ReadyForPicture(s.Window())) {
      waiting = true;
      continue;
    }
    SendPicture(s);
  }
  const qint64 took = pictureClock_.elapsed() - start;
  restUntil_ = pictureClock_.elapsed() + took * kPictureRest;
  if (waiting) StartRound();
}

void ProgramLink::SendPicture(RemoteSurface& surface) {
  surface.pending = false;
  const QImage picture = surface.Render();
  if (picture.isNull() || picture == surface.sent) return;
  server_->SendPicture(surface.Window(), FastPng(picture));
  surface.sent = picture;
}

void ProgramLink::SetBackground(std::int32_t target, COLORREF colour) {
  ShellView* current = frame_.ActiveView();
  if (current) current->setFocus();
  if (target == -1) {
    if (auto* view = dynamic_cast<SimulationView*>(current)) view->Model().backgroundColour = colour;
    return;
  }
  // The energy, first distribution, graph and attractor bars as pages show them; the program's
  // own bar keeps its colours, as it would once painted in its window again.
  constexpr int kBars[] = {0, 1, 3, 4};
  if (target < 0 || target > 3) return;
  const BarRole role = kBarRoles[kBars[target]];
  for (const auto& s : surfaces_) {
    if (s->IsBar() && s->Role() == role) s->SetBarColours(colour, std::nullopt);
  }
}

void ProgramLink::OnSurfaceEvent(std::uint32_t window, const QJsonObject& e) {
  RemoteSurface* surface = Surface(window);
  if (e.value(QLatin1String("type")).toString() == u"size") {
    // Kept for a picture asked for later, since a page tells its size when it likes.
    const QSize size(e.value(QLatin1String("width")).toInt(), e.value(QLatin1String("height")).toInt());
    if (!RemoteSurface::SizeAllowed(size)) return;
    sizes_[window] = size;
    if (surface && surface->Resize(size)) {
      Budget();
      SchedulePicture(*surface);
    }
    return;
  }
  if (surface && surface->Forward(e)) SchedulePicture(*surface);
}

void ProgramLink::DropOrphans() {
  std::vector<const ShellDocument*> shown;
  for (ChildWindow* child : frame_.Children()) shown.push_back(child->Document());
  const std::size_t before = surfaces_.size();
  std::erase_if(surfaces_, [&shown](const auto& s) {
    return s->Document() && std::find(shown.begin(), shown.end(), s->Document()) == shown.end();
  });
  if (surfaces_.size() != before) Budget();
}

}  // namespace qw
