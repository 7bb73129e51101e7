// The pages of the simulation sheet: they edit the settings of the active document.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "doc/qwell_doc.h"
#include "doc/time_intervals.h"
#include "doc/units.h"
#include "sheets/property_frame.h"
#include "sheets/property_page.h"
#include "sheets/sheet_slider.h"

namespace qw {

namespace {

// The real-time click interval, and the drawing interval in milliseconds: any time the clock
// can then run with.
const NumberRange kInterval{0.0, 1e30, true, false, true};

// Turns a pointer to a settings member into the accessor that the Add calls take. The document
// arrives as an argument at each call and the pointer is formed from it afresh, so an accessor
// never holds on to a document that was active earlier. C may be a base of CQwellDoc, as
// DocumentSettings is.
template <class T, class C>
std::function<T*(CQwellDoc&)> Field(T C::*field) {
  return [field](CQwellDoc& doc) { return &(doc.*field); };
}

// The common base of the pages here. A page builds all its rows in its constructor, mostly through
// the Add calls of PropertyPage, and calls Finish last.
class SimulationPage : public PropertyPage {
 public:
  using PropertyPage::PropertyPage;

 protected:
  // rowCount() is the index just past the last row, so the stretch goes to an empty row that takes
  // up the spare height and keeps the others together at the top. Setting it enlarges the grid, so
  // a row added afterwards would land below the gap.
  void Finish() { grid_->setRowStretch(grid_->rowCount(), 1); }
};

class GeneralPage final : public SimulationPage {
 public:
  explicit GeneralPage(MainFrame& frame) : SimulationPage(frame, QStringLiteral("General")) {
    AddText(QStringLiteral("Simulation name:"), Field(&DocumentSettings::simulationName), kNothing);
    AddText(QStringLiteral("Copyright information:"), Field(&DocumentSettings::copyrightInfo), kNothing);
    AddLongText(QStringLiteral("About this simulation:"), Field(&DocumentSettings::aboutText));
    Finish();
  }
};

class DrawPage final : public SimulationPage {
 public:
  explicit DrawPage(MainFrame& frame) : SimulationPage(frame, QStringLiteral("Draw")) {
    // Any of the switches starts the position ring afresh.
    const auto restartRing = [](CQwellDoc& doc) { doc.ringHead = doc.ringTail = 0; };
    AddCheck(QStringLiteral("Use buffer screen"), Field(&DocumentSettings::useBufferScreen), kViews, restartRing);
    AddCheck(QStringLiteral("Buffer screen is colour"), Field(&DocumentSettings::bufferScreenColour), kViews,
             restartRing);
    AddCheck(QStringLiteral("Redraw only what moves"), Field(&DocumentSettings::redrawOnlyWhatMoves), kViews,
             restartRing);
    AddCheck(QStringLiteral("Use adaptive time"), Field(&DocumentSettings::adaptiveTime), kViews, restartRing);
    AddSetting(QStringLiteral("Adaptive ratio:"), Setting::kAdaptiveRatio, kViews);
    // The position buffer is not offered: its switch and numbers are shown, disabled.
    QCheckBox* buffer = AddCheck(QStringLiteral("Buffer object positions:"), Field(&DocumentSettings::bufferPositions),
                                 kViews, restartRing);
    // This is a loader and not a single call here, so the box is disabled again whenever the
    // loaders run.
    AddLoader([buffer] { buffer->setEnabled(false); });
    DisableRow(AddSetting(QStringLiteral("Buffer size:"), Setting::kBufferSize, kViews));
    DisableRow(AddSetting(QStringLiteral("Buffer speed:"), Setting::kBufferSpeed, kViews));
    Finish();
  }

 private:
  // The edit of a row and its ">>".
  void DisableRow(QLineEdit* edit) {
    // The grid is asked for the row because AddSetting hands back only the edit. The column and
    // the spans are filled in too but not used.
    int row = 0, column = 0, rows = 0, columns = 0;
    grid_->getItemPosition(grid_->indexOf(edit), &row, &column, &rows, &columns);
    edit->setEnabled(false);
    // Column 2 holds the button of the row. itemAtPosition gives null for an empty cell, and then
    // only the edit is disabled.
    if (QLayoutItem* apply = grid_->itemAtPosition(row, 2)) apply->widget()->setEnabled(false);
  }
};

// Entry i names unit i: the choice is bound to distanceUnitIndex, so the names must stay in the
// order of the unit index.
QStringList DistanceUnits() {
  QStringList names;
  for (int i = 0; i < kDistanceUnitCount; ++i) names << QString::fromLatin1(DistanceUnitPageName(i));
  return names;
}

QStringList TimeUnits() {
  QStringList names;
  for (int i = 0; i < kTimeUnitCount; ++i) names << QString::fromLatin1(TimeUnitAt(i).pageName);
  return names;
}

// The slider and the edit below it work on one setting, kPlaneViewZoom. The slider is logarithmic:
// a drag that starts at a zoom of 2 runs from 0.4 at the left end to 10 at the right.
class DistancePage final : public SimulationPage {
 public:
  explicit DistancePage(MainFrame& frame) : SimulationPage(frame, QStringLiteral("Distance")) {
    AddSlider(
        QStringLiteral("Scaling:"), SheetSlider::Kind::Log,
        [this] { return Doc() ? double(Doc()->planeViewZoom) : 0.0; },
        [this](double v) {
          Change([v](CQwellDoc& doc) { return ChangeSetting(doc, Setting::kPlaneViewZoom, v); }, kViews);
          // The edit of the same setting shows the old number until the page is loaded again.
          Load();
        });
    AddSetting(QStringLiteral("Scaling:"), Setting::kPlaneViewZoom, kViews);
    AddChoice(QStringLiteral("Units:"), DistanceUnits(), Field(&DocumentSettings::distanceUnitIndex), kViews);
    Finish();
  }
};

class TimePage final : public SimulationPage {
 public:
  explicit TimePage(MainFrame& frame) : SimulationPage(frame, QStringLiteral("Time")) {
    // The clock takes the slider's pace the next time it binds.
    AddSlider(
        QStringLiteral("Scaling:"), SheetSlider::Kind::Log, [this] { return Doc() ? double(Doc()->timeScaling) : 0.0; },
        [this](double v) {
          Change([v](CQwellDoc& doc) { return ChangeSetting(doc, Setting::kTimeScaling, v); }, kViews);
          Load();
        });
    // A typed scaling asks for kRebind, while the slider above asks only for kViews with the same
    // setting.
    AddSetting(QStringLiteral("Scaling:"), Setting::kTimeScaling, kRebind);
    AddText(QStringLiteral("Time label:"), Field(&DocumentSettings::timeLabel), kRebind);
    AddSetting(QStringLiteral("Starting time:"), Setting::kStartTime, kRebind);
    // Both buttons have the page as parent, and Qt makes radio buttons of one parent exclusive, so
    // checking one clears the other without a group.
    auto* absolute = new QRadioButton(QStringLiteral("Absolute Time"), this);
    auto* relative = new QRadioButton(QStringLiteral("Relative Time"), this);
    AddRow({}, absolute);
    AddRow({}, relative);
    for (QRadioButton* button : {absolute, relative}) {
      // clicked comes from the user's click and not from setChecked, so the loader below can set a
      // button without writing to the document. One handler serves both buttons, since it reads
      // the state of absolute whichever was clicked.
      connect(button, &QRadioButton::clicked, this, [this, absolute] {
        Change(
            [absolute](CQwellDoc& doc) {
              doc.absoluteTime = absolute->isChecked() ? 1 : 0;
              return true;
            },
            kRebind);
      });
    }
    AddLoader([this, absolute, relative] {
      if (const CQwellDoc* doc = Doc()) (doc->absoluteTime ? absolute : relative)->setChecked(true);
    });
    AddChoice(QStringLiteral("Units:"), TimeUnits(), Field(&DocumentSettings::timeUnitIndex), kRebind);
    AddCheck(QStringLiteral("Auto Stop"), Field(&DocumentSettings::autoStop), kRebind);
    AddCheck(QStringLiteral("Rewind on AutoStop"), Field(&DocumentSettings::rewindOnAutoStop), kRebind);
    AddSetting(QStringLiteral("Auto Stop time:"), Setting::kAutoStopTime, kRebind);
    Finish();
  }
};

// "Time+": the click interval in simulated or real time, and the drawing interval in clicks or
// milliseconds.
class TimeAdvancedPage final : public SimulationPage {
 public:
  // Choosing a drawing unit changes the document at once, whereas the numbers wait for the two
  // ">>" buttons, which try the clock first. The choice of click interval is never written by
  // itself: it only tells ApplyClick which edit to read.
  explicit TimeAdvancedPage(MainFrame& frame) : SimulationPage(frame, QStringLiteral("Time+")) {
    grid_->addWidget(new QLabel(QStringLiteral("Simulation click interval:"), this), grid_->rowCount(), 0, 1, 3);
    inSimulation_ = Radio(QStringLiteral("In simulation time (sec)"), &simulationClick_);
    inReal_ = Radio(QStringLiteral("In real time (sec)"), &realClick_);
    AddButton(QStringLiteral(">> click interval"), [this] {
      ApplyClick();
    })->setObjectName(QStringLiteral("applyClick"));
    grid_->addWidget(new QLabel(QStringLiteral("Drawing interval:"), this), grid_->rowCount(), 0, 1, 3);
    inClicks_ = Radio(QStringLiteral("simulation clicks"), &drawClicks_);
    inMs_ = Radio(QStringLiteral("ms"), &drawMs_);
    AddButton(QStringLiteral(">> drawing interval"), [this] {
      ApplyDrawing();
    })->setObjectName(QStringLiteral("applyDrawing"));
    // All four radio buttons have the same parent and would exclude one another. The two groups
    // let one click choice and one drawing choice stand side by side.
    auto* clickGroup = new QButtonGroup(this);
    clickGroup->addButton(inSimulation_);
    clickGroup->addButton(inReal_);
    auto* drawGroup = new QButtonGroup(this);
    drawGroup->addButton(inClicks_);
    drawGroup->addButton(inMs_);
    for (QRadioButton* button : {inClicks_, inMs_}) {
      connect(button, &QRadioButton::clicked, this, [this] {
        Change(
            [this](CQwellDoc& doc) {
              doc.drawInClicks = inClicks_->isChecked() ? 1 : 0;
              return true;
            },
            kRebind);
      });
    }
    // The loader below checks neither button of this pair, so this is the starting choice, and a
    // later load leaves the user's own choice alone.
    inReal_->setChecked(true);
    AddLoader([this] {
      const CQwellDoc* doc = Doc();
      if (!doc) return;
      const ClickIntervals page = LoadClickIntervals(*doc);
      simulationClick_->setText(FormatNumber(page.simulationClick));
      realClick_->setText(FormatNumber(page.realClick));
      drawClicks_->setText(QString::number(page.drawClicks));
      drawMs_->setText(FormatNumber(page.drawMilliseconds));
      (page.drawInClicks ? inClicks_ : inMs_)->setChecked(true);
    });
    Finish();
  }

 private:
  // Adds a row with a radio button and its edit, and hands the edit back through the pointer, so
  // that each member edit is set before the loader can use it.
  QRadioButton* Radio(const QString& text, QLineEdit** edit) {
    auto* button = new QRadioButton(text, this);
    *edit = new QLineEdit(this);
    // The row is read once, before anything is added: the button enlarges the grid, and a second
    // rowCount() would put the edit one row lower.
    const int row = grid_->rowCount();
    grid_->addWidget(button, row, 0);
    grid_->addWidget(*edit, row, 1);
    return button;
  }
  // Starts from the intervals of the document and replaces only the chosen one, so whatever stands
  // in the other edit is neither read nor checked.
  void ApplyClick() {
    const CQwellDoc* doc = Doc();
    if (!doc) return;
    ClickIntervals page = LoadClickIntervals(*doc);
    page.inRealTime = inReal_->isChecked();
    // The two units have different limits: real time takes kInterval, simulated time the range of
    // the kTimeStep setting. Without a value the document stays as it is.
    const std::optional<double> v = page.inRealTime ? ReadNumber(realClick_, QStringLiteral("In real time"), kInterval)
                                                    : ReadNumber(simulationClick_, QStringLiteral("In simulation time"),
                                                                 SettingRange(Setting::kTimeStep));
    if (!v) return;
    (page.inRealTime ? page.realClick : page.simulationClick) = float(*v);
    ChangeClock([&page](DocumentSettings& d) { ApplyClickInterval(d, page); });
  }
  // Works as ApplyClick does, but the chosen unit decides between a whole number of clicks and a
  // float of milliseconds.
  void ApplyDrawing() {
    const CQwellDoc* doc = Doc();
    if (!doc) return;
    ClickIntervals page = LoadClickIntervals(*doc);
    page.drawInClicks = inClicks_->isChecked();
    if (page.drawInClicks) {
      const std::optional<double> n =
          ReadNumber(drawClicks_, QStringLiteral("simulation clicks"), SettingRange(Setting::kClicksPerDraw));
      if (!n) return;
      page.drawClicks = unsigned(*n);
    } else {
      const std::optional<double> m = ReadNumber(drawMs_, QStringLiteral("Drawing interval (ms)"), kInterval);
      if (!m) return;
      page.drawMilliseconds = float(*m);
    }
    // The unit is set together with the number, so that the trial in ChangeClock judges the pair
    // and not the new number under the old unit.
    ChangeClock([&page](DocumentSettings& d) {
      d.drawInClicks = page.drawInClicks ? 1 : 0;
      ApplyDrawingInterval(d, page);
    });
  }
  // The time settings as change leaves them, when the clock can run with them.
  void ChangeClock(const std::function<void(DocumentSettings&)>& change) {
    // Copies only the DocumentSettings part of the document, which is enough for the trial. The
    // pointer is not tested here: callers must have made sure that a document is active.
    DocumentSettings trial = *Doc();
    change(trial);
    std::string why;
    // A refusal comes before the document is touched, so there is nothing to take back.
    if (!ClockCanRun(trial, &why)) {
      Refuse(why);
      return;
    }
    // change runs a second time, now on the document itself. It must therefore give the same
    // result on equal settings and keep no state between its two runs.
    Change(
        [&change](CQwellDoc& d) {
          change(d);
          return true;
        },
        kRebind | kReload);
  }

  // The buttons have no initial value; the constructor sets all four before it connects anything
  // to them.
  QRadioButton* inSimulation_;
  QRadioButton* inReal_;
  QRadioButton* inClicks_;
  QRadioButton* inMs_;
  QLineEdit* simulationClick_ = nullptr;
  QLineEdit* realClick_ = nullptr;
  QLineEdit* drawClicks_ = nullptr;
  QLineEdit* drawMs_ = nullptr;
};

class ParamsPage final : public SimulationPage {
 public:
  // Each switch pairs a caption with an int member of the settings, so a further switch needs only
  // a line in the table.
  explicit ParamsPage(MainFrame& frame) : SimulationPage(frame, QStringLiteral("Params")) {
    const struct {
      const char* text;
      int DocumentSettings::*field;
    } kSwitches[] = {
        {"Force", &DocumentSettings::showForces},
        {"Pressure", &DocumentSettings::showPressure},
        {"Velocity", &DocumentSettings::showVelocity},
        {"Acceleration", &DocumentSettings::showAcceleration},
        {"Colour bond stress", &DocumentSettings::colourBondStress},
        {"Show object labels", &DocumentSettings::showObjectLabels},
        {"Show params as text", &DocumentSettings::showParamsAsText},
        {"Show component forces", &DocumentSettings::showComponentForces},
        {"Derive accn from posn", &DocumentSettings::deriveAccnFromPosition},
    };
    for (const auto& s : kSwitches) AddCheck(QString::fromLatin1(s.text), Field(s.field), kViews);
    // A drag multiplies the scales of the vectors shown by up to 5 or 1/5.
    AddSlider(
        QStringLiteral("Scaling:"), SheetSlider::Kind::Log,
        [this] {
          // The base of the drag and previous_ must both start at 1. If previous_ still held 3
          // from the last drag, a first answer of 1.2 would shrink the vectors to 0.4 of their
          // size.
          previous_ = 1.0;
          return 1.0;
        },
        [this](double v) {
          // The slider answers the factor since the start of the drag, but the scales already
          // contain the earlier steps, so only the ratio is applied. Answers of 2 and then 3 give
          // factors of 2 and 1.5, together 3.
          const float f = float(v / previous_);
          previous_ = v;
          Change([f](CQwellDoc& doc) { return ScaleShownVectors(doc, f); }, kViews);
        })
        ->setObjectName(QStringLiteral("vectorScaling"));
    // A linear slider gives position / 200, so the thumb at 50 sets a smoothing of 0.25.
    AddSlider(
        QStringLiteral("Smooth:"), SheetSlider::Kind::Linear,
        [this] { return Doc() ? double(Doc()->vectorSmoothing) : 0.0; },
        [this](double fraction) {
          Change([fraction](CQwellDoc& doc) { return ChangeSetting(doc, Setting::kVectorSmoothing, fraction); },
                 kViews);
        });
    Finish();
  }

 private:
  // The last answer of the "Scaling:" slider in the present drag, by which the next one is
  // divided.
  double previous_ = 1.0;
};

class EnergyPage final : public SimulationPage {
 public:
  explicit EnergyPage(MainFrame& frame) : SimulationPage(frame, QStringLiteral("Energy")) {
    AddCheck(QStringLiteral("Record mutual gravitational PE"), Field(&DocumentSettings::recordGravitationalPE), kViews);
    AddCheck(QStringLiteral("Record mutual spring PE"), Field(&DocumentSettings::recordSpringPE), kViews);
    Finish();
  }
};

}  // namespace

// The pages are returned in a fixed order as plain pointers. Nothing here keeps or deletes them.
std::vector<PropertyPage*> MakeSimulationPages(MainFrame& frame) {
  return {new GeneralPage(frame),      new DrawPage(frame),   new DistancePage(frame), new TimePage(frame),
          new TimeAdvancedPage(frame), new ParamsPage(frame), new EnergyPage(frame)};
}

}  // namespace qw
