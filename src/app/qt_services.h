#pragma once

#include "app/qt_clock.h"
#include "app/qt_notifier.h"
#include "app/qt_settings_store.h"
#include "app/qt_sound_sink.h"

namespace qw {

// The program's services: while an instance lives, the global context uses the Qt clock,
// settings file, sounds and notices; its destruction puts back what was there before.
// Create it after the QApplication and let it die before.
class QtServices {
 public:
  explicit QtServices(const QtSoundSink::Table& sounds = {});
  ~QtServices();
  QtServices(const QtServices&) = delete;
  QtServices& operator=(const QtServices&) = delete;

  QtClock clock;
  QtSettingsStore settings;
  QtSoundSink sound;
  QtNotifier notifier;

 private:
  Clock* previousClock_;
  SettingsStore* previousSettings_;
  SoundSink* previousSound_;
  Notifier* previousNotifier_;
};

}  // namespace qw
