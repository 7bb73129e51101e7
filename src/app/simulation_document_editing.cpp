// The editing commands of a simulation document: the system clipboard, the colour dialog
// and the views around the document's own commands.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qt_colour.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "compound/selection_set.h"
#include "doc/editing_commands.h"
#include "doc/qwell_doc.h"
#include "platform/colour.h"

namespace qw {

namespace {

const QString& ObjectsMime() {
  static const QString mime = QString::fromLatin1(SimulationDocument::kObjectsMimeType);
  return mime;
}

bool ClipboardHoldsObjects() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasFormat(ObjectsMime());
}

std::vector<std::uint8_t> ClipboardObjects() {
  if (!ClipboardHoldsObjects()) return {};
  const QByteArray bytes = QApplication::clipboard()->mimeData()->data(ObjectsMime());
  return {bytes.begin(), bytes.end()};
}

void PutOnClipboard(const std::vector<std::uint8_t>& stream) {
  auto* data = new QMimeData;
  data->setData(ObjectsMime(), QByteArray(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size())));
  QApplication::clipboard()->setMimeData(data);
}

// How many steps from where the clipboard's objects were copied the next paste into a document
// puts them: each paste into the document they came from lands a step further, so that no copy
// hides another; cut objects come back where they were first, and so do objects pasted into
// another document. One for the program, as the clipboard is.
struct PasteCascade {
  std::vector<std::uint8_t> stream;
  const void* document = nullptr;
  int steps = 0;

  static PasteCascade& Program() {
    static PasteCascade cascade;
    return cascade;
  }
  int StepsFor(const std::vector<std::uint8_t>& objects, const void* into) const {
    return objects == stream && into == document ? steps : 0;
  }
};

// A command of document, given in the frame's active view when that view shows document.
EditingCommands::Context ContextIn(const MainFrame& frame, const ShellDocument* document,
                                   std::vector<std::uint8_t>& clipboard) {
  EditingCommands::Context context;
  const ShellView* view = frame.ActiveDocument() == document ? frame.ActiveView() : nullptr;
  context.viewIndex = view ? view->ViewIndex() : EditingCommands::kNoView;
  context.clipboard = &clipboard;
  context.rotateResize = &SimulationDocument::RotateResize();
  return context;
}

}  // namespace

bool& SimulationDocument::RotateResize() {
  static bool on = false;
  return on;
}

bool SimulationDocument::UpdateEditingCommand(int id, CommandState& state) {
  // Paste is enabled while the clipboard holds anything: a byte stands for the objects, which
  // another program would have to send each time the buttons are brought up to date.
  std::vector<std::uint8_t> clipboard;
  if (id == cmd::kPaste && ClipboardHoldsObjects()) clipboard.push_back(0);
  const EditingCommands::State s = EditingCommands::StateOf(*doc_, id, ContextIn(frame_, this, clipboard));
  state.enabled = s.enabled;
  state.checked = s.checked;
  return true;
}

void SimulationDocument::RunEditingCommand(int id) {
  std::vector<std::uint8_t> clipboard = id == cmd::kPaste ? ClipboardObjects() : std::vector<std::uint8_t>{};
  EditingCommands::Context context = ContextIn(frame_, this, clipboard);
  if (id == cmd::kSetObjectColour) {
    const std::optional<COLORREF> chosen =
        ChooseColour(doc_->selection->SelectedColour(), &frame_, QStringLiteral("Color"));
    if (!chosen) return;
    context.colour = *chosen;
  }
  ShellView* view = frame_.ActiveDocument() == this ? frame_.ActiveView() : nullptr;
  PasteCascade& cascade = PasteCascade::Program();
  const int pasteSteps = cascade.StepsFor(clipboard, this);
  if (const auto* plane = dynamic_cast<const SimulationView*>(view); plane && id == cmd::kPaste) {
    context.pasteOffset = plane->PasteStep() * float(pasteSteps);
  }
  if (!EditingCommands::Run(*doc_, id, context)) return;
  if (id == cmd::kCopy || id == cmd::kCut) {
    PutOnClipboard(clipboard);
    cascade = {clipboard, this, id == cmd::kCut ? 0 : 1};
  } else if (id == cmd::kPaste) {
    cascade = {clipboard, this, pasteSteps + 1};
  }
  if (id == cmd::kCreateCamera && view) view->SetViewIndex(int(doc_->cameras.size()) + 2);
  // Undo and redo may bring cameras back or take them away.
  if (id == cmd::kCreateCamera || id == cmd::kDeleteCamera || id == cmd::kUndo || id == cmd::kRedo) {
    frame_.FillViewModeList(this, true);
  }
  // A new camera opens its sheet, unless the sheet already shows it.
  if (id == cmd::kCreateCamera && view && !frame_.Commands().State(cmd::kEditCamera).checked) {
    frame_.Commands().Execute(cmd::kEditCamera);
  }
}

}  // namespace qw
