#pragma once

#include <stdint.h>

// The engine's C interface, which the page's script calls: worlds by id, the pictures of their
// views and of the data bars the link places, and the link's records in. Texts come back valid
// until the next call. Nothing below this layer knows the engine exists.
#ifdef __cplusplus
extern "C" {
#endif

// A world from a file or a built-in world by dialog index, with the title the page's controls
// give it (for a built-in world, empty: its name); 0 on failure, with the message in qw_error().
int qw_open_file(const char* path, const char* title);
int qw_new_world(int index, const char* title);
const char* qw_error(void);
void qw_close_world(int world);
// The built-in worlds' names by dialog index, as a JSON list.
const char* qw_world_names(void);

// Steps as the headless runner takes them, and the FNV-1a hash of every body's position and
// velocity bits in world order, as 16 hexadecimal digits. The steps stop, as the runner's do,
// after one that makes the world unstable; they return how many ran.
int qw_steps(int world, int steps);
const char* qw_hash(int world);
// What the world said when a step or a tick found it unstable (its clock then stopped), as
// the desktop says it; empty while it is sound, and again once it is rewound.
const char* qw_unstable(int world);

// The document's clock: the interval its settings plan, and one tick of it.
unsigned qw_tick_interval(int world);
void qw_tick(int world);
int qw_playing(int world);
void qw_set_playing(int world, int playing);
void qw_rewind(int world);
// What the page shows about a world, as JSON: name, simulated time and its text, the pace
// measured and the one the document asks for, the views' names.
const char* qw_world_state(int world);

// Views and pictures. A view index is 0 front, 1 side, 2 top, 3 + k camera k.
int qw_open_view(int world, int view_index);
void qw_close_surface(int surface);
int qw_resize_surface(int surface, int width, int height);
// Brings the picture up to date: 1 when it changed since it was last taken.
int qw_paint(int surface);
const uint8_t* qw_pixels(int surface);
int qw_width(int surface);
int qw_height(int surface);
// type 0 down, 1 move, 2 up; button 0 left, 2 right; buttons 1 left, 2 right, 4 middle;
// modifiers 1 Shift, 2 Ctrl.
void qw_mouse(int surface, int type, int x, int y, int button, int buttons, int modifiers);

// The link of the page's controls: a 168-byte record (1 applied, 0 refused with the reason in
// qw_error()), a discovery, a window's size and its going; then the messages for the page, as
// a JSON list of ["notice", window, wParam, lParam], ["text", window, text],
// ["show", window, surface, world] and ["toolbar", window, bits].
int qw_record(const uint8_t* bytes, int length);
void qw_discover(uint32_t window);
void qw_window_size(uint32_t window, int width, int height);
void qw_window_gone(uint32_t window);
const char* qw_messages(void);

#ifdef __cplusplus
}
#endif
