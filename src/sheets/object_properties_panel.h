#pragma once

#include <QDockWidget>
#include <vector>

class QLabel;

namespace qw {

class CQWObject;
class CQwellDoc;
class MainFrame;
class PropertySection;

// "Object Properties": a dockable panel with the fields of the selected objects, in the
// document's units, and the fields of the group or container that holds them. Several objects
// show the fields they share, blank where they differ, and take a value typed for all. Every
// change goes through the property model: one step of Undo, at once, refused with a message
// when out of range. The panel follows the selection and shows live values while the
// simulation runs, except in a field being typed into.
// It serves "Object Properties" (Edit menu, Alt+Enter) and opens on a double-click in a view.
class ObjectPropertiesPanel final : public QDockWidget {
  Q_OBJECT

 public:
  explicit ObjectPropertiesPanel(MainFrame& frame);

  // Brings the panel up and in front.
  void ShowPanel();
  // Takes in the selection and the values of now.
  void Sync();
  PropertySection& Selection() const { return *selection_; }
  PropertySection& Holder() const { return *holder_; }

 private:
  CQwellDoc* Doc() const;
  // Runs Sync once control is back in the event loop: a change made from one of the panel's
  // own fields must not rebuild the fields while that field's signal is being delivered.
  void SyncSoon();

  MainFrame& frame_;
  QLabel* title_;
  PropertySection* selection_;
  PropertySection* holder_;
  bool syncPending_ = false;
};

}  // namespace qw
