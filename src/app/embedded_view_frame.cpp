#include "app/embedded_view_frame.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QToolBar>
#include <algorithm>

#include "app/bar_layouts.h"
#include "app/command_catalogue.h"
#include "app/command_ids.h"
#include "app/command_registry.h"
#include "app/qt_text.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "app/tool_icons.h"

namespace qw {

namespace {

constexpr int kIndicatorSize = 16;
// The widest the panes grow; they are as wide as their texts below that.
constexpr int kTimePaneWidth = 256;
constexpr int kScorePaneWidth = 600;

QLabel* Pane(QToolBar* bar, int maxWidth) {
  auto* pane = new QLabel(bar);
  pane->setMaximumWidth(maxWidth);
  bar->addWidget(pane);
  return pane;
}

}  // namespace

EmbeddedViewFrame::EmbeddedViewFrame(SimulationView* view, std::string name, std::weak_ptr<SimulationDocument> document)
    : view_(view),
      name_(std::move(name)),
      document_(std::move(document)),
      commands_(std::make_unique<CommandRegistry>()) {
  view_->setParent(this);
  // Painted off-screen only: the page shows the picture.
  setAttribute(Qt::WA_DontShowOnScreen);
  AddCatalogue(*commands_);
  SetToolIcons(*commands_);
  // The commands act on this view and its document, as on the active ones in the main window.
  commands_->SetRouter([this] {
    std::vector<CommandTarget*> targets{view_};
    if (const std::shared_ptr<SimulationDocument> doc = document_.lock()) targets.push_back(doc.get());
    return targets;
  });
  // Play and Pause are the document's own here, and the clock follows the document they start.
  const auto play = [this](bool on) {
    if (const std::shared_ptr<SimulationDocument> doc = document_.lock()) {
      doc->SetPlaying(on);
      doc->BindTimer(&doc->Doc());
    }
  };
  const auto enabled = [](CommandState& state) { state.enabled = true; };
  commands_->SetHandler(
      cmd::kPause, [play] { play(false); }, enabled);
  commands_->SetHandler(
      cmd::kPlay, [play] { play(true); }, enabled);
  bar_ = new QToolBar(this);
  bar_->hide();
}

EmbeddedViewFrame::~EmbeddedViewFrame() = default;

void EmbeddedViewFrame::SetToolBarLayout(std::uint16_t bits) {
  if (!bits) return;
  layoutBits_ = bits;
  Rebuild();
}

void EmbeddedViewFrame::SetSize(QSize size) {
  resize(size);
  Place();
}

void EmbeddedViewFrame::Rebuild() {
  const std::shared_ptr<SimulationDocument> doc = document_.lock();
  barShowsPause_ = !doc || doc->IsPlaying();
  // A button may be rebuilt away while it is pressed; the bar is made anew, not in place.
  delete bar_;
  bar_ = new QToolBar(this);
  bar_->setIconSize(QSize(kToolIconSize, kToolIconSize));
  indicator_ = timePane_ = scorePane_ = nullptr;
  indicatorLit_.reset();
  for (const int id : InPlaceBarLayout(layoutBits_, barShowsPause_)) {
    if (id == 0) {
      bar_->addSeparator();
    } else if (id == cmd::kActivityIndicator) {
      indicator_ = new QLabel(bar_);
      indicator_->setFixedWidth(kIndicatorSize + 6);
      indicator_->setAlignment(Qt::AlignCenter);
      bar_->addWidget(indicator_);
    } else if (id == cmd::kInPlaceTimePane) {
      timePane_ = Pane(bar_, kTimePaneWidth);
    } else if (id == cmd::kScorePane) {
      scorePane_ = Pane(bar_, kScorePaneWidth);
    } else if (QAction* action = commands_->Action(id); !bar_->actions().contains(action)) {
      bar_->addAction(action);
    } else {
      // An action shows once on a bar: a command placed twice (the indicator brings a Rewind
      // of its own) gets a second button that runs it too.
      QAction* again = bar_->addAction(action->icon(), action->toolTip());
      again->setData(id);
      connect(again, &QAction::triggered, commands_.get(), [this, id] { commands_->Execute(id); });
    }
  }
  bar_->setVisible(ToolBarShown());
  Sync();
  Place();
}

void EmbeddedViewFrame::Sync() {
  if (!ToolBarShown()) return;
  const std::shared_ptr<SimulationDocument> doc = document_.lock();
  if (barShowsPause_ != (!doc || doc->IsPlaying())) {
    Rebuild();
    return;
  }
  commands_->RefreshActions(bar_->actions());
  if (!doc) return;
  // Lit while this document drives the clock; drawn again only when that changes, since
  // every picture of the view passes here.
  if (indicator_ && indicatorLit_ != doc->RunsTheClock()) {
    indicatorLit_ = doc->RunsTheClock();
    indicator_->setPixmap(ProgramIcon().pixmap(kIndicatorSize, *indicatorLit_ ? QIcon::Normal : QIcon::Disabled));
  }
  if (timePane_) {
    CommandState time;
    doc->UpdateCommand(cmd::kTimePane, time);
    if (time.text) timePane_->setText(ToQString(*time.text));
  }
  if (scorePane_) scorePane_->setText(ToQString(doc->Status().statusText));
}

void EmbeddedViewFrame::Place() {
  const int barHeight = ToolBarShown() ? std::min(bar_->sizeHint().height(), height() - 1) : 0;
  bar_->setGeometry(0, 0, width(), barHeight);
  view_->setGeometry(0, barHeight, width(), height() - barHeight);
}

QImage EmbeddedViewFrame::Picture() {
  Sync();
  Place();
  return grab().toImage();
}

void EmbeddedViewFrame::SendMouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
                                  Qt::KeyboardModifiers modifiers) {
  // The bar never shows on a screen, so only a picture lays it out: a bar made since the last
  // one is laid out before a press looks for its buttons.
  if (bar_->layout()) bar_->layout()->activate();
  QWidget* target = pressed_;
  if (type == QEvent::MouseButtonPress || !target) target = childAt(at.toPoint());
  if (!target) target = view_;
  if (type == QEvent::MouseButtonPress) pressed_ = target;
  if (type == QEvent::MouseButtonRelease) pressed_ = nullptr;
  const QPointF local = target->mapFrom(this, at);
  QMouseEvent event(type, local, target->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                    modifiers);
  QCoreApplication::sendEvent(target, &event);
}

}  // namespace qw
