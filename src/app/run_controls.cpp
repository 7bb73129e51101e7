/*
 * Builds the run bar and keeps it in step with the active document. A move of the slider goes
 * through OnSlider to the document, and Follow then reads back the speed the document really has,
 * so the document stays the one source of what is shown. Changes of document, rewinds and
 * refreshes end in Follow as well, except that a refresh during a drag updates only the clock.
 * Whether the clock shows is held by its tool bar action and copied to the settings.
 */
#include "app/run_controls.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/bar_layouts.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qt_text.h"
#include "app/simulation_document.h"
#include "doc/qwell_doc.h"
#include "doc/units.h"
#include "platform/context.h"
#include "platform/settings_store.h"

namespace qw {

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr int kSliderWidth = 160;
// How long a refused speed is explained in the status bar.
constexpr int kRefusalMs = 4000;

QString SpeedPerSecond(double scaling) { return ToQString(ReadableTime(scaling)) + QStringLiteral(" per second"); }

}  // namespace

// The exponent runs from -1 to 1: position 0 gives base / 100, 100 gives base, 150 gives 10 times
// base and 200 gives 100 times base.
double RunControls::ScalingAt(int position, double base) {
  return base * std::pow(kSpan, double(position - kPositions / 2) / double(kPositions / 2));
}

int RunControls::PositionOf(double scaling, double base) {
  // A logarithm needs positive values; written this way round, the test catches NaN too. Such
  // input gets the middle position.
  if (!(scaling > 0.0) || !(base > 0.0)) return kPositions / 2;
  // The inverse of ScalingAt: 10 times base gives 100 + 0.5 * 100 = 150, and 1000 times base gives
  // 250, which is clamped to 200.
  const double p = kPositions / 2 + std::log(scaling / base) / std::log(kSpan) * (kPositions / 2);
  return int(std::lround(std::clamp(p, 0.0, double(kPositions))));
}

RunControls::RunControls(MainFrame& frame)
    : QObject(&frame), frame_(frame), slider_(new QSlider(Qt::Horizontal)), speedText_(new QLabel), clock_(new QLabel) {
  slider_->setObjectName(QStringLiteral("speedSlider"));
  slider_->setRange(0, kPositions);
  slider_->setPageStep(kPositions / 10);
  slider_->setFixedWidth(kSliderWidth);
  slider_->setToolTip(QStringLiteral("Speed: slower to the left, faster to the right"));
  speedText_->setObjectName(QStringLiteral("speedText"));
  speedText_->setToolTip(QStringLiteral("Simulated time per second"));
  // Room for a wide text is reserved so that the bar does not shift as the figures change; the
  // clock below does the same.
  speedText_->setMinimumWidth(speedText_->fontMetrics().horizontalAdvance(QStringLiteral("888.8 days per second")));
  clock_->setObjectName(QStringLiteral("clockReadout"));
  clock_->setToolTip(QStringLiteral("Simulated time"));
  // Figures of one width, large enough to be read across a classroom.
  QFont big = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  big.setPointSizeF(big.pointSizeF() * 2.0);
  big.setBold(true);
  clock_->setFont(big);
  clock_->setMinimumWidth(clock_->fontMetrics().horizontalAdvance(QStringLiteral("-88 min 88.88 s")));
  clock_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  clock_->setContentsMargins(8, 0, 8, 0);

  auto* speed = new QWidget;
  speed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout(speed);
  row->setContentsMargins(4, 0, 4, 0);
  row->addWidget(new QLabel(QStringLiteral("Speed:")));
  row->addWidget(slider_);
  row->addWidget(speedText_);
  const std::span<const int> layout = RunBarLayout();
  QToolBar* bar = frame.MakeToolBar(cmd::kRunBar, QStringLiteral("Run"), {layout.begin(), layout.end()},
                                    Qt::BottomToolBarArea, {{cmd::kSpeedSlider, speed}, {cmd::kClockReadout, clock_}});
  // Qt shows and hides a widget in a tool bar through the action that holds it, so the clock's
  // action is found here. The large-clock command and ShowClock use it without a null check.
  for (QAction* action : bar->actions()) {
    if (bar->widgetForAction(action) == clock_) clockPlace_ = action;
  }

  connect(slider_, &QSlider::valueChanged, this, &RunControls::OnSlider);
  connect(&frame, &MainFrame::activeDocumentChanged, this, [this] { Follow(); });
  connect(&frame, &MainFrame::refreshed, this, [this](const ShellDocument* document) {
    // Documents in the background may refresh too, and must not overwrite the active one's time.
    if (document != frame_.ActiveDocument()) return;
    ShowTime(document);
    // The speed may have been set elsewhere (the time page, a web page); not while it is dragged.
    if (!slider_->isSliderDown()) Follow();
  });
  connect(&frame, &MainFrame::documentRewound, this, [this] { Follow(); });

  CommandRegistry& commands = frame.Commands();
  commands.SetHandler(
      cmd::kLargeClock, [this] { ShowClock(!clockPlace_->isVisible()); },
      [this](CommandState& state) {
        state.enabled = true;
        state.checked = clockPlace_->isVisible();
      });
  // This has to come after the search for the clock's action. ShowClock also writes the value
  // straight back to the settings.
  ShowClock(GlobalContext().settings->GetInt(kSettingsSection, kClockKey, 1) != 0);
  Follow();
}

// Null when no document is active and also when the active one is of another kind; callers treat
// both alike.
SimulationDocument* RunControls::Active() const { return dynamic_cast<SimulationDocument*>(frame_.ActiveDocument()); }

void RunControls::Follow() {
  SimulationDocument* document = Active();
  slider_->setEnabled(document != nullptr);
  ShowTime(document);
  if (!document) {
    speedText_->clear();
    return;
  }
  const double scaling = document->Doc().timeScaling;
  // Without the blocker, setValue would call OnSlider and replace the document's exact speed by
  // that of the nearest whole position: 3 times base sits at 124, which would turn it into about
  // 3.02 times.
  const QSignalBlocker quiet(slider_);
  slider_->setValue(PositionOf(scaling, document->OwnTimeScaling()));
  speedText_->setText(SpeedPerSecond(scaling));
}

void RunControls::ShowTime(const ShellDocument* document) {
  clock_->setText(document ? ToQString(ReadableTime(document->Status().simTime)) : QString());
}

void RunControls::OnSlider(int position) {
  SimulationDocument* document = Active();
  if (!document) return;
  std::string why;
  // The new speed is reckoned from the document's own scaling, not its current one, so successive
  // moves do not multiply up.
  if (!document->SetTimeScaling(ScalingAt(position, document->OwnTimeScaling()), &why)) {
    frame_.statusBar()->showMessage(ToQString(why), kRefusalMs);
  }
  // Runs after a refusal too, so the slider and text return to the speed the document holds.
  Follow();
}

void RunControls::ShowClock(bool shown) {
  clockPlace_->setVisible(shown);
  GlobalContext().settings->WriteInt(kSettingsSection, kClockKey, shown ? 1 : 0);
  // Comes after setVisible, because the command's state is read from the action's visibility.
  frame_.RefreshCommands();
}

}  // namespace qw
