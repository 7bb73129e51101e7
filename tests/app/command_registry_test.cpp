#include <gtest/gtest.h>

#include <QAction>

#include "app/command_registry.h"
#include "shell_fakes.h"

namespace qw {
namespace {

using test::FakeDocument;

class CommandRegistryTest : public ::testing::Test {
 protected:
  CommandRegistryTest() {
    registry.SetRouter([this] { return std::vector<CommandTarget*>{view, document}; });
  }
  CommandRegistry registry;
  CommandTarget* view = nullptr;
  CommandTarget* document = nullptr;
};

TEST_F(CommandRegistryTest, ActionsFollowTheirUpdateCallbacks) {
  bool enabled = false;
  bool checked = false;
  int runs = 0;
  QAction* action = registry.Add(1, "&Toggle\tCtrl+T", "", true);
  registry.SetHandler(
      1, [&] { ++runs; },
      [&](CommandState& state) {
        state.enabled = enabled;
        state.checked = checked;
      });

  registry.Refresh();
  EXPECT_FALSE(action->isEnabled());
  // A disabled command does not run, whoever triggers it.
  action->trigger();
  EXPECT_FALSE(registry.Execute(1));
  EXPECT_EQ(runs, 0);
  // The toggle's own flip is undone: the check mark shows the state, not the click.
  EXPECT_FALSE(action->isChecked());

  enabled = true;
  checked = true;
  registry.Refresh();
  EXPECT_TRUE(action->isEnabled());
  EXPECT_TRUE(action->isChecked());

  // Running re-evaluates every command afterwards: the handler's change shows at once.
  registry.SetHandler(
      1, [&] { checked = !checked; },
      [&](CommandState& state) {
        state.enabled = enabled;
        state.checked = checked;
      });
  action->trigger();
  EXPECT_FALSE(action->isChecked());
  action->trigger();
  EXPECT_TRUE(action->isChecked());
}

TEST_F(CommandRegistryTest, AStaleEnabledButtonDoesNotRunACommandWhosePreconditionFailed) {
  bool enabled = true;
  int runs = 0;
  QAction* action = registry.Add(2, "Fix", "");
  registry.SetHandler(
      2, [&] { ++runs; }, [&](CommandState& state) { state.enabled = enabled; });
  registry.Refresh();
  ASSERT_TRUE(action->isEnabled());
  enabled = false;  // e.g. the selection emptied between refreshes
  action->trigger();
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(action->isEnabled());
}

TEST_F(CommandRegistryTest, CommandsGoToTheViewThenTheDocumentThenTheFrame) {
  FakeDocument viewTarget;  // any target will do as the view
  FakeDocument documentTarget;
  view = &viewTarget;
  document = &documentTarget;
  int frameRuns = 0;
  for (const int id : {10, 11, 12, 13}) registry.Add(id, "c", "");
  for (const int id : {10, 11, 12}) registry.SetHandler(id, [&] { ++frameRuns; });

  viewTarget.claimed[10] = {true, false, {}};
  documentTarget.claimed[10] = {true, true, {}};
  documentTarget.claimed[11] = {true, true, {}};
  // A target that claims a command and disables it wins over an enabled frame handler.
  documentTarget.claimed[12] = {false, false, {}};

  EXPECT_FALSE(registry.State(10).checked);  // the view's answer
  EXPECT_TRUE(registry.State(11).checked);   // the document's
  EXPECT_FALSE(registry.State(12).enabled);
  // Nobody claims 13 and it has no handler: disabled.
  EXPECT_FALSE(registry.State(13).enabled);

  EXPECT_TRUE(registry.Execute(10));
  EXPECT_TRUE(registry.Execute(11));
  EXPECT_FALSE(registry.Execute(12));
  EXPECT_EQ(viewTarget.ran, std::vector<int>{10});
  EXPECT_EQ(documentTarget.ran, std::vector<int>{11});
  EXPECT_EQ(frameRuns, 0);

  // Without an active child the frame's handler is next.
  view = nullptr;
  document = nullptr;
  EXPECT_TRUE(registry.Execute(10));
  EXPECT_EQ(frameRuns, 1);
}

TEST_F(CommandRegistryTest, RefreshingSomeActionsLeavesTheOthersAlone) {
  bool enabled = true;
  QAction* a = registry.Add(20, "a", "");
  QAction* b = registry.Add(21, "b", "");
  for (const int id : {20, 21})
    registry.SetHandler(
        id, [] {}, [&](CommandState& s) { s.enabled = enabled; });
  registry.Refresh();
  enabled = false;
  registry.RefreshActions({a});
  EXPECT_FALSE(a->isEnabled());
  EXPECT_TRUE(b->isEnabled());
}

TEST(TipOfMenuText, DropsMarksShortcutsAndDots) {
  const struct {
    const char* text;
    const char* tip;
  } cases[] = {
      {"&New\tCtrl+N", "New"},
      {"&Open...\tCtrl+O", "Open"},
      {"Cu&t\tCtrl+X", "Cut"},
      {"Salt && pepper", "Salt & pepper"},
      {"Graph: Param. vs Time", "Graph: Param. vs Time"},
  };
  for (const auto& c : cases) EXPECT_EQ(TipOfMenuText(c.text), QString::fromUtf8(c.tip)) << c.text;
}

}  // namespace
}  // namespace qw
