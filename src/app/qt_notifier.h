#pragma once

#include <QColor>
#include <QString>

#include "platform/notifier.h"

class QLabel;
class QWidget;

namespace qw {

// Notices for a user at the screen: message boxes, the desktop's beep and the timed popup.
class QtNotifier final : public Notifier {
 public:
  // Object name of the popup window, for finding it among the top-level widgets.
  static constexpr const char* kPopupName = "qwTimedPopup";
  static constexpr QColor kPopupBackground{255, 255, 230};

  MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon) override;
  void Beep() override;
  // There is no portable way to sound a pitch: every tone is the beep.
  void Tone(int frequencyHz, int durationMs) override;
  void TimedPopup(const std::string& text, int durationMs) override;

  // The popup window itself: shown at once, deleted when its time is up.
  static QLabel* ShowPopup(const QString& text, int durationMs);
};

}  // namespace qw
