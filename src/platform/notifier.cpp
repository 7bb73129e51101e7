/*
 * Records the box before answering it, so the notice is kept whether the answer comes from the
 * script or from the buttons.
 */
#include "platform/notifier.h"

namespace qw {

MessageAnswer ScriptedNotifier::MessageBox(const std::string& text, MessageButtons buttons, MessageIcon) {
  notices.push_back({Notice::Message, text});
  if (!answers.empty()) {
    // Returned as it stands, without checking that the buttons offer it.
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                    : MessageAnswer::Ok;
}

}  // namespace qw
