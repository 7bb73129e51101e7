/*
 * Swaps the Qt services into the global context and puts the former pointers back on destruction.
 * Nested instances must end in reverse order of creation, or an older one's services are put back
 * after it has gone.
 */
#include "app/qt_services.h"

#include <utility>

#include "platform/context.h"

namespace qw {

QtServices::QtServices(const QtSoundSink::Table& sounds) : sound(sounds) {
  Context& context = GlobalContext();
  previousClock_ = std::exchange(context.clock, &clock);
  previousSettings_ = std::exchange(context.settings, &settings);
  previousSound_ = std::exchange(context.sound, &sound);
  previousNotifier_ = std::exchange(context.notifier, &notifier);
}

QtServices::~QtServices() {
  Context& context = GlobalContext();
  context.clock = previousClock_;
  context.settings = previousSettings_;
  context.sound = previousSound_;
  context.notifier = previousNotifier_;
}

}  // namespace qw
