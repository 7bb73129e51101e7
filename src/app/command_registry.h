#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/command_target.h"

class QAction;

namespace qw {

// Every command of the program by its number, each with one QAction for menus, tool bars and
// shortcuts. A command is first offered to the router's targets (the active view, then its
// document); when none claims it, the command's own handler and update callback decide.
// A command with no handler that no target claims is disabled.
//
// States are evaluated after every command, on Refresh and, for menus, when they open; the
// QActions always show the last evaluated state. Execute evaluates once more before running,
// so a stale enabled button never runs a command whose precondition has failed since.
class CommandRegistry final : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void()>;
  using Update = std::function<void(CommandState&)>;
  using Router = std::function<std::vector<CommandTarget*>()>;

  explicit CommandRegistry(QObject* parent = nullptr);
  ~CommandRegistry() override;

  // Adds a command. `text` is the menu text, with '&' for the mnemonic and an optional
  // "\t<keys>" that menus show on the right; `tip` is the tool tip and status prompt.
  // A toggle shows a check mark or a pressed button. Adding an id twice replaces its texts.
  QAction* Add(int id, const QString& text, const QString& tip, bool toggle = false);
  // Sets the frame-level behaviour; either may be empty (no handler: disabled).
  void SetHandler(int id, Handler handler, Update update = {});
  void SetRouter(Router router) { router_ = std::move(router); }

  // Null for an id never added.
  QAction* Action(int id) const;
  bool Contains(int id) const { return entries_.count(id) != 0; }
  std::vector<int> Ids() const;

  // The state as the update callbacks decide it now; the action is not touched.
  CommandState State(int id) const;
  // Runs the command when it is enabled now; then refreshes every action. False when disabled.
  bool Execute(int id);

  // Re-evaluates every command (or those of some actions, e.g. a menu's) into the actions.
  void Refresh();
  void RefreshActions(const QList<QAction*>& actions);

 signals:
  // After every Refresh, so that things that are not actions (status panes) can follow.
  void refreshed();
  void executed(int id);

 private:
  struct Entry {
    QAction* action = nullptr;
    Handler handler;
    Update update;
  };
  // The state of `id` and who decided it: a routed target, or null for the entry itself.
  CommandState Resolve(int id, const Entry& entry, CommandTarget** owner) const;
  void Apply(const Entry& entry, const CommandState& state);

  std::map<int, Entry> entries_;
  Router router_;
};

// Plain tool-tip text of a menu text: no mnemonic marks, no shortcut part, no trailing dots.
QString TipOfMenuText(const QString& text);

}  // namespace qw
