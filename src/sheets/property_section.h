#pragma once

#include <QGroupBox>
#include <functional>
#include <string>
#include <vector>

class QFormLayout;
class QWidget;

namespace qw {

class CQWObject;
class CQwellDoc;
struct ObjectProperty;

// One form of the Object Properties panel: the fields that some objects share, each with its
// unit, written back through the property model. It finds its objects afresh at every sync and
// every change, and keeps no object between them.
class PropertySection final : public QGroupBox {
  Q_OBJECT

 public:
  using DocumentFinder = std::function<CQwellDoc*()>;
  using Finder = std::function<std::vector<CQWObject*>(CQwellDoc&)>;

  PropertySection(DocumentFinder document, Finder objects, QWidget* parent);

  // Shows the fields of the objects of now: rebuilt when the objects or their fields changed,
  // else only the values, leaving a field being typed into as it is. Hidden without objects.
  void Sync();
  // The editor of a field (a line edit, check box or list, named as the field), null without one.
  QWidget* Editor(const char* field) const;
  // The label beside it: its meaning and unit.
  QString Label(const char* field) const;

 signals:
  // A change went into the document.
  void changed();

 private:
  struct Row {
    const ObjectProperty* field;
    QWidget* editor;
    // What the form holds: the editor, or the editor with its colour button.
    QWidget* cell;
    // Typed into since it last showed the document's value.
    bool typing = false;
  };
  // What the form was built for: the objects with their classes and the fields they share.
  struct Shown {
    CQwellDoc* doc = nullptr;
    std::vector<CQWObject*> objects;
    std::vector<std::string> classes;
    std::vector<const ObjectProperty*> fields;
    // The labels' units follow it.
    int distanceUnit = -1;
    friend bool operator==(const Shown&, const Shown&) = default;
  };

  Shown Find() const;
  void Build(const Shown& shown);
  void ShowValues();
  void ShowValue(Row& row);
  QWidget* MakeEditor(Row& row);
  // Gives the objects the value typed (or chosen); a refused value is told, and the row shows
  // the document's value again.
  void Commit(const ObjectProperty& field, const std::string& text);

  DocumentFinder document_;
  Finder find_;
  QFormLayout* form_;
  Shown shown_;
  std::vector<Row> rows_;
};

}  // namespace qw
