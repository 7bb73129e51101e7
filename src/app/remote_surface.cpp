/*
 * Keeps an off-screen picture of either a data bar or a hosted view, and passes page events on to
 * the view. Size is settled in two steps: Resize records what the window asks for, Grant sets what
 * is drawn, and Forward scales positions from the first to the second. Changes to a bar are only
 * noted when they arrive; RefreshBar and Render share one repaint flag, so whichever runs first
 * does the full repaint. The document is held weakly and looked up at each use, since it may have
 * closed.
 */
#include "app/remote_surface.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <utility>

#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "doc/qwell_doc.h"
#include "link/link_dispatcher.h"

namespace qw {

namespace {

// The -1 that Forward passes for an event without a button ends in the default case.
Qt::MouseButton DomButton(int button) {
  switch (button) {
    case 0: return Qt::LeftButton;
    case 1: return Qt::MiddleButton;
    case 2: return Qt::RightButton;
    default: return Qt::NoButton;
  }
}

// The bits do not follow the numbering of DomButton: here 2 is right and 4 is middle, so a mask of
// 6 means right and middle together.
Qt::MouseButtons DomButtons(int mask) {
  Qt::MouseButtons buttons;
  if (mask & 1) buttons |= Qt::LeftButton;
  if (mask & 2) buttons |= Qt::RightButton;
  if (mask & 4) buttons |= Qt::MiddleButton;
  return buttons;
}

Qt::KeyboardModifiers Modifiers(const QJsonObject& e) {
  Qt::KeyboardModifiers m;
  if (e.value(QLatin1String("shiftKey")).toBool()) m |= Qt::ShiftModifier;
  if (e.value(QLatin1String("ctrlKey")).toBool()) m |= Qt::ControlModifier;
  if (e.value(QLatin1String("altKey")).toBool()) m |= Qt::AltModifier;
  return m;
}

// A page's key name as the view knows it; 0 for keys the views do not use.
int DomKey(const QString& key) {
  static const std::pair<const char*, int> kNames[] = {
      {"ArrowLeft", Qt::Key_Left}, {"ArrowRight", Qt::Key_Right}, {"ArrowUp", Qt::Key_Up},
      {"ArrowDown", Qt::Key_Down}, {"Delete", Qt::Key_Delete},    {"Escape", Qt::Key_Escape},
      {"Shift", Qt::Key_Shift},    {"Control", Qt::Key_Control},  {"Home", Qt::Key_Home},
      {" ", Qt::Key_Space},        {"Enter", Qt::Key_Return},     {"Backspace", Qt::Key_Backspace}};
  for (const auto& [name, code] : kNames) {
    if (key == QLatin1String(name)) return code;
  }
  // Qt's codes for Latin letters and digits are their upper-case character codes, so both "a" and
  // "A" give 65, Qt::Key_A.
  if (key.size() == 1 && key[0].isLetterOrNumber()) return key[0].toUpper().unicode();
  return 0;
}

}  // namespace

RemoteSurface::RemoteSurface(std::uint32_t window, std::weak_ptr<ShellDocument> document, BarRole role)
    : window_(window), document_(std::move(document)), role_(role), bar_(std::make_unique<DataBarSurface>(role)) {}

RemoteSurface::RemoteSurface(std::uint32_t window, std::weak_ptr<ShellDocument> document,
                             std::unique_ptr<EmbeddedViewFrame> frame)
    : window_(window), document_(std::move(document)), frame_(std::move(frame)) {
  // Grant returns early for an unchanged size, so the frame has to be told the default size here.
  frame_->SetSize(size_);
}

RemoteSurface::~RemoteSurface() = default;

// The cast is unchecked, so the documents given to a surface must be SimulationDocuments. The
// result is null once the document has gone, and the pointer does not keep it alive.
SimulationDocument* RemoteSurface::Document() const { return static_cast<SimulationDocument*>(document_.lock().get()); }

bool RemoteSurface::SizeAllowed(QSize size) {
  return size.width() >= 1 && size.height() >= 1 && size.width() <= kMaxSide && size.height() <= kMaxSide;
}

bool RemoteSurface::Resize(QSize asked) {
  if (!SizeAllowed(asked)) return false;
  asked_ = asked;
  return true;
}

void RemoteSurface::Grant(QSize size) {
  Q_ASSERT(SizeAllowed(size) && size.width() <= asked_.width() && size.height() <= asked_.height());
  if (size == size_) return;
  size_ = size;
  if (frame_) frame_->SetSize(size);
  repaintBar_ = true;
}

void RemoteSurface::SetBarColours(std::optional<COLORREF> background, std::optional<COLORREF> fill) {
  if (!bar_) return;
  if (background) bar_->look.background = *background;
  if (fill) bar_->look.fill = *fill;
  repaintBar_ = true;
}

void RemoteSurface::RefreshBar(bool measure) {
  SimulationDocument* doc = Document();
  // Leaving here keeps the selection and the repaint flag, so both wait for a refresh with a
  // usable document.
  if (!bar_ || !doc || doc->Doc().reloading) return;
  if (selection_) {
    SelectBarDisplay(doc->Doc(), *selection_);
    selection_.reset();
  }
  // New colours repaint the whole bar before a measurement adds to it.
  if (std::exchange(repaintBar_, false)) bar_->Repaint(&doc->Doc(), size_);
  bar_->Refresh(doc->Doc(), size_, measure);
}

QImage RemoteSurface::Render() {
  if (frame_) return frame_->Picture();
  SimulationDocument* doc = Document();
  // The exchange stands first so that it runs even when the size differs too; the other way round,
  // the flag would survive and cause a second repaint.
  if (std::exchange(repaintBar_, false) || bar_->Picture().size() != size_) {
    // With no document, or one in the middle of reloading, the bar is painted from null.
    bar_->Repaint(doc && !doc->Doc().reloading ? &doc->Doc() : nullptr, size_);
  }
  return bar_->Picture();
}

bool RemoteSurface::Forward(const QJsonObject& e) {
  if (!frame_) return false;
  const QString type = e.value(QLatin1String("type")).toString();
  // The page stretches the picture over its window.
  const double sx = double(size_.width()) / asked_.width();
  // Neither division can be by zero, because Resize refuses sides below 1.
  const double sy = double(size_.height()) / asked_.height();
  // With 640 asked and 320 drawn, x = 600 becomes 300, while x = 640 becomes 320 and is clamped to
  // 319, the last pixel.
  const QPointF at(std::clamp(e.value(QLatin1String("x")).toDouble() * sx, 0.0, double(size_.width() - 1)),
                   std::clamp(e.value(QLatin1String("y")).toDouble() * sy, 0.0, double(size_.height() - 1)));
  const Qt::KeyboardModifiers modifiers = Modifiers(e);
  const Qt::MouseButtons buttons = DomButtons(e.value(QLatin1String("buttons")).toInt());
  // A missing button must not read as 0, which would mean the left one.
  const Qt::MouseButton button = DomButton(e.value(QLatin1String("button")).toInt(-1));
  QEvent::Type qtType = QEvent::None;
  if (type == u"mousedown") qtType = QEvent::MouseButtonPress;
  if (type == u"mouseup") qtType = QEvent::MouseButtonRelease;
  if (type == u"mousemove") qtType = QEvent::MouseMove;
  if (qtType != QEvent::None) {
    frame_->SendMouse(qtType, at, button, buttons, modifiers);
    return true;
  }
  if (type == u"keydown" || type == u"keyup") {
    const QString key = e.value(QLatin1String("key")).toString();
    const int code = DomKey(key);
    if (!code) return false;
    // The text is the key as typed, so "a" keeps its case although its code is that of "A"; named
    // keys such as "Enter" carry none. The event can live on the stack because sendEvent delivers
    // it before returning.
    QKeyEvent event(type == u"keydown" ? QEvent::KeyPress : QEvent::KeyRelease, code, modifiers,
                    key.size() == 1 ? key : QString());
    QCoreApplication::sendEvent(&frame_->View(), &event);
    return true;
  }
  return false;
}

}  // namespace qw
