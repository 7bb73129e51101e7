// The pages of the parameter graph sheet: the current display of each list, and the traces.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "app/qt_colour.h"
#include "app/qt_text.h"
#include "doc/attractor_display.h"
#include "doc/display_lists.h"
#include "doc/distrib_display.h"
#include "doc/graph_vs_time_display.h"
#include "doc/kepe_display.h"
#include "doc/param_trace.h"
#include "doc/qwell_doc.h"
#include "doc/trace_list.h"
#include "platform/colour.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "sheets/property_frame.h"
#include "sheets/property_page.h"
#include "sheets/sheet_slider.h"

namespace qw {

namespace {

// The trace names of the document, with selected chosen; empty without a trace to show.
void FillTraceCombo(QComboBox* combo, const CQwellDoc& doc, const CParamTrace* selected) {
  // Clearing and refilling moves the current index; the blocker keeps the box from announcing
  // those moves as changes.
  const QSignalBlocker quiet(combo);
  combo->clear();
  if (!selected) return;
  // A selected trace that is not in the document's list leaves the index at 0, so the first name
  // shows.
  int index = 0;
  for (std::size_t i = 0; i < doc.traces.size(); ++i) {
    combo->addItem(ToQString(doc.traces[i]->name));
    if (doc.traces[i].get() == selected) index = int(i);
  }
  combo->setCurrentIndex(index);
}

// The callers in these pages test the result for null and then leave the document and the chosen
// trace as they are.
CParamTrace* TraceAt(const CQwellDoc& doc, int index) { return EntryAt(doc.traces, index); }

// The document's list of a kind of display.
auto& ListOf(CQwellDoc& doc, const CKEPEDisplay*) { return doc.energyDisplays; }
// The display pointer is never read; its type alone picks the overload, so Current can pass a null
// one.
auto& ListOf(CQwellDoc& doc, const CDistribDisplay*) { return doc.distributionDisplays; }
auto& ListOf(CQwellDoc& doc, const CGraphVsTimeDisplay*) { return doc.graphDisplays; }
auto& ListOf(CQwellDoc& doc, const CAttractorDisplay*) { return doc.attractorDisplays; }

// A page of one list of displays: "Add", "Delete" and the current index with its arrows.
template <class Display>
class DisplayPage : public PropertyPage {
 public:
  // Puts the button row into the grid before the derived constructor runs, so the rows of a
  // derived page come below it. The buttons and the arrows edit the document through Change; the
  // loader brings the index back from the document.
  DisplayPage(MainFrame& frame, const QString& title, DisplayList list) : PropertyPage(frame, title), list_(list) {
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add"), this);
    auto* remove = new QPushButton(QStringLiteral("Delete"), this);
    index_ = new QSpinBox(this);
    index_->setObjectName(QStringLiteral("displayIndex"));
    // The arrows step; the number cannot be typed.
    index_->findChild<QLineEdit*>()->setReadOnly(true);
    add->setObjectName(QStringLiteral("addDisplay"));
    remove->setObjectName(QStringLiteral("deleteDisplay"));
    row->addWidget(add);
    row->addWidget(remove);
    row->addWidget(index_);
    // rowCount() is one past the last row, so adding there appends. The row spans three columns.
    grid_->addLayout(row, grid_->rowCount(), 0, 1, 3);
    connect(add, &QPushButton::clicked, this,
            [this] { Change([this](CQwellDoc& doc) { return AddDisplay(doc, list_); }, kBars | kReload); });
    connect(remove, &QPushButton::clicked, this,
            [this] { Change([this](CQwellDoc& doc) { return DeleteDisplay(doc, list_); }, kBars | kReload); });
    // The spin box reports an absolute index while StepDisplay takes a distance, so the current
    // index is subtracted: going from 2 to 3 steps by +1, going from 2 to 1 steps by -1.
    connect(index_, &QSpinBox::valueChanged, this, [this](int value) {
      Change([this, value](CQwellDoc& doc) { return StepDisplay(doc, list_, value - CurrentDisplay(doc, list_)); },
             kBars | kReload);
    });
    AddLoader([this] {
      CQwellDoc* doc = Doc();
      if (!doc) return;
      // Without the blocker setRange and setValue could emit valueChanged, and merely loading the
      // page would run the step handler above.
      const QSignalBlocker quiet(index_);
      // Three displays give the range 0 to 2. An empty list would give -1 as its top, so the
      // maximum is held at 0.
      index_->setRange(0, std::max(0, DisplayCount(*doc, list_) - 1));
      index_->setValue(CurrentDisplay(*doc, list_));
    });
  }

  // Looks the display up anew on each call, so the result follows Add, Delete, the arrows and a
  // change of document. It is null without a document, and callers must also expect null when the
  // list has no entry at the index.
  Display* Current() const {
    CQwellDoc* doc = Doc();
    if (!doc) return nullptr;
    // The null pointer carries only the type that selects the list.
    return EntryAt(ListOf(*doc, static_cast<const Display*>(nullptr)), CurrentDisplay(*doc, list_));
  }

 protected:
  // A setting of the current display.
  template <class T>
  std::function<T*(CQwellDoc&)> Of(T Display::*field) {
    // The function looks the display up when it is called, not when the page is built, so one
    // control serves whichever display is current. Null says there is no display to read or write.
    return [this, field](CQwellDoc&) -> T* {
      Display* d = Current();
      return d ? &(d->*field) : nullptr;
    };
  }
  template <class T>
  std::function<std::optional<double>()> Number(T Display::*field) {
    // An empty optional stands for having no display, which a plain 0 could not be told apart
    // from.
    return [this, field]() -> std::optional<double> {
      if (const Display* d = Current()) return double(d->*field);
      return std::nullopt;
    };
  }
  template <class T>
  std::function<void(CQwellDoc&, double)> Store(T Display::*field) {
    // T(v) narrows the page's double to the type of the field. An integer field drops the
    // fraction, so 12.7 would be stored as 12. Without a display nothing is stored.
    return [this, field](CQwellDoc&, double v) {
      if (Display* d = Current()) d->*field = T(v);
    };
  }
  // Gives the stretch to an empty row below the last one, so spare height collects there and the
  // rows stay together at the top. Call it last: a row added afterwards would land below the gap.
  void Finish() { grid_->setRowStretch(grid_->rowCount(), 1); }

  // Must name the same list that ListOf finds for Display, because Current takes the index from
  // the one and the entry from the other.
  const DisplayList list_;
  QSpinBox* index_;
};

// The choice is tied to unitIndex, a position and not a text, so changing the order here would
// change what a stored index means.
const char* const kEnergyUnits[] = {"Tera Joule",         "Mega Joule",   "Kilo  Joule", "Joule",
                                    "milli Joule",        "micro Joule",  "nano Joule",  "pico Joule",
                                    "Mega electron Volt", "electron Volt"};

// Most rows bind one field of the current energy display. The automatic maximum is the exception:
// its flag, displayWord5, belongs to the document and so holds for all energy displays together.
class EnergyPage final : public DisplayPage<CKEPEDisplay> {
 public:
  explicit EnergyPage(MainFrame& frame) : DisplayPage(frame, QStringLiteral("KE and PE"), DisplayList::Energy) {
    QStringList units;
    for (const char* u : kEnergyUnits) units << QString::fromLatin1(u);
    AddChoice(QStringLiteral("Energy Units:"), units, Of(&CKEPEDisplay::unitIndex), kBars);
    AddNumber(QStringLiteral("min:"), FieldRange::kAnyFloat, Number(&CKEPEDisplay::minEnergy),
              Store(&CKEPEDisplay::minEnergy), kBars);
    // A maximum typed in is the one the bars take.
    AddNumber(
        QStringLiteral("max:"), FieldRange::kAnyFloat, Number(&CKEPEDisplay::maxEnergy),
        [this](CQwellDoc& doc, double v) {
          if (CKEPEDisplay* d = Current()) d->maxEnergy = float(v);
          // This is the flag of the automatic box below, so typing a maximum also switches the
          // automatic one off. The reload lets that box show it.
          doc.displayWord5 = 0;
        },
        kBars | kReload);
    // A maximum of its own would hold a display's top where it is.
    AddCheck(
        QStringLiteral("Automatic max (follows the energy)"), [](CQwellDoc& doc) { return &doc.displayWord5; },
        kBars | kReload,
        [](CQwellDoc& doc) {
          // Switching the box off leaves the maxima as they stand. Switching it on resets the
          // maximum of every energy display of the document, not just of the current one.
          if (!doc.displayWord5) return;
          for (auto& display : doc.energyDisplays) display->maxEnergy = CKEPEDisplay::kDefaultMaxEnergy;
        });
    AddCheck(QStringLiteral("KE+PE"), Of(&CKEPEDisplay::showTotal), kBars);
    AddCheck(QStringLiteral("KE"), Of(&CKEPEDisplay::showKE), kBars);
    AddCheck(QStringLiteral("PE"), Of(&CKEPEDisplay::showPE), kBars);
    AddCheck(QStringLiteral("Energy Scale"), Of(&CKEPEDisplay::showScale), kBars);
    AddSlider(
        QStringLiteral("PE Offset:"), SheetSlider::Kind::Log,
        [this] { return Current() ? double(Current()->peOffset) : 0.0; },
        [this](double v) {
          Change(
              [this, v](CQwellDoc&) {
                CKEPEDisplay* d = Current();
                // A value outside the range is refused and the old offset stays.
                if (!d || !InRange(FieldRange::kAnyNumber, v)) return false;
                d->peOffset = float(v);
                return true;
              },
              kBars);
          // The change asks for kBars without kReload, so the page is loaded here to bring the
          // number box below, which shows the same peOffset, in line with the slider.
          Load();
        });
    AddNumber(QStringLiteral("PE Offset:"), FieldRange::kAnyNumber, Number(&CKEPEDisplay::peOffset),
              Store(&CKEPEDisplay::peOffset), kBars);
    AddButton(QStringLiteral("Pick Obj."), [this] {
      Change(
          [this](CQwellDoc& doc) {
            CKEPEDisplay* d = Current();
            if (!d) return false;
            // None: the display measures the selection, or the world.
            d->object = PickFromSelection(doc);
            return true;
          },
          kBars);
    });
    Finish();
  }
};

// A distribution display counts the values of one trace, so besides plain fields this page has a
// box to choose that trace and a pair of buttons for the form of the graph.
class DistributionPage final : public DisplayPage<CDistribDisplay> {
 public:
  explicit DistributionPage(MainFrame& frame)
      : DisplayPage(frame, QStringLiteral("Distribution"), DisplayList::Distribution) {
    AddCheck(QStringLiteral("Show scale"), Of(&CDistribDisplay::showScale), kBars);
    AddCheck(QStringLiteral("Show average"), Of(&CDistribDisplay::showAverage), kBars);
    AddCheck(QStringLiteral("Accumulate"), Of(&CDistribDisplay::accumulate), kBars);
    auto* trace = new QComboBox(this);
    trace->setObjectName(QStringLiteral("distributionTrace"));
    AddRow(QStringLiteral("Distribution of trace:"), trace);
    // FillTraceCombo adds the names in document order, so the row is also the index into
    // doc.traces. The activated signal comes from a choice by the user, so filling the box does
    // not store anything.
    connect(trace, &QComboBox::activated, this, [this](int index) {
      Change(
          [this, index](CQwellDoc& doc) {
            CDistribDisplay* d = Current();
            CParamTrace* t = TraceAt(doc, index);
            if (!d || !t) return false;
            d->trace = t;
            return true;
          },
          kBars | kReload);
    });
    // Without a display, or with a display that has no trace, null is passed on and the box ends
    // up empty.
    AddLoader([this, trace] {
      if (const CQwellDoc* doc = Doc()) FillTraceCombo(trace, *doc, Current() ? Current()->trace : nullptr);
    });
    AddNumber(QStringLiteral("Number of groups:"), {1.0, double(CDistribDisplay::kMaxBins), false, true},
              Number(&CDistribDisplay::binCount), Store(&CDistribDisplay::binCount), kBars);
    AddNumber(QStringLiteral("Distrib. number max:"), FieldRange::kPositive, Number(&CDistribDisplay::binMax),
              Store(&CDistribDisplay::binMax), kBars);
    AddNumber(QStringLiteral("Decay rate:"), FieldRange::kFraction, Number(&CDistribDisplay::decayRate),
              Store(&CDistribDisplay::decayRate), kBars);
    auto* bars = new QRadioButton(QStringLiteral("Bar graph"), this);
    auto* line = new QRadioButton(QStringLiteral("Line graph"), this);
    AddRow({}, bars);
    AddRow({}, line);
    // One handler serves both buttons. By the time clicked is emitted the check has already moved,
    // so the state of the bar button alone tells which of the two was chosen.
    for (QRadioButton* button : {bars, line}) {
      connect(button, &QRadioButton::clicked, this, [this, bars] {
        Change(
            [this, bars](CQwellDoc&) {
              if (CDistribDisplay* d = Current()) d->barGraph = bars->isChecked() ? 1 : 0;
              return Current() != nullptr;
            },
            kBars);
      });
    }
    // setChecked does not emit clicked, so loading does not write the choice back. Without a
    // display the buttons keep their last state.
    AddLoader([this, bars, line] {
      if (const CDistribDisplay* d = Current()) (d->barGraph ? bars : line)->setChecked(true);
    });
    Finish();
  }
};

// Combines the settings of the current display with those of one trace chosen on the page. The
// chosen trace belongs to the page and need not be in the display; being active means being in the
// display's list of traces.
class GraphPage final : public DisplayPage<CGraphVsTimeDisplay> {
 public:
  explicit GraphPage(MainFrame& frame) : DisplayPage(frame, QStringLiteral("Graph vs Time"), DisplayList::Graph) {
    AddNumber(QStringLiteral("Time range:"), FieldRange::kPositive, Number(&CGraphVsTimeDisplay::timeRange),
              Store(&CGraphVsTimeDisplay::timeRange), kBars);
    AddChoice(QStringLiteral("Graph mode:"),
              {QStringLiteral("Static"), QStringLiteral("Scrolling"), QStringLiteral("Oscilloscope")},
              Of(&CGraphVsTimeDisplay::graphMode), kBars);
    AddCheck(QStringLiteral("Time Scale"), Of(&CGraphVsTimeDisplay::timeScale), kBars);
    AddCheck(QStringLiteral("Trace Scale"), Of(&CGraphVsTimeDisplay::traceScale), kBars);
    auto* frequency = new QRadioButton(QStringLiteral("Frequency"), this);
    auto* period = new QRadioButton(QStringLiteral("Period"), this);
    AddRow({}, frequency);
    AddRow({}, period);
    // Two pairs of choices on one page.
    auto* measure = new QButtonGroup(this);
    measure->addButton(frequency);
    measure->addButton(period);
    for (QRadioButton* button : {frequency, period}) {
      connect(button, &QRadioButton::clicked, this, [this, frequency] {
        Change(
            [this, frequency](CQwellDoc&) {
              if (CGraphVsTimeDisplay* d = Current()) d->showFrequency = frequency->isChecked() ? 1 : 0;
              return false;  // the bars show it at their next refresh
            },
            kNothing);
      });
    }

    traceCombo_ = new QComboBox(this);
    traceCombo_->setObjectName(QStringLiteral("graphTrace"));
    AddRow(QStringLiteral("This Trace:"), traceCombo_);
    // Before the controls below load: they show the page's trace.
    AddLoader([this] {
      // A trace may have been deleted or replaced since the last load, so the kept pointer is
      // passed through ValidTrace before a later loader follows it.
      if (const CQwellDoc* doc = Doc()) trace_ = ValidTrace(*doc, trace_);
    });
    connect(traceCombo_, &QComboBox::activated, this, [this](int index) {
      // An index without a trace keeps the previous choice. Choosing only decides what the page
      // shows, so it does not go through Change; Load then fills the controls from the new trace.
      if (const CQwellDoc* doc = Doc(); doc && TraceAt(*doc, index)) trace_ = TraceAt(*doc, index);
      Load();
    });
    active_ = AddTraceCheck(QStringLiteral("Active"));
    visible_ = AddTraceCheck(QStringLiteral("Visible"));
    difference_ = AddTraceCheck(QStringLiteral("d/dt"));
    automatic_ = AddTraceCheck(QStringLiteral("Automatic range"));
    automatic_->setObjectName(QStringLiteral("automaticRange"));
    trigger_ = AddTraceCheck(QStringLiteral("Trigger source"));
    trigger_->setObjectName(QStringLiteral("triggerSource"));
    // Without a trace the slider stands at 0.5, and moving it stores nothing.
    AddSlider(
        QStringLiteral("Trace trig level:"), SheetSlider::Kind::Linear,
        [this] { return trace_ ? double(trace_->triggerLevel) : 0.5; },
        [this](double fraction) {
          Change(
              [this, fraction](CQwellDoc&) {
                if (!trace_) return false;
                trace_->triggerLevel = float(fraction);
                return true;
              },
              kViews);
        });
    up_ = new QRadioButton(QStringLiteral("on UP"), this);
    down_ = new QRadioButton(QStringLiteral("on DOWN"), this);
    AddRow({}, up_);
    AddRow({}, down_);
    // Radio buttons with the same parent exclude one another by default. The second group keeps a
    // click on UP or DOWN from clearing Frequency or Period.
    auto* direction = new QButtonGroup(this);
    direction->addButton(up_);
    direction->addButton(down_);
    for (QRadioButton* button : {up_, down_})
      connect(button, &QRadioButton::clicked, this, [this] { StoreTrace(false); });

    // Without a current display the loader returns early, and these controls keep what they last
    // showed.
    AddLoader([this, frequency, period] {
      const CQwellDoc* doc = Doc();
      const CGraphVsTimeDisplay* d = Current();
      if (!doc || !d) return;
      FillTraceCombo(traceCombo_, *doc, trace_);
      (d->showFrequency ? frequency : period)->setChecked(true);
      // Ticked only when the display's trigger is on and set to this very trace: with the trigger
      // on trace A the box is clear while the page shows trace B. The last test keeps a null
      // triggerTrace from matching a null trace_.
      trigger_->setChecked(d->triggerOn && d->triggerTrace == trace_ && trace_);
      for (QCheckBox* box : {active_, visible_, difference_, automatic_, trigger_}) box->setEnabled(trace_ != nullptr);
      if (trace_) {
        // Active is looked up in the display's list, while the boxes below read the trace itself
        // and so show the same for whichever display is current.
        active_->setChecked(std::find(d->traces.begin(), d->traces.end(), trace_) != d->traces.end());
        visible_->setChecked(trace_->visible != 0);
        difference_->setChecked(trace_->difference != 0);
        automatic_->setChecked(trace_->AutomaticRange());
        (trace_->triggerRising ? up_ : down_)->setChecked(true);
      }
    });
    Finish();
  }

 private:
  QCheckBox* AddTraceCheck(const QString& text) {
    auto* box = new QCheckBox(text, this);
    AddRow({}, box);
    // trigger_ is read when the box is clicked, not when the box is made. The comparison therefore
    // works although the first four boxes are connected before trigger_ is assigned.
    connect(box, &QCheckBox::clicked, this, [this, box] { StoreTrace(box == trigger_); });
    return box;
  }
  // The trace's settings and its place in the display, from the page.
  void StoreTrace(bool trigger) {
    // Stores all the trace's boxes together, not just the one clicked, so the boxes must already
    // show the state of trace_. That is why choosing another trace calls Load first.
    Change(
        [this, trigger](CQwellDoc& doc) {
          CGraphVsTimeDisplay* d = Current();
          if (!d) return false;
          trace_ = ValidTrace(doc, trace_);
          if (trace_) {
            trace_->triggerRising = up_->isChecked() ? 1 : 0;
            // Looking the trace up first keeps this code from adding it twice: it is appended only
            // when missing and erased only when found.
            const auto it = std::find(d->traces.begin(), d->traces.end(), trace_);
            if (active_->isChecked() && it == d->traces.end()) d->traces.push_back(trace_);
            if (!active_->isChecked() && it != d->traces.end()) d->traces.erase(it);
            trace_->visible = visible_->isChecked() ? 1 : 0;
            trace_->difference = difference_->isChecked() ? 1 : 0;
            trace_->SetAutomaticRange(automatic_->isChecked());
          }
          // Only a click on the trigger box may touch the display's trigger. If trace B is shown
          // while the trigger is on trace A, the box is clear, and a click on Visible would
          // otherwise read it and switch A's trigger off.
          if (trigger) {
            d->triggerOn = trigger_->isChecked() ? 1 : 0;
            // Switching the trigger off leaves triggerTrace as it was; only triggerOn says whether
            // it counts.
            if (d->triggerOn) d->triggerTrace = trace_;
          }
          return true;
        },
        kBars);
  }

  // Borrowed: the document owns its traces. The pointer can outlive its trace, so pass it through
  // ValidTrace before following it in new code.
  CParamTrace* trace_ = nullptr;
  QComboBox* traceCombo_;
  QCheckBox* active_;
  QCheckBox* visible_;
  QCheckBox* difference_;
  QCheckBox* automatic_;
  QCheckBox* trigger_;
  QRadioButton* up_;
  QRadioButton* down_;
};

// Each axis is a pointer to a trace inside the display. AddAxis takes the axis as a pointer to
// member, so one body serves horizontal, vertical and depth.
class AttractorPage final : public DisplayPage<CAttractorDisplay> {
 public:
  explicit AttractorPage(MainFrame& frame) : DisplayPage(frame, QStringLiteral("Attractor"), DisplayList::Attractor) {
    grid_->addWidget(new QLabel(QStringLiteral("Select traces for axes:"), this), grid_->rowCount(), 0, 1, 3);
    AddAxis(QStringLiteral("Horiz:"), &CAttractorDisplay::horizontalTrace);
    AddAxis(QStringLiteral("Vert:"), &CAttractorDisplay::verticalTrace);
    AddCheck(QStringLiteral("Depth:"), Of(&CAttractorDisplay::depthOn), kBars);
    AddAxis(QStringLiteral("Depth trace:"), &CAttractorDisplay::depthTrace);
    AddCheck(QStringLiteral("Show Horiz Scale"), Of(&CAttractorDisplay::showHorizScale), kBars);
    AddCheck(QStringLiteral("Show Vert Scale"), Of(&CAttractorDisplay::showVertScale), kBars);
    AddCheck(QStringLiteral("Show Depth Scale"), Of(&CAttractorDisplay::showDepthScale), kBars);
    Finish();
  }

 private:
  // A trace box of an axis: choosing a name puts that trace on the axis; typing a new text
  // renames the axis's trace.
  void AddAxis(const QString& label, CParamTrace* CAttractorDisplay::*axis) {
    auto* combo = new QComboBox(this);
    // The label without its colon and spaces makes the object name: "Horiz:" gives axisHoriz and
    // "Depth trace:" gives axisDepthtrace. Changing a label therefore changes the name the box is
    // found by.
    combo->setObjectName(QStringLiteral("axis") + QString(label).remove(QLatin1Char(':')).remove(QLatin1Char(' ')));
    combo->setEditable(true);
    // By default Return would add the typed text to the box as a new row, and the rows would no
    // longer match the indices of doc.traces.
    combo->setInsertPolicy(QComboBox::NoInsert);
    AddRow(label, combo);
    connect(combo, &QComboBox::activated, this, [this, axis](int index) {
      Change(
          [this, axis, index](CQwellDoc& doc) {
            CAttractorDisplay* d = Current();
            CParamTrace* t = TraceAt(doc, index);
            if (!d || !t) return false;
            d->*axis = t;
            return true;
          },
          kBars | kReload);
    });
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, axis, combo] {
      // The edit below captures name by reference, so it relies on Change running it before
      // returning.
      const std::string name = combo->currentText().toStdString();
      Change(
          [this, axis, &name](CQwellDoc&) {
            CAttractorDisplay* d = Current();
            CParamTrace* t = d ? d->*axis : nullptr;
            // editingFinished also comes when the box merely loses the focus, so an unchanged name
            // must not count as an edit.
            if (!t || t->name == name) return false;
            // The name belongs to the trace and not to the axis, so other axes that use the same
            // trace take it too; the reload shows it there.
            t->name = name;
            return true;
          },
          kBars | kReload);
    });
    AddLoader([this, axis, combo] {
      if (const CQwellDoc* doc = Doc()) FillTraceCombo(combo, *doc, Current() ? Current()->*axis : nullptr);
    });
  }
};

// The row number is stored as it is in CParamTrace::component: choosing "scalar magnitude" stores
// 3. New entries belong at the end, or the numbers already stored would change their meaning.
const char* const kComponents[] = {"X component", "Y component", "Z component", "scalar magnitude",
                                   "scalar magn. squared"};

// Edits one trace chosen by name and has no display list, so it derives from PropertyPage
// directly. Edits of a trace's settings mostly go through ChangeTrace; Add and Delete call Change
// themselves because they also decide which trace the page shows next.
class TracePage final : public PropertyPage {
 public:
  explicit TracePage(MainFrame& frame) : PropertyPage(frame, QStringLiteral("Trace Params")) {
    // First of the loaders: an undo or a rewind replaces the document's traces, and every row
    // reads the trace.
    AddLoader([this] {
      if (const CQwellDoc* doc = Doc()) trace_ = ValidTrace(*doc, trace_);
    });
    names_ = new QComboBox(this);
    names_->setObjectName(QStringLiteral("traceNames"));
    names_->setEditable(true);
    names_->setInsertPolicy(QComboBox::NoInsert);
    AddRow(QStringLiteral("Name:"), names_);
    // Moving to another trace is not an edit of the document, so only the page's pointer changes
    // and Load refills the rows. An index without a trace keeps the old one.
    connect(names_, &QComboBox::activated, this, [this](int index) {
      if (const CQwellDoc* doc = Doc(); doc && TraceAt(*doc, index)) trace_ = TraceAt(*doc, index);
      Load();
    });
    connect(names_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
      const std::string name = names_->currentText().toStdString();
      // Leaving the box without typing also ends up here, and the comparison keeps that from
      // counting as a rename.
      ChangeTrace([&name](CParamTrace& t, CQwellDoc&) {
        if (t.name == name) return false;
        t.name = name;
        return true;
      });
    });
    QStringList kinds;
    // The names go in by kind number from 0, so the chosen row can be handed to SetKind and the
    // trace's kind can be used as the row when loading.
    for (int k = 0; k < CParamTrace::kKindCount; ++k) kinds << QString::fromLatin1(CParamTrace::KindName(k));
    kind_ = new QComboBox(this);
    kind_->addItems(kinds);
    AddRow(QStringLiteral("Param:"), kind_);
    connect(kind_, &QComboBox::activated, this, [this](int k) {
      ChangeTrace([k](CParamTrace& t, CQwellDoc& doc) {
        t.SetKind(k, doc);
        return true;
      });
    });
    component_ = new QComboBox(this);
    for (const char* c : kComponents) component_->addItem(QString::fromLatin1(c));
    AddRow(QStringLiteral("Measure:"), component_);
    connect(component_, &QComboBox::activated, this, [this](int c) {
      ChangeTrace([c](CParamTrace& t, CQwellDoc&) {
        t.component = c;
        return true;
      });
    });
    AddTraceNumber(QStringLiteral("min:"), &CParamTrace::min);
    AddTraceNumber(QStringLiteral("max:"), &CParamTrace::max);
    AddTraceNumber(QStringLiteral("Offset:"), &CParamTrace::offset);
    relative_ = new QCheckBox(QStringLiteral("relative to C of M"), this);
    reciprocal_ = new QCheckBox(QStringLiteral("1/param"), this);
    AddRow({}, relative_);
    AddRow({}, reciprocal_);
    // clicked, unlike toggled, is not emitted by setChecked, so the loader can set the box without
    // starting an edit.
    connect(relative_, &QCheckBox::clicked, this, [this](bool on) {
      ChangeTrace([on](CParamTrace& t, CQwellDoc&) {
        t.relativeToCentreOfMass = on ? 1 : 0;
        return true;
      });
    });
    connect(reciprocal_, &QCheckBox::clicked, this, [this](bool on) {
      ChangeTrace([on](CParamTrace& t, CQwellDoc&) {
        t.reciprocal = on ? 1 : 0;
        return true;
      });
    });

    auto* row = new QHBoxLayout;
    // OnButton tells the buttons apart by the first letter of their text, so the letters must
    // differ. The captured pointers are to string literals, which last as long as the program.
    for (const char* text : {"Add", "Delete", "Pick Obj.", "Colour"}) {
      auto* button = new QPushButton(QString::fromLatin1(text), this);
      // Dots and spaces are dropped, so "Pick Obj." gives the object name tracePickObj.
      button->setObjectName(QStringLiteral("trace%1").arg(QString::fromLatin1(text).remove('.').remove(' ')));
      row->addWidget(button);
      connect(button, &QPushButton::clicked, this, [this, text] { OnButton(text[0]); });
    }
    grid_->addLayout(row, grid_->rowCount(), 0, 1, 3);

    AddLoader([this] {
      const CQwellDoc* doc = Doc();
      if (!doc) return;
      FillTraceCombo(names_, *doc, trace_);
      // Without a trace these controls are disabled and, because of the return below, keep the
      // values they last showed.
      for (QWidget* w : std::initializer_list<QWidget*>{kind_, component_, relative_, reciprocal_}) {
        w->setEnabled(trace_ != nullptr);
      }
      if (!trace_) return;
      kind_->setCurrentIndex(trace_->kind);
      component_->setCurrentIndex(trace_->component);
      relative_->setChecked(trace_->relativeToCentreOfMass != 0);
      reciprocal_->setChecked(trace_->reciprocal != 0);
    });
    grid_->setRowStretch(grid_->rowCount(), 1);
  }

  // The pointer as the last load or edit left it; it is not checked again here.
  CParamTrace* Trace() const { return trace_; }

 private:
  // Checks trace_ again inside the edit and hands change a reference, so the callers need no null
  // test. Without a trace, change is not called and the edit returns false. The captures by
  // reference need Change to run the edit before it returns.
  void ChangeTrace(const std::function<bool(CParamTrace&, CQwellDoc&)>& change, unsigned after = kBars) {
    Change(
        [&](CQwellDoc& doc) {
          trace_ = ValidTrace(doc, trace_);
          return trace_ && change(*trace_, doc);
        },
        after);
  }
  void AddTraceNumber(const QString& label, float CParamTrace::*field) {
    AddNumber(
        label, FieldRange::kAnyNumber,
        [this, field]() -> std::optional<double> {
          if (trace_) return double(trace_->*field);
          return std::nullopt;
        },
        [this, field](CQwellDoc& doc, double v) {
          // Checked again at the moment of storing, since the document's traces may have been
          // replaced after the page was loaded.
          if (CParamTrace* t = ValidTrace(doc, trace_)) t->*field = float(v);
        },
        kBars);
  }
  void OnButton(char which) {
    switch (which) {
      case 'A':
        Change(
            [this](CQwellDoc& doc) {
              // What AddTraceCopy returns becomes the page's trace, so the rows go on to edit the
              // new one.
              trace_ = AddTraceCopy(doc, ValidTrace(doc, trace_));
              return true;
            },
            kBars | kReload);
        break;
      case 'D':
        Change(
            [this](CQwellDoc& doc) {
              CParamTrace* t = ValidTrace(doc, trace_);
              if (!t) return false;
              DeleteTrace(doc, t);
              // Cleared so that nothing follows a pointer to the deleted trace; the first loader
              // then asks ValidTrace what to show.
              trace_ = nullptr;
              return true;
            },
            kBars | kReload);
        break;
      case 'P': {
        const CQwellDoc* doc = Doc();
        if (!doc) return;
        // With nothing selected the button still acts: after the beep it clears the trace's
        // object.
        if (doc->SelectedObjects().empty() || !trace_) {
          PickBeep();
          ChangeTrace([](CParamTrace& t, CQwellDoc&) {
            t.SetObject(nullptr);
            return true;
          });
          return;
        }
        ChangeTrace([](CParamTrace& t, CQwellDoc& d) {
          t.SetObject(PickFromSelection(d));
          return true;
        });
        break;
      }
      default: {
        if (!trace_) return;
        // The colour is asked for before the edit begins, so giving up the dialog leaves the
        // document untouched. ChangeTrace checks the trace again afterwards, as it may have gone
        // while the dialog was open.
        const std::optional<COLORREF> chosen = ChooseColour(trace_->colour, this, QStringLiteral("Colour"));
        if (!chosen) return;
        const COLORREF colour = *chosen;
        ChangeTrace([colour](CParamTrace& t, CQwellDoc&) {
          if (t.colour == colour) return false;
          t.colour = colour;
          return true;
        });
      }
    }
  }

  // Borrowed from the document like the one in GraphPage, but chosen separately, so the two pages
  // can show different traces.
  CParamTrace* trace_ = nullptr;
  QComboBox* names_;
  QComboBox* kind_;
  QComboBox* component_;
  QCheckBox* relative_;
  QCheckBox* reciprocal_;
};

}  // namespace

// PropertyFrame adds the pages to a tab widget in this order, so it is the order of the tabs. The
// tab widget becomes their parent and deletes them.
std::vector<PropertyPage*> MakeGraphPages(MainFrame& frame) {
  return {new EnergyPage(frame), new DistributionPage(frame), new GraphPage(frame), new AttractorPage(frame),
          new TracePage(frame)};
}

}  // namespace qw
