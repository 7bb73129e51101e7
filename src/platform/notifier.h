#pragma once

#include <deque>
#include <string>
#include <vector>

namespace qw {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// What the system tells the user: message boxes, beeps and the timed popup.
class Notifier {
 public:
  virtual ~Notifier() = default;
  virtual MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon) = 0;
  // The system's warning sound.
  virtual void Beep() = 0;
  // A tone of the given pitch and length.
  virtual void Tone(int frequencyHz, int durationMs) = 0;
  // A caption-less popup that closes itself after the given time.
  virtual void TimedPopup(const std::string& text, int durationMs) = 0;
};

// Records every notice and answers message boxes from a script (default: the first
// button: Ok or Yes), for tests and headless runs.
class ScriptedNotifier final : public Notifier {
 public:
  struct Notice {
    enum Kind { Message, Beep, Tone, Popup } kind;
    std::string text;
    int a = 0;  // Tone: frequency; Popup: duration
    int b = 0;  // Tone: duration
  };

  MessageAnswer MessageBox(const std::string& text, MessageButtons buttons, MessageIcon icon) override;
  void Beep() override { notices.push_back({Notice::Beep, {}}); }
  void Tone(int frequencyHz, int durationMs) override {
    notices.push_back({Notice::Tone, {}, frequencyHz, durationMs});
  }
  void TimedPopup(const std::string& text, int durationMs) override {
    notices.push_back({Notice::Popup, text, durationMs});
  }

  std::deque<MessageAnswer> answers;
  std::vector<Notice> notices;
};

}  // namespace qw
