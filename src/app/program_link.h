#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "link/link_dispatcher.h"
#include "platform/colour.h"

namespace qw {

class DocumentProvider;
class LinkServer;
class MainFrame;
class RemoteSurface;
class ShellDocument;
class SimulationClock;
class SimulationDocument;

// The program's side of the link: the main frame's documents and views as the dispatcher sees
// them, the pictures shown in pages, and the page windows that follow a document's values.
class ProgramLink final : public QObject, public LinkHost {
  Q_OBJECT

 public:
  ProgramLink(MainFrame& frame, DocumentProvider& documents, SimulationClock& clock,
              std::unique_ptr<LinkServer> server);
  ~ProgramLink() override;

  // Starts the link of the program: on the command line's port, else the one of the settings
  // ("Settings"/"LinkPort", 47800), for the pages of the origins "Settings"/"LinkOrigins" lists
  // besides its own. Null when the port is 0 or cannot be had; then the status bar and the log
  // say so, naming the option and the setting that choose another.
  static std::unique_ptr<ProgramLink> Start(MainFrame& frame, DocumentProvider& documents, SimulationClock& clock,
                                            std::optional<int> port);

  LinkServer& Server() const { return *server_; }
  // The picture shown in a control's window; null when there is none.
  RemoteSurface* Surface(std::uint32_t window) const;
  int SurfaceCount() const { return int(surfaces_.size()); }
  // Each picture is rendered and encoded at every refresh, so a page cannot ask for many.
  static constexpr std::size_t kMaxSurfaces = 64;
  static constexpr std::ptrdiff_t kMaxSurfacesPerLink = 32;
  // The pixels the pictures of one page may have together, and those of all pages: past them,
  // every picture of the page (or of all pages) is drawn smaller by the same factor, and the
  // page stretches it. A pixel costs about 12 bytes (the view's image, the picture, the copy
  // kept of what was sent).
  static constexpr qint64 kPixelsPerPage = 2048 * 2048;
  static constexpr qint64 kPixelsInAll = 2 * 2048 * 2048;
  // A round of pictures stops after this long, so that the program's own windows answer...
  static constexpr int kPictureTurnMs = 15;
  // ...and the next round waits this many times as long as the last one took.
  static constexpr int kPictureRest = 2;

  // LinkHost.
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

  // How often the published tree is compared with what the pages last heard of it.
  static constexpr int kTreeCheckMs = 500;
  // Tells the pages when a document opened, closed or was edited so that its tree changed
  // (not when only its values did); the first look only takes note.
  void CheckTree();

 private:
  class Document;
  class View;

  // The document as the dispatcher sees it, with its views; null when no window shows it.
  std::unique_ptr<Document> Adapter(const ShellDocument* doc);
  // Another picture may be shown in the control's window; logged when not.
  bool Room(std::uint32_t window) const;
  // Shows the surface, at the size its window last reported; Room said there is room.
  RemoteSurface* Add(std::unique_ptr<RemoteSurface> surface);
  // Removes the pictures of the control's window, and those the predicate names besides.
  template <typename Also>
  void Remove(std::uint32_t window, Also also);
  // The size each picture is drawn at, within the pixels the pages may have.
  void Budget();
  // Texts, positions and pictures of the document's page windows, after the frame refreshed.
  void OnRefreshed(const ShellDocument* doc);
  // A picture that changed (a tick, a new request, a size, the page's mouse) goes out a little
  // later, once however many changes came in between, in rounds that leave the program most of
  // its time.
  void SchedulePicture(RemoteSurface& surface);
  void StartRound();
  void SendPendingPictures();
  // Sends the surface's picture when it differs from the one the page has.
  void SendPicture(RemoteSurface& surface);
  void OnSurfaceEvent(std::uint32_t window, const QJsonObject& event);
  // "KlaxoGivesQWBGColour": the background of a bar or of the current view; painted as they
  // next paint.
  void SetBackground(std::int32_t target, COLORREF colour);
  // Pictures of documents no window shows any more are dropped.
  void DropOrphans();

  MainFrame& frame_;
  DocumentProvider& provider_;
  SimulationClock& clock_;
  std::unique_ptr<LinkServer> server_;
  static constexpr int kPictureDelayMs = 30;
  QTimer pictureTimer_;
  QElapsedTimer pictureClock_;
  // When the next round may start, and where it begins, so that every picture gets its turn.
  qint64 restUntil_ = 0;
  std::size_t nextPicture_ = 0;
  // The tool bar each page asked for a document: views of it that the page asks for later
  // show it too, however the requests cross.
  struct ToolBarRequest {
    std::uint32_t window;
    const ShellDocument* document;
    std::uint16_t bits;
  };
  std::vector<ToolBarRequest> toolBars_;
  std::vector<std::unique_ptr<Document>> documents_;
  std::vector<std::unique_ptr<RemoteSurface>> surfaces_;
  // What each text window shows, so that only changes are sent.
  std::map<std::uint32_t, QString> texts_;
  // The size each control's window last told.
  std::map<std::uint32_t, QSize> sizes_;
  QTimer treeTimer_;
  // The documents' titles and outlines as the pages last heard of them; none before the first look.
  std::optional<std::string> treeKey_;
};

}  // namespace qw
