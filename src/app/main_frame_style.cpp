// How the program draws: projector mode and smooth lines, a setting of the program.
#include <QToolBar>

#include "app/child_window.h"
#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/tool_icons.h"
#include "platform/context.h"
#include "platform/settings_store.h"

namespace qw {

namespace {

constexpr const char* kSection = "Settings";
constexpr const char* kProjectorKey = "ProjectorMode";
constexpr const char* kBackgroundKey = "ProjectorBackground";
constexpr const char* kSmoothKey = "SmoothLines";
// A projector's tool bars: pictures that can be told apart from the back of the room.
constexpr int kProjectorIconSize = 32;

PictureStyle ReadStyle(const SettingsStore& settings) {
  PictureStyle style;
  style.projector = settings.GetInt(kSection, kProjectorKey, 0) != 0;
  style.dark = settings.GetString(kSection, kBackgroundKey, "white") == "black";
  style.antialias = settings.GetInt(kSection, kSmoothKey, 0) != 0;
  return style;
}

void WriteStyle(SettingsStore& settings, const PictureStyle& style) {
  settings.WriteInt(kSection, kProjectorKey, style.projector ? 1 : 0);
  settings.WriteString(kSection, kBackgroundKey, style.dark ? "black" : "white");
  settings.WriteInt(kSection, kSmoothKey, style.antialias ? 1 : 0);
}

}  // namespace

void MainFrame::RegisterStyleCommands() {
  CommandRegistry& c = *commands_;
  const auto change = [this](void (*edit)(PictureStyle&)) {
    PictureStyle style = pictureStyle_;
    edit(style);
    SetPictureStyle(style);
    if (SettingsStore* settings = GlobalContext().settings) WriteStyle(*settings, style);
  };
  c.SetHandler(
      cmd::kProjectorMode, [change] { change([](PictureStyle& s) { s.projector = !s.projector; }); },
      [this](CommandState& state) { state.checked = pictureStyle_.projector; });
  c.SetHandler(
      cmd::kProjectorBlack, [change] { change([](PictureStyle& s) { s.dark = !s.dark; }); },
      [this](CommandState& state) { state.checked = pictureStyle_.dark; });
  // A projector's lines are always smooth.
  c.SetHandler(
      cmd::kSmoothLines, [change] { change([](PictureStyle& s) { s.antialias = !s.antialias; }); },
      [this](CommandState& state) {
        state.checked = pictureStyle_.antialias || pictureStyle_.projector;
        state.enabled = !pictureStyle_.projector;
      });
  if (const SettingsStore* settings = GlobalContext().settings) SetPictureStyle(ReadStyle(*settings));
}

void MainFrame::SetPictureStyle(const PictureStyle& style) {
  pictureStyle_ = style;
  for (ChildWindow* child : children_) {
    if (ShellView* view = child->View()) view->SetPictureStyle(style);
  }
  const int icons = style.projector ? kProjectorIconSize : kToolIconSize;
  for (QToolBar* bar : findChildren<QToolBar*>()) {
    // A page's view frame keeps its own bar.
    if (bar->parent() == this) bar->setIconSize(QSize(icons, icons));
  }
  emit pictureStyleChanged(style);
  RefreshCommands();
}

}  // namespace qw
