/*
 * Builds the rows of a property page and moves values both ways between its controls and the
 * active document. Each helper that edits a value registers a loader that fills its control, and
 * connects a signal of the user's that leads to Change or to a caller's function. Load runs the
 * loaders in the order they were added. Change wraps the caller's function in Begin and Commit,
 * then does the follow-up work that the after bits ask for. The document, view and camera are
 * looked up through the main frame at each use, so any lookup may answer null.
 */
#include "sheets/property_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/main_frame.h"
#include "app/qt_text.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "doc/document_view.h"
#include "doc/edit_history.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {

// Seven significant digits, with an exponent where 'g' calls for one: 0.123456789 becomes
// 0.1234568 and 12345678 becomes 1.234568e+07.
QString FormatNumber(double v) { return QString::number(v, 'g', 7); }

PropertyPage::PropertyPage(MainFrame& frame, const QString& title, QWidget* parent)
    : QWidget(parent), frame_(frame), grid_(new QGridLayout(this)) {
  setWindowTitle(title);
  // Column 1 holds the edits and takes the spare width; the labels in column 0 and the ">>"
  // buttons in column 2 keep theirs.
  grid_->setColumnStretch(1, 1);
}

// While loading_ is set, Change returns at once. The long text needs this: its textChanged signal
// also fires when a loader sets the text, and would otherwise open an edit on the document in the
// middle of a load.
void PropertyPage::Load() {
  loading_ = true;
  for (const auto& loader : loaders_) loader();
  loading_ = false;
}

// Null when no document is active or when the active one is of another type; Doc passes that null
// on to its callers.
SimulationDocument* PropertyPage::Document() const {
  return dynamic_cast<SimulationDocument*>(frame_.ActiveDocument());
}

CQwellDoc* PropertyPage::Doc() const {
  SimulationDocument* document = Document();
  return document ? &document->Doc() : nullptr;
}

SimulationView* PropertyPage::View() const { return dynamic_cast<SimulationView*>(frame_.ActiveView()); }

CCamera* PropertyPage::Camera() const {
  const SimulationView* view = View();
  return view ? view->Model().Camera() : nullptr;
}

// Commit runs before the result is looked at, so every Begin here is matched even when change
// answers false. The follow-ups come after the commit and work on the finished state. The after
// bits combine: kViews | kBars is 5, which repaints the views and refreshes the bars but leaves
// the clock alone.
void PropertyPage::Change(const std::function<bool(CQwellDoc&)>& change, unsigned after) {
  CQwellDoc* doc = Doc();
  if (!doc || loading_) return;
  doc->edits->Begin();
  const bool changed = change(*doc);
  doc->edits->Commit();
  if (!changed) return;
  if (after & kRebind) {
    if (doc->host) doc->host->BindTimer(doc);
  }
  // kRebind alone also repaints, and does so after BindTimer, so the views are drawn with the
  // clock already rebound.
  if (after & (kViews | kRebind)) doc->UpdateAllViews(Hint::Everything);
  if ((after & kBars) && doc->host) doc->host->RefreshFrame(doc, true);
  if (after & kReload) emit reloadRequested();
  frame_.RefreshCommands();
}

// A new grid layout already counts one row, so the first control lands in row 1 and row 0 stays
// empty. The count grows as soon as a widget is added, so a caller with several widgets for one
// row must read it once and keep the number.
int PropertyPage::NextRow() { return grid_->rowCount(); }

void PropertyPage::AddRow(const QString& label, QWidget* control) {
  const int row = NextRow();
  if (!label.isEmpty()) grid_->addWidget(new QLabel(label, this), row, 0);
  // Without a label the control spans columns 1 and 2; with one it takes column 1 and leaves
  // column 2 empty.
  grid_->addWidget(control, row, 1, 1, label.isEmpty() ? 2 : 1);
}

// The accessor runs again at each load and each click, so the pointer it returns is used at once
// and never kept. A null disables the box at the next load. The clicked signal comes from the user
// and not from setChecked, so loading writes nothing back.
QCheckBox* PropertyPage::AddCheck(const QString& text, std::function<int*(CQwellDoc&)> field, unsigned after,
                                  std::function<void(CQwellDoc&)> also) {
  auto* box = new QCheckBox(text, this);
  grid_->addWidget(box, NextRow(), 0, 1, 3);
  AddLoader([this, box, field] {
    CQwellDoc* doc = Doc();
    const int* f = doc ? field(*doc) : nullptr;
    box->setEnabled(f != nullptr);
    if (f) box->setChecked(*f != 0);
  });
  connect(box, &QCheckBox::clicked, this, [this, field, after, also](bool on) {
    Change(
        [&](CQwellDoc& doc) {
          int* f = field(doc);
          if (!f) return false;
          *f = on ? 1 : 0;
          // Runs inside the same edit as the flag, so one undo takes back both.
          if (also) also(doc);
          return true;
        },
        after);
  });
  return box;
}

// The field stores the position in items, so the order of items must match the values the document
// uses: picking the third entry stores 2. With a null field the list keeps what it last showed.
QComboBox* PropertyPage::AddChoice(const QString& label, const QStringList& items,
                                   std::function<int*(CQwellDoc&)> field, unsigned after) {
  auto* combo = new QComboBox(this);
  combo->addItems(items);
  AddRow(label, combo);
  AddLoader([this, combo, field] {
    CQwellDoc* doc = Doc();
    const int* f = doc ? field(*doc) : nullptr;
    if (f) combo->setCurrentIndex(*f);
  });
  connect(combo, &QComboBox::activated, this, [this, field, after](int index) {
    Change(
        [&](CQwellDoc& doc) {
          int* f = field(doc);
          if (!f) return false;
          *f = index;
          return true;
        },
        after);
  });
  return combo;
}

QLineEdit* PropertyPage::AddText(const QString& label, std::function<std::string*(CQwellDoc&)> field, unsigned after) {
  auto* edit = new QLineEdit(this);
  AddRow(label, edit);
  AddLoader([this, edit, field] {
    CQwellDoc* doc = Doc();
    const std::string* f = doc ? field(*doc) : nullptr;
    if (f) edit->setText(ToQString(*f));
  });
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, field, after] {
    Change(
        [&](CQwellDoc& doc) {
          std::string* f = field(doc);
          const std::string text = edit->text().toStdString();
          // editingFinished also fires when the field merely loses focus, so unchanged text has to
          // answer false or each visit would trigger the follow-ups.
          if (!f || *f == text) return false;
          *f = text;
          return true;
        },
        after);
  });
  return edit;
}

// Each change of the text goes through Change as an edit of its own, with no repaint or reload to
// follow.
QPlainTextEdit* PropertyPage::AddLongText(const QString& label, std::function<std::string*(CQwellDoc&)> field) {
  auto* edit = new QPlainTextEdit(this);
  edit->setMaximumHeight(80);
  AddRow(label, edit);
  AddLoader([this, edit, field] {
    CQwellDoc* doc = Doc();
    const std::string* f = doc ? field(*doc) : nullptr;
    // Setting the same text again would put the cursor back to the start.
    if (f && edit->toPlainText().toStdString() != *f) edit->setPlainText(ToQString(*f));
  });
  connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field] {
    Change(
        [&](CQwellDoc& doc) {
          std::string* f = field(doc);
          const std::string text = edit->toPlainText().toStdString();
          if (!f || *f == text) return false;
          *f = text;
          return true;
        },
        kNothing);
  });
  return edit;
}

std::optional<double> PropertyPage::ReadNumber(const QLineEdit* edit, const QString& field, const NumberRange& range) {
  std::string message;
  const std::optional<double> value = ReadNumberField(edit->text().toStdString(), field.toStdString(), range, &message);
  if (!value) Refuse(message);
  return value;
}

void PropertyPage::Refuse(const std::string& why) {
  GlobalContext().notifier->MessageBox(why, MessageButtons::Ok, MessageIcon::Warning);
}

// The setter reports no result, so a number that passes the range check counts as a change and the
// follow-ups run even when it equals the old one.
QLineEdit* PropertyPage::AddNumber(const QString& label, const NumberRange& range,
                                   const std::function<std::optional<double>()>& get,
                                   std::function<void(CQwellDoc&, double)> set, unsigned after) {
  return AddNumberRow(label, range, get, [this, set = std::move(set), after](double value) {
    Change(
        [&](CQwellDoc& doc) {
          set(doc, value);
          return true;
        },
        after);
  });
}

QLineEdit* PropertyPage::AddSetting(const QString& label, Setting setting, unsigned after) {
  const auto get = [this, setting]() -> std::optional<double> {
    if (const CQwellDoc* doc = Doc()) return SettingValue(*doc, setting);
    return std::nullopt;
  };
  // Doc() is not null here: AddNumberRow asks get first, and get answers none without a document.
  return AddNumberRow(label, SettingRange(setting), get, [this, setting, after](double value) {
    // Tried on a copy first: nothing may happen inside an edit while the message shows.
    DocumentSettings trial = *Doc();
    std::string why;
    if (!ChangeSetting(trial, setting, value, &why)) {
      Refuse(why);
      return;
    }
    // The same change again, now on the document itself and as an undoable step; its answer
    // decides whether the follow-ups run.
    Change([&](CQwellDoc& doc) { return ChangeSetting(doc, setting, value); }, after);
  });
}

// Typed text is stored on ">>" or Enter, not on leaving the field. A load in between replaces text
// that was not yet applied, provided get has a value.
QLineEdit* PropertyPage::AddNumberRow(const QString& label, const NumberRange& range,
                                      const std::function<std::optional<double>()>& get,
                                      const std::function<void(double)>& store) {
  auto* edit = new QLineEdit(this);
  auto* apply = new QPushButton(QStringLiteral(">>"), this);
  apply->setFixedWidth(32);
  const int row = NextRow();
  grid_->addWidget(new QLabel(label, this), row, 0);
  grid_->addWidget(edit, row, 1);
  grid_->addWidget(apply, row, 2);
  AddLoader([edit, get] {
    if (const std::optional<double> v = get()) edit->setText(FormatNumber(*v));
  });
  // The name used in the refusal message: "Step:" becomes "Step".
  const QString field = QString(label).remove(QLatin1Char(':')).trimmed();
  const auto read = [this, edit, field, range, get, store] {
    // With no target there is nothing to store into, so the text is not even checked and no
    // message appears.
    if (!get()) return;
    if (const std::optional<double> value = ReadNumber(edit, field, range)) store(*value);
  };
  connect(apply, &QPushButton::clicked, this, read);
  connect(edit, &QLineEdit::returnPressed, this, read);
  return edit;
}

QPushButton* PropertyPage::AddButton(const QString& text, std::function<void()> clicked) {
  auto* button = new QPushButton(text, this);
  grid_->addWidget(button, NextRow(), 0, 1, 3);
  connect(button, &QPushButton::clicked, this, std::move(clicked));
  return button;
}

// Begin and end hold one edit open for the whole drag, and the caller's apply writes the values in
// between. The end looks the document up again and commits only if that document has an edit open,
// since begin may have found no document at all.
SheetSlider* PropertyPage::AddSlider(const QString& label, SheetSlider::Kind kind, std::function<double()> value,
                                     std::function<void(double)> apply) {
  auto* slider = new SheetSlider(kind, std::move(value), std::move(apply), this);
  slider->begin = [this] {
    if (CQwellDoc* doc = Doc()) doc->edits->Begin();
  };
  slider->end = [this] {
    if (CQwellDoc* doc = Doc(); doc && doc->edits->InEdit()) doc->edits->Commit();
  };
  AddRow(label, slider);
  AddLoader([slider] { slider->Reset(); });
  return slider;
}

void PropertyPage::PickBeep() { GlobalContext().notifier->Tone(2000, 200); }

}  // namespace qw
