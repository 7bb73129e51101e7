/*
 * Supplies simple documents and views through which the frame can create, open and show windows.
 * PlaceholderDocuments makes a document from either a world name or a path, and a view that paints
 * one centred line about it. The view shares ownership of its document, so the document lives at
 * least as long as the view. Each of them answers UpdateCommand for a single id, and running a
 * command does nothing.
 */
#include "app/placeholder_document.h"

#include <QFileInfo>
#include <QPainter>

#include "app/command_ids.h"
#include "app/qt_text.h"
#include "doc/units.h"
#include "doc/world_table.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {

bool PlaceholderDocument::UpdateCommand(int id, CommandState& state) {
  // For other ids the state is left untouched.
  if (id != cmd::kTimePane) return false;
  const DocumentStatus status = Status();
  state.enabled = true;
  state.text = TimeText(status.simTime, status.timeUnitIndex, status.timeLabel, false);
  return true;
}

void PlaceholderDocument::RunCommand(int) {}

std::vector<std::string> PlaceholderDocument::CameraNames() const {
  // The same names as the camera rows CreateBars starts the list with; Camera1 is view index 3.
  return {"Camera1", "Camera2", "Camera3", "Camera4"};
}

PlaceholderView::PlaceholderView(std::shared_ptr<ShellDocument> document) : document_(std::move(document)) {
  // paintEvent fills the whole rectangle itself.
  setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(120, 80);
}

bool PlaceholderView::UpdateCommand(int id, CommandState& state) {
  if (id != cmd::kViewModeList) return false;
  state.enabled = true;
  return true;
}

void PlaceholderView::RunCommand(int) {}

// The index is stored unchecked; Line copes with values outside the list.
void PlaceholderView::SetViewIndex(int index) {
  viewIndex_ = index;
  update();
}

QString PlaceholderView::Line() const {
  static const char* const kPlanes[] = {"Front view", "Side view", "Top view"};
  QString mode;
  if (viewIndex_ >= 0 && viewIndex_ < 3) {
    mode = QString::fromLatin1(kPlanes[viewIndex_]);
  } else {
    const std::vector<std::string> cameras = document_->CameraNames();
    // Index 4 gives k = 1, Camera2. Index 9 gives k = 6, past the four names, and falls back to
    // Camera1. A negative index wraps to a huge k and ends there too.
    const std::size_t k = std::size_t(viewIndex_ - 3);
    mode = ToQString(k < cameras.size() ? cameras[k] : cameras.empty() ? std::string() : cameras.front());
  }
  const auto* placeholder = dynamic_cast<const PlaceholderDocument*>(document_.get());
  QString what = placeholder ? ToQString(placeholder->WorldName()) : QString();
  // A path takes precedence over the world name, which is empty for opened files.
  if (!document_->PathName().empty()) what = QFileInfo(ToQString(document_->PathName())).fileName();
  // Both texts go in at once, so a "%2" in a file name stays as it is.
  return QStringLiteral("%1 \u2014 %2").arg(what, mode);
}

void PlaceholderView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(Qt::black);
  painter.drawText(rect(), Qt::AlignCenter, Line());
}

std::shared_ptr<ShellDocument> PlaceholderDocuments::NewDocument() {
  // An index without a table entry gives a document with an empty name.
  const WorldEntry* world = WorldAt(GlobalContext().newWorldIndex);
  return std::make_shared<PlaceholderDocument>(world ? world->name : "", "");
}

std::shared_ptr<ShellDocument> PlaceholderDocuments::OpenDocument(const std::string& path) {
  const QFileInfo file(ToQString(path));
  // Directories are refused as well. On null the user has already been told, so the caller need
  // not report it again.
  if (!file.isFile() || !file.isReadable()) {
    GlobalContext().notifier->MessageBox("Failed to open document.", MessageButtons::Ok, MessageIcon::Warning);
    return nullptr;
  }
  return std::make_shared<PlaceholderDocument>("", path);
}

ShellView* PlaceholderDocuments::CreateView(const std::shared_ptr<ShellDocument>& document) {
  // The view has no parent yet; the caller must give it one or delete it.
  return new PlaceholderView(document);
}

}  // namespace qw
