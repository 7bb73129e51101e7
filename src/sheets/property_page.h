#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "doc/number_field.h"
#include "doc/setting_table.h"
#include "sheets/sheet_slider.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qw {

class CCamera;
class CQwellDoc;
class MainFrame;
class SimulationDocument;
class SimulationView;

// One page of a property sheet. It edits what the active window shows, found afresh at every
// load and every change: nothing it edits is remembered between them. Every change is one
// undoable step of the document and is shown at once as the control asks (After).
class PropertyPage : public QWidget {
  Q_OBJECT

 public:
  // What follows a change.
  enum After : unsigned {
    kNothing = 0,
    kViews = 1,   // every view of the document repaints
    kRebind = 2,  // the clock takes the new time settings, and the views repaint
    kBars = 4,    // the data bars show the change
    kReload = 8,  // the sheet's pages load again
  };

  PropertyPage(MainFrame& frame, const QString& title, QWidget* parent = nullptr);

  // Copies the values into the controls from the active document (and camera).
  void Load();

  SimulationDocument* Document() const;
  CQwellDoc* Doc() const;
  SimulationView* View() const;
  // The camera the active view shows; null in a plane view or without a view.
  CCamera* Camera() const;

  // Runs change on the active document as one undoable step; nothing without one. The
  // change answers false when it changed nothing worth showing.
  void Change(const std::function<bool(CQwellDoc&)>& change, unsigned after);

 signals:
  // The sheet's pages should load again.
  void reloadRequested();

 protected:
  // The beep that says a "Pick" found nothing selected to take.
  static void PickBeep();
  // Controls that load themselves and write through; each is placed in the next row of the
  // page's grid (label left, control right, ">>" beside an edit).
  // A field accessor answers null when there is nothing to edit (no current display); also
  // runs with every change of the check.
  QCheckBox* AddCheck(const QString& text, std::function<int*(CQwellDoc&)> field, unsigned after,
                      std::function<void(CQwellDoc&)> also = {});
  QComboBox* AddChoice(const QString& label, const QStringList& items, std::function<int*(CQwellDoc&)> field,
                       unsigned after);
  QLineEdit* AddText(const QString& label, std::function<std::string*(CQwellDoc&)> field, unsigned after);
  // Several lines, stored as they are typed.
  QPlainTextEdit* AddLongText(const QString& label, std::function<std::string*(CQwellDoc&)> field);
  // A number read through get (none: no target to show) and stored by set after the typed
  // text was checked against range; ">>" (or Enter) stores it.
  QLineEdit* AddNumber(const QString& label, const NumberRange& range,
                       const std::function<std::optional<double>()>& get, std::function<void(CQwellDoc&, double)> set,
                       unsigned after);
  // A number field of a document setting, with the setting's range; a value the clock could
  // not run with is refused with a message too.
  QLineEdit* AddSetting(const QString& label, Setting setting, unsigned after);
  QPushButton* AddButton(const QString& text, std::function<void()> clicked);
  // A slider whose drag (or step) is one undoable step; its thumb is placed again at each load.
  SheetSlider* AddSlider(const QString& label, SheetSlider::Kind kind, std::function<double()> value,
                         std::function<void(double)> apply);
  // A row with a control of the caller's.
  void AddRow(const QString& label, QWidget* control);
  void AddLoader(std::function<void()> loader) { loaders_.push_back(std::move(loader)); }
  // Reads a typed number; shows the message and answers none when it is refused.
  std::optional<double> ReadNumber(const QLineEdit* edit, const QString& field, const NumberRange& range);
  // Says why a value was not taken.
  static void Refuse(const std::string& why);

  MainFrame& frame_;
  QGridLayout* grid_;

 private:
  int NextRow();
  // An edit with its ">>": the typed number, once in range, goes to store.
  QLineEdit* AddNumberRow(const QString& label, const NumberRange& range,
                          const std::function<std::optional<double>()>& get, const std::function<void(double)>& store);
  std::vector<std::function<void()>> loaders_;
  bool loading_ = false;
};

// The number as the pages write it.
QString FormatNumber(double v);

}  // namespace qw
