/*
 * Builds a form for the properties that a set of objects shares and writes edits back to all of
 * them. Sync takes a snapshot with Find and compares it with the one the form was built for: an
 * equal snapshot refreshes the values, a different one rebuilds the rows. The editors' signals end
 * in Commit, which takes a fresh snapshot before writing, so a value meant for one selection does
 * not reach another. The rows refer to fields by pointer and depend on shown_, so both are
 * replaced together in Build.
 */
#include "sheets/property_section.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/qt_text.h"
#include "core/qw_object.h"
#include "doc/object_properties.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/notifier.h"

namespace qw {

namespace {

// A meaning of "Width" with the unit "nm" gives "Width (nm)"; without a unit the meaning stands
// alone.
QString LabelText(const ObjectProperty& field, const CQwellDoc& doc) {
  const std::string unit = PropertyUnitText(field, doc);
  QString text = QString::fromUtf8(field.meaning);
  if (!unit.empty()) text += QStringLiteral(" (%1)").arg(ToQString(unit));
  return text;
}

}  // namespace

PropertySection::PropertySection(DocumentFinder document, Finder objects, QWidget* parent)
    : QGroupBox(parent), document_(std::move(document)), find_(std::move(objects)), form_(new QFormLayout(this)) {
  form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  // A vector or a long text goes below its label when the panel is narrow.
  form_->setRowWrapPolicy(QFormLayout::WrapLongRows);
  // Stays hidden until a Sync finds objects.
  hide();
}

// Without a document the snapshot keeps its defaults, so its object list is empty and Sync hides
// the section. Class names are recorded beside the pointers because a new object can occupy the
// address of a deleted one; the pointer alone would then compare equal.
PropertySection::Shown PropertySection::Find() const {
  Shown s;
  s.doc = document_();
  if (!s.doc) return s;
  s.objects = find_(*s.doc);
  for (const CQWObject* obj : s.objects) s.classes.push_back(obj->GetRuntimeClass()->name);
  s.fields = SharedProperties(s.objects);
  s.distanceUnit = s.doc->distanceUnitIndex;
  return s;
}

void PropertySection::Sync() {
  // A dialog of a field (the colour, a refusal) may still be open over the form.
  if (QApplication::activeModalWidget()) return;
  Shown now = Find();
  // Keeping the widgets when nothing but values changed preserves the focus and any half-typed
  // text.
  if (now == shown_) {
    ShowValues();
  } else {
    Build(now);
  }
  setVisible(!shown_.objects.empty());
}

QWidget* PropertySection::Editor(const char* field) const {
  for (const Row& row : rows_) {
    if (std::string_view(row.field->name) == field) return row.editor;
  }
  return nullptr;
}

QString PropertySection::Label(const char* field) const {
  for (const Row& row : rows_) {
    if (std::string_view(row.field->name) == field) {
      // The form knows the row by its cell. For an editable colour the editor sits inside a
      // wrapper, and asking for the editor's label would find none.
      if (auto* label = qobject_cast<QLabel*>(form_->labelForField(row.cell))) return label->text();
    }
  }
  return {};
}

void PropertySection::Build(const Shown& shown) {
  while (form_->rowCount() > 0) form_->removeRow(0);
  // removeRow has deleted the old widgets, so the rows pointing at them must go before anything
  // looks through them.
  rows_.clear();
  shown_ = shown;
  rows_.reserve(shown_.fields.size());
  // All rows are added before the first editor is made, because MakeEditor derives a row's index
  // from its address in rows_ and the handlers keep that index.
  for (const ObjectProperty* field : shown_.fields) rows_.push_back({field, nullptr, nullptr});
  for (Row& row : rows_) {
    row.cell = MakeEditor(row);
    form_->addRow(LabelText(*row.field, *shown_.doc), row.cell);
  }
  ShowValues();
}

// Sets row.editor to the control that holds the value and returns the widget for the form, which
// differs from it just for an editable colour. The handlers capture the ObjectProperty itself and
// not the Row.
QWidget* PropertySection::MakeEditor(Row& row) {
  const ObjectProperty& field = *row.field;
  const std::size_t index = std::size_t(&row - rows_.data());
  QWidget* shownWidget = nullptr;
  switch (field.kind) {
    case PropertyKind::kFlag: {
      auto* box = new QCheckBox(this);
      box->setEnabled(!field.ReadOnly());
      connect(box, &QCheckBox::clicked, this, [this, box, &field] {
        // A box that showed several values takes the state clicked into for all.
        Commit(field, box->checkState() == Qt::Unchecked ? "0" : "1");
      });
      row.editor = shownWidget = box;
      break;
    }
    case PropertyKind::kChoice: {
      auto* list = new QComboBox(this);
      // Each item carries its stored value as data, which need not be its position: with values 2
      // and 5, picking the second item commits "5". ShowValue goes the other way with findData.
      for (const PropertyChoice& c : field.choices) list->addItem(QString::fromUtf8(c.text), c.value);
      list->setEnabled(!field.ReadOnly());
      connect(list, &QComboBox::activated, this,
              [this, list, &field](int i) { Commit(field, std::to_string(list->itemData(i).toInt())); });
      row.editor = shownWidget = list;
      break;
    }
    default: {
      auto* edit = new QLineEdit(this);
      edit->setReadOnly(field.ReadOnly());
      edit->setMinimumWidth(field.kind == PropertyKind::kNumber || field.kind == PropertyKind::kColour ? 90 : 190);
      // textEdited fires for the user's typing but not for setText, so showing a value does not
      // mark the row as typed into.
      connect(edit, &QLineEdit::textEdited, this, [this, index] { rows_[index].typing = true; });
      // Enter, or leaving the field, gives the objects what was typed.
      connect(edit, &QLineEdit::editingFinished, this, [this, edit, index, &field] {
        if (rows_[index].typing) Commit(field, ToStdString(edit->text()));
      });
      row.editor = shownWidget = edit;
      if (field.kind != PropertyKind::kColour || field.ReadOnly()) break;
      // A colour may also be chosen.
      auto* pick = new QToolButton(this);
      pick->setText(QStringLiteral("\u2026"));
      connect(pick, &QToolButton::clicked, this, [this, edit, &field] {
        const QColor chosen = QColorDialog::getColor(QColor(edit->text()), this);
        // A cancelled dialog returns an invalid colour and changes nothing. A chosen one is
        // committed as text in the form #rrggbb, through the same path as typed text.
        if (chosen.isValid()) Commit(field, ToStdString(chosen.name()));
      });
      shownWidget = new QWidget(this);
      auto* line = new QHBoxLayout(shownWidget);
      line->setContentsMargins(0, 0, 0, 0);
      line->addWidget(edit, 1);
      line->addWidget(pick);
      break;
    }
  }
  row.editor->setObjectName(QString::fromLatin1(field.name));
  row.editor->setToolTip(QString::fromLatin1(field.name));
  return shownWidget;
}

void PropertySection::ShowValues() {
  for (Row& row : rows_) ShowValue(row);
}

// SharedValue gives no value when the objects disagree. The box is then partly checked, the list
// has no selection, and the edit is empty with a placeholder.
void PropertySection::ShowValue(Row& row) {
  const ObjectProperty& field = *row.field;
  const std::optional<PropertyValue> value = SharedValue(shown_.objects, field.name);
  if (auto* box = qobject_cast<QCheckBox*>(row.editor)) {
    const QSignalBlocker quiet(box);
    // The third state exists just while the values differ; once they agree, a click switches
    // between on and off.
    box->setTristate(!value);
    box->setCheckState(!value ? Qt::PartiallyChecked : std::get<double>(*value) != 0.0 ? Qt::Checked : Qt::Unchecked);
  } else if (auto* list = qobject_cast<QComboBox*>(row.editor)) {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(value ? list->findData(int(std::get<double>(*value))) : -1);
  } else if (auto* edit = qobject_cast<QLineEdit*>(row.editor)) {
    // What is being typed stays until it is given or left.
    if (row.typing) return;
    const QString text = value ? ToQString(PropertyValueText(field, *value)) : QString();
    edit->setPlaceholderText(value ? QString() : QStringLiteral("(several values)"));
    // setText moves the cursor to the end, so equal text is left alone.
    if (edit->text() != text) edit->setText(text);
  }
}

// Writes one field to all the objects shown, then reloads every row, since one property may affect
// others. If the snapshot no longer matches, nothing is written and changed is still emitted, so
// that listeners can bring the form up to date.
void PropertySection::Commit(const ObjectProperty& field, const std::string& text) {
  const std::string name = field.name;
  for (Row& row : rows_) {
    // Cleared before the message box can open: the box takes the focus from the edit, which fires
    // editingFinished again, and a flag still set would commit the same text twice.
    if (row.field == &field) row.typing = false;
  }
  // The objects of the form are gone or others now: what was typed was for them.
  if (!(Find() == shown_)) {
    emit changed();
    return;
  }
  std::string message;
  if (!SetObjectPropertyText(*shown_.doc, shown_.objects, name, text, &message)) {
    GlobalContext().notifier->MessageBox(message, MessageButtons::Ok, MessageIcon::Warning);
  }
  ShowValues();
  // Also emitted after a refused value, so it does not prove that the document changed.
  emit changed();
}

}  // namespace qw
