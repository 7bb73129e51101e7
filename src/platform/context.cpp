/*
 * Builds the one process-wide context on first use and points it at default services held in a
 * function-local static.
 */
#include "platform/context.h"

#include "platform/clock.h"
#include "platform/notifier.h"
#include "platform/settings_store.h"
#include "platform/sound_sink.h"

namespace qw {

namespace {

struct DefaultServices {
  SteadyClock clock;
  MemorySettingsStore settings;
  SilentSoundSink sound;
  ScriptedNotifier notifier;
};

DefaultServices& Defaults() {
  static DefaultServices services;
  return services;
}

Context MakeFreshContext() {
  Context c;
  DefaultServices& d = Defaults();
  // Assigning into the same object keeps the services' addresses, so pointers taken before a reset
  // then see the fresh services.
  d = DefaultServices{};
  c.clock = &d.clock;
  c.settings = &d.settings;
  c.sound = &d.sound;
  c.notifier = &d.notifier;
  return c;
}

}  // namespace

Context& GlobalContext() {
  static Context context = MakeFreshContext();
  return context;
}

void ResetGlobalContext() { GlobalContext() = MakeFreshContext(); }

}  // namespace qw
