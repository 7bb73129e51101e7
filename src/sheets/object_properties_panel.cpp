/*
 * Builds a dock with a title and two sections of fields, one for the edited objects and one for
 * their common holder, and keeps them in step with the active document. Signals about selection,
 * ticks and documents lead to SyncSoon, which merges them into one queued Sync. Sync works out the
 * title and the holder anew from the document, so the panel keeps no object pointers of its own
 * between runs.
 */
#include "sheets/object_properties_panel.h"

#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qt_text.h"
#include "app/simulation_document.h"
#include "core/qw_object.h"
#include "doc/object_properties.h"
#include "doc/qwell_doc.h"
#include "sheets/property_section.h"

namespace qw {

namespace {

// The group or container all the edited objects are in; none for objects of the world itself.
std::vector<CQWObject*> HolderOf(CQwellDoc& doc) {
  const std::vector<CQWObject*> edited = EditedObjects(doc);
  if (edited.empty()) return {};
  CQWObject* holder = edited.front()->parent;
  for (const CQWObject* obj : edited) {
    // A single object with another parent is enough to leave the holder section without an object.
    if (obj->parent != holder) return {};
  }
  // The world is recognised by having no parent itself.
  if (!holder || !holder->parent) return {};
  return {holder};
}

QString TitleOf(const std::vector<CQWObject*>& objects) {
  if (objects.empty()) return QStringLiteral("Nothing is selected.");
  if (objects.size() > 1) return QStringLiteral("%1 objects").arg(objects.size());
  const CQWObject& obj = *objects.front();
  const QString kind = ToQString(ObjectKindText(obj));
  return obj.name.empty() ? kind : QStringLiteral("%1 (%2)").arg(ToQString(obj.name), kind);
}

}  // namespace

ObjectPropertiesPanel::ObjectPropertiesPanel(MainFrame& frame)
    : QDockWidget(QStringLiteral("Object Properties"), &frame), frame_(frame) {
  // The bar layout is stored by object name.
  setObjectName(QStringLiteral("bar%1").arg(cmd::kObjectProperties));
  // Needs no parent here: setWidget below gives it to the scroll area, along with the label and
  // sections inside it.
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  title_ = new QLabel(body);
  title_->setObjectName(QStringLiteral("title"));
  title_->setWordWrap(true);
  // The sections get a function and not a pointer, so they can ask for the document active at that
  // moment.
  const auto doc = [this] { return Doc(); };
  selection_ = new PropertySection(
      doc, [](CQwellDoc& d) { return EditedObjects(d); }, body);
  holder_ = new PropertySection(doc, HolderOf, body);
  layout->addWidget(title_);
  layout->addWidget(selection_);
  layout->addWidget(holder_);
  layout->addStretch(1);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  scroll->setMinimumWidth(320);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(scroll);
  frame.addDockWidget(Qt::RightDockWidgetArea, this);
  hide();
  frame.AddBar(cmd::kObjectProperties, this);

  for (PropertySection* section : {selection_, holder_}) {
    connect(section, &PropertySection::changed, this, [this] {
      SyncSoon();
      frame_.RefreshCommands();
    });
  }
  // SyncSoon ignores requests while the panel is hidden, so it has to catch up when it comes into
  // view.
  connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) SyncSoon();
  });
  connect(&frame, &MainFrame::objectPropertiesRequested, this, &ObjectPropertiesPanel::ShowPanel);
  // The selection changes with clicks, commands and the tree; the values with every tick.
  connect(&frame.Commands(), &CommandRegistry::refreshed, this, &ObjectPropertiesPanel::SyncSoon);
  connect(&frame, &MainFrame::refreshed, this, &ObjectPropertiesPanel::SyncSoon);
  connect(&frame, &MainFrame::activeDocumentChanged, this, &ObjectPropertiesPanel::SyncSoon);
}

void ObjectPropertiesPanel::ShowPanel() {
  show();
  raise();
  // A double-click selects when its button comes up, after it asked for the panel.
  SyncSoon();
  frame_.RefreshCommands();
}

// Null when no document is active or the active one is of another kind; dynamic_cast passes a null
// pointer through as null.
CQwellDoc* ObjectPropertiesPanel::Doc() const {
  auto* document = dynamic_cast<SimulationDocument*>(frame_.ActiveDocument());
  return document ? &document->Doc() : nullptr;
}

void ObjectPropertiesPanel::SyncSoon() {
  // A request already waiting covers later ones: three signals in a row lead to one Sync.
  if (syncPending_ || isHidden()) return;
  syncPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before Sync, so a request made while it runs queues another run and is not lost.
    syncPending_ = false;
    Sync();
  });
}

void ObjectPropertiesPanel::Sync() {
  CQwellDoc* doc = Doc();
  title_->setText(doc ? TitleOf(EditedObjects(*doc)) : QStringLiteral("No simulation is open."));
  selection_->Sync();
  holder_->Sync();
  const std::vector<CQWObject*> holder = doc ? HolderOf(*doc) : std::vector<CQWObject*>();
  holder_->setTitle(holder.empty() ? QString() : QStringLiteral("In %1").arg(TitleOf(holder)));
}

}  // namespace qw
