// The editing commands of a simulation document: the system clipboard, the colour dialog
// and the views around the document's own commands.
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QMimeData>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/simulation_document.h"
#include "compound/selection_set.h"
#include "doc/editing_commands.h"
#include "doc/qwell_doc.h"

namespace qw {

namespace {

// The plane views' rotate-and-resize frame: one setting for the whole program.
bool rotateResize = false;

const QString& ObjectsMime() {
  static const QString mime = QString::fromLatin1(SimulationDocument::kObjectsMimeType);
  return mime;
}

std::vector<std::uint8_t> ClipboardObjects() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data || !data->hasFormat(ObjectsMime())) return {};
  const QByteArray bytes = data->data(ObjectsMime());
  return {bytes.begin(), bytes.end()};
}

void PutOnClipboard(const std::vector<std::uint8_t>& stream) {
  auto* data = new QMimeData;
  data->setData(ObjectsMime(), QByteArray(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size())));
  QApplication::clipboard()->setMimeData(data);
}

QColor ToQColor(COLORREF c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
COLORREF ToColourRef(const QColor& c) { return COLORREF(c.red() | (c.green() << 8) | (c.blue() << 16)); }

}  // namespace

bool SimulationDocument::UpdateEditingCommand(int id, CommandState& state) {
  std::vector<std::uint8_t> clipboard;
  EditingCommands::Context context;
  const ShellView* view = frame_.ActiveDocument() == this ? frame_.ActiveView() : nullptr;
  context.viewIndex = view ? view->ViewIndex() : EditingCommands::kNoView;
  // Paste asks whether the clipboard holds objects; the others only need a place to copy to.
  if (id == cmd::kPaste) clipboard = ClipboardObjects();
  context.clipboard = &clipboard;
  context.rotateResize = &rotateResize;
  const EditingCommands::State s = EditingCommands::StateOf(*doc_, id, context);
  state.enabled = s.enabled;
  state.checked = s.checked;
  return true;
}

void SimulationDocument::RunEditingCommand(int id) {
  std::vector<std::uint8_t> clipboard = id == cmd::kPaste ? ClipboardObjects() : std::vector<std::uint8_t>{};
  EditingCommands::Context context;
  ShellView* view = frame_.ActiveDocument() == this ? frame_.ActiveView() : nullptr;
  context.viewIndex = view ? view->ViewIndex() : EditingCommands::kNoView;
  context.clipboard = &clipboard;
  context.rotateResize = &rotateResize;
  if (id == cmd::kSetObjectColour) {
    const QColor initial = ToQColor(doc_->selection->SelectedColour());
    QColorDialog::setCustomColor(0, initial);
    const QColor chosen = QColorDialog::getColor(initial, &frame_, QStringLiteral("Color"));
    if (!chosen.isValid()) return;
    context.colour = ToColourRef(chosen);
  }
  if (!EditingCommands::Run(*doc_, id, context)) return;
  if (id == cmd::kCopy || id == cmd::kCut) PutOnClipboard(clipboard);
  if (id == cmd::kCreateCamera && view) view->SetViewIndex(int(doc_->cameras.size()) + 2);
  // Undo and redo may bring cameras back or take them away.
  if (id == cmd::kCreateCamera || id == cmd::kDeleteCamera || id == cmd::kUndo || id == cmd::kRedo) {
    frame_.FillViewModeList(this, true);
  }
}

}  // namespace qw
