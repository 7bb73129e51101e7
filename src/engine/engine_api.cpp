/*
 * Gives the page plain C functions over integer ids for worlds and surfaces. Calls go through one
 * PageEngine made on first use, and an id that finds nothing generally yields 0, null or an empty
 * text. Texts returned through Say share a single string with the error that qw_error reads, so a
 * caller has to copy one before asking for the next.
 */
#include "engine/engine_api.h"

#include <cstdio>
#include <memory>
#include <string>

#include "compound/compound_object.h"
#include "compound/world_state_hash.h"
#include "doc/camera.h"
#include "doc/document_classes.h"
#include "doc/document_tick.h"
#include "doc/qwell_doc.h"
#include "doc/units.h"
#include "doc/world_table.h"
#include "engine/canvas_text.h"
#include "engine/json_text.h"
#include "engine/page_engine.h"
#include "platform/class_registry.h"
#include "snooker/snooker_world.h"

namespace {

using namespace qw;

// The lambda runs once, at the first call, and registers the classes before the engine is built.
// The engine is never deleted, so its destructor does not run at exit.
PageEngine& Engine() {
  static PageEngine* engine = [] {
    RegisterDocumentClasses(ClassRegistry::Global());
    RegisterSnookerGame(ClassRegistry::Global());
    return new PageEngine(CanvasText());
  }();
  return *engine;
}

std::string& Text() {
  static std::string text;
  return text;
}

const char* Say(std::string text) {
  Text() = std::move(text);
  return Text().c_str();
}

// Seventeen significant digits are enough for a double to read back unchanged.
std::string Number(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  // NaN fails the first test, and an infinity fails the second because infinity minus infinity is
  // NaN. Both become null, since JSON has no number for them.
  return v == v && v - v == 0.0 ? buffer : "null";
}

}  // namespace

extern "C" {

int qw_open_file(const char* path, const char* title) {
  std::string error;
  const int id = Engine().OpenFile(path, title, &error);
  // Success leaves the previous text in place, so qw_error tells something about this call only
  // when it returned 0.
  if (!id) Say(error);
  return id;
}

int qw_new_world(int index, const char* title) {
  std::string error;
  const int id = Engine().NewWorld(index, title, &error);
  if (!id) Say(error);
  return id;
}

const char* qw_error(void) { return Text().c_str(); }

void qw_close_world(int world) { Engine().CloseWorld(world); }

const char* qw_world_names(void) {
  std::string names;
  for (int i = 0; i < kWorldCount; ++i) names += (i ? "," : "") + JsonText(WorldAt(i)->name);
  return Say("[" + names + "]");
}

int qw_steps(int world, int steps) {
  PageWorld* w = Engine().World(world);
  if (!w) return 0;
  int done = 0;
  CQwellDoc& doc = w->Doc();
  // Steps asked for run whether or not the world plays, until it pauses itself or becomes
  // unstable.
  const bool playing = doc.IsPlaying();
  // The loop below runs only while the document plays, so a paused one has to be started first.
  doc.Play();
  // Each step a tick of one step, its traces sampling, as in the runner's default; a world that
  // rewinds itself runs on.
  for (; done < steps && doc.IsPlaying(); ++done) {
    if (!RunTick(doc, {.steps = 1, .refreshBars = true})) break;
    w->RunPostedRewind();
  }
  // Restores the pause a world had before the call. One that was playing and paused itself during
  // the steps stays paused.
  if (!playing) doc.Pause();
  doc.UpdateAllViews(Hint::Everything);
  return done;
}

const char* qw_hash(int world) {
  PageWorld* w = Engine().World(world);
  if (!w) return "";
  char buffer[20];
  // Padding with zeros keeps the length at 16 digits: a value of 255 ends in "ff" after fourteen
  // zeros. The buffer has room for these and the terminating zero.
  std::snprintf(buffer, sizeof buffer, "%016llx",
                static_cast<unsigned long long>(WorldStateHash(w->Doc().world.get()).Value()));
  return Say(buffer);
}

unsigned qw_tick_interval(int world) {
  PageWorld* w = Engine().World(world);
  return w ? w->TickIntervalMs() : 0;
}

void qw_tick(int world) {
  if (PageWorld* w = Engine().World(world)) {
    // The posted rewind runs after Tick has returned, in the same order as in qw_steps.
    w->Tick();
    w->RunPostedRewind();
  }
}

int qw_playing(int world) {
  PageWorld* w = Engine().World(world);
  return w && w->Doc().IsPlaying();
}

void qw_set_playing(int world, int playing) {
  if (PageWorld* w = Engine().World(world)) {
    if (playing) {
      w->Doc().Play();
    } else {
      w->Doc().Pause();
    }
  }
}

void qw_rewind(int world) {
  if (PageWorld* w = Engine().World(world)) Engine().Rewind(*w);
}

const char* qw_unstable(int world) {
  PageWorld* w = Engine().World(world);
  // An empty answer also goes through Say, so asking this wipes an error message not yet read.
  return Say(w && w->Doc().unstableSince ? w->Doc().UnstableMessage() : "");
}

const char* qw_world_state(int world) {
  PageWorld* w = Engine().World(world);
  if (!w) return "null";
  CQwellDoc& doc = w->Doc();
  // The three fixed names come first so that a position in this list is the index qw_open_view
  // takes: the second camera is at 4. The bracket opened here is closed at the end of the returned
  // text.
  std::string views = "[\"Front\",\"Side\",\"Top\"";
  for (const auto& camera : doc.cameras) views += "," + JsonText(camera->name);
  return Say("{\"title\":" + JsonText(w->Title()) + ",\"name\":" + JsonText(doc.simulationName) +
             ",\"simTime\":" + Number(doc.simTime) +
             ",\"timeText\":" + JsonText(TimeText(doc.simTime, doc.timeUnitIndex, doc.timeLabel, true)) +
             ",\"pace\":" + Number(doc.paceMeter.Average()) + ",\"timeScaling\":" + Number(doc.timeScaling) +
             ",\"playing\":" + (doc.IsPlaying() ? "true" : "false") + ",\"views\":" + views + "]}");
}

int qw_open_view(int world, int view_index) { return Engine().OpenView(world, view_index); }

void qw_close_surface(int surface) { Engine().CloseSurface(surface); }

int qw_resize_surface(int surface, int width, int height) {
  PageSurface* s = Engine().Surface(surface);
  return s && s->Resize({width, height});
}

int qw_paint(int surface) {
  PageSurface* s = Engine().Surface(surface);
  return s && s->Paint();
}

const uint8_t* qw_pixels(int surface) {
  PageSurface* s = Engine().Surface(surface);
  return s ? s->Image().Bytes() : nullptr;
}

int qw_width(int surface) {
  PageSurface* s = Engine().Surface(surface);
  return s ? s->Image().GetSize().cx : 0;
}

int qw_height(int surface) {
  PageSurface* s = Engine().Surface(surface);
  return s ? s->Image().GetSize().cy : 0;
}

void qw_mouse(int surface, int type, int x, int y, int button, int buttons, int modifiers) {
  Engine().Mouse(surface, type, x, y, button, buttons, modifiers);
}

int qw_record(const uint8_t* bytes, int length) {
  // A negative length is taken as 0; cast directly, -1 would become the largest size there is.
  const LinkOutcome outcome = Engine().Record({bytes, std::size_t(length > 0 ? length : 0)});
  // An accepted record clears the text, unlike a successful open, which leaves the old one.
  Say(outcome.refusal ? outcome.refusal : "");
  return outcome.refusal ? 0 : 1;
}

void qw_discover(uint32_t window) { Engine().Discover(window); }

void qw_window_size(uint32_t window, int width, int height) { Engine().WindowSize(window, {width, height}); }

void qw_window_gone(uint32_t window) { Engine().WindowGone(window); }

// The list replaces the text qw_error reads, so the reason for a refused record has to be fetched
// before the messages.
const char* qw_messages(void) { return Say(Engine().TakeMessages()); }

}  // extern "C"
