/*
 * Keeps one QAction per command id and decides who answers for it. Resolve asks the router's
 * targets in order and the first to claim the id wins; otherwise the registered handler and update
 * callback decide. Triggering an action leads to Execute, which resolves the state afresh, runs
 * the command and then refreshes every action, since one command can change the state of others.
 */
#include "app/command_registry.h"

#include <QAction>

namespace qw {

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

CommandRegistry::~CommandRegistry() = default;

QAction* CommandRegistry::Add(int id, const QString& text, const QString& tip, bool toggle) {
  // The first call for an id creates its entry; later calls keep the action and its connection, so
  // a trigger still executes the command once.
  Entry& entry = entries_[id];
  if (!entry.action) {
    entry.action = new QAction(this);
    entry.action->setData(id);
    entry.action->setEnabled(false);
    connect(entry.action, &QAction::triggered, this, [this, id] { Execute(id); });
  }
  QAction* action = entry.action;
  action->setText(text);
  const QString shownTip = tip.isEmpty() ? TipOfMenuText(text) : tip;
  action->setToolTip(shownTip);
  action->setStatusTip(shownTip);
  action->setWhatsThis(shownTip);
  action->setCheckable(toggle);
  return action;
}

void CommandRegistry::SetHandler(int id, Handler handler, Update update) {
  // Throws for an id that was never added, so Add must come first.
  Entry& entry = entries_.at(id);
  entry.handler = std::move(handler);
  entry.update = std::move(update);
}

QAction* CommandRegistry::Action(int id) const {
  const auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : it->second.action;
}

std::vector<int> CommandRegistry::Ids() const {
  std::vector<int> ids;
  ids.reserve(entries_.size());
  for (const auto& [id, entry] : entries_) ids.push_back(id);
  return ids;
}

// A target that claims the command settles it even when it reports it disabled; the registered
// handler is then not consulted.
CommandState CommandRegistry::Resolve(int id, const Entry& entry, CommandTarget** owner) const {
  *owner = nullptr;
  if (router_) {
    for (CommandTarget* target : router_()) {
      CommandState state;
      if (target && target->UpdateCommand(id, state)) {
        *owner = target;
        return state;
      }
    }
  }
  CommandState state;
  // The update callback starts from enabled and may switch it off. The check after it keeps a
  // callback from enabling a command that has no handler to run.
  if (entry.handler) state.enabled = true;
  if (entry.update) entry.update(state);
  if (!entry.handler) state.enabled = false;
  return state;
}

CommandState CommandRegistry::State(int id) const {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return {};
  CommandTarget* owner = nullptr;
  return Resolve(id, it->second, &owner);
}

bool CommandRegistry::Execute(int id) {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  CommandTarget* owner = nullptr;
  const CommandState state = Resolve(id, it->second, &owner);
  if (!state.enabled) {
    // A checkable action has already flipped its check mark; put it back.
    Apply(it->second, state);
    return false;
  }
  if (owner) {
    owner->RunCommand(id);
  } else {
    // A copy: the handler may replace its own entry.
    const Handler handler = it->second.handler;
    handler();
  }
  // Refreshing before the signal lets listeners of executed find the actions already up to date.
  Refresh();
  emit executed(id);
  return true;
}

void CommandRegistry::Apply(const Entry& entry, const CommandState& state) {
  QAction* action = entry.action;
  action->setEnabled(state.enabled);
  // Qt ignores setChecked on an action that is not checkable, so a reported check mark makes it
  // checkable first, and it stays so.
  if (state.checked && !action->isCheckable()) action->setCheckable(true);
  // setChecked emits toggled but not triggered, so a refresh does not execute the command again.
  if (action->isCheckable()) action->setChecked(state.checked);
}

void CommandRegistry::Refresh() {
  for (const auto& [id, entry] : entries_) {
    CommandTarget* owner = nullptr;
    Apply(entry, Resolve(id, entry, &owner));
  }
  emit refreshed();
}

void CommandRegistry::RefreshActions(const QList<QAction*>& actions) {
  for (QAction* action : actions) {
    // Separators and actions made elsewhere are passed over; their data need not be a command id.
    if (!action || action->parent() != this) continue;
    const auto it = entries_.find(action->data().toInt());
    if (it == entries_.end()) continue;
    CommandTarget* owner = nullptr;
    Apply(it->second, Resolve(it->first, it->second, &owner));
  }
}

// Drops the shortcut after the tab, the '&' marks and the closing dots: "&Open...\tCtrl+O" gives
// "Open", while "A && B" keeps one ampersand.
QString TipOfMenuText(const QString& text) {
  QString tip = text.section(QLatin1Char('\t'), 0, 0);
  QString plain;
  plain.reserve(tip.size());
  for (qsizetype i = 0; i < tip.size(); ++i) {
    if (tip[i] == QLatin1Char('&')) {
      // "&&" is a literal ampersand.
      if (i + 1 < tip.size() && tip[i + 1] == QLatin1Char('&')) {
        plain += QLatin1Char('&');
        ++i;
      }
      continue;
    }
    plain += tip[i];
  }
  while (plain.endsWith(QLatin1Char('.'))) plain.chop(1);
  return plain.trimmed();
}

}  // namespace qw
