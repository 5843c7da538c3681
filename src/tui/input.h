// Keys: the one key reader, the control-key map, per-widget key bindings,
// mouse routing with the modal widget, and terminal resizes.
#pragma once

#include <cerrno>
#include <cstdint>

#include "tui/stops.h"
#include "tui/widget.h"

// A typed character that is not one byte (code 256 and above) comes back
// from the reader ORed with this bit, so that no character is ever taken for
// a curses key code, TUI_KEY_CLICK or a bound key.
constexpr int TUI_KEY_WIDE_CHAR = 0x40000000;
inline int tui_key_is_wide_char(int key) { return key >= 0 && (key & TUI_KEY_WIDE_CHAR) != 0; }
inline int tui_key_wide_char(int key) { return key & ~TUI_KEY_WIDE_CHAR; }

// The last code that the reader gives as a character.
constexpr wint_t TUI_LAST_CHARACTER = 0x10ffff;

// The mouse events that the program asks curses for, and the only ones that
// the reader routes.
constexpr mmask_t TUI_MOUSE_CLICKS = BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED;

// Bindings hold keys 0 to 510.
constexpr int TUI_BINDING_MAX_KEY = 510;

// The widget when it is of the kind, else none.
tui_widget_t *tui_widget_if_kind(int kind, tui_widget_t *widget);
void tui_bind_key(int kind, tui_widget_t *widget, int key, tui_binding_fn_t callback, void *data);
void tui_unbind_key(int kind, tui_widget_t *widget, int key);
void tui_clear_bindings(int kind, tui_widget_t *widget);
int tui_run_binding(int kind, tui_widget_t *widget, int key);
int tui_is_bound(int kind, tui_widget_t *widget, int key);
// The entry bound to a key in the widget's own table, or none; 0 <= key <
// binding_table_size is checked, so a read error never indexes it.
const tui_binding_t *tui_binding_entry(const tui_widget_t *widget, int key);
// The substitution marker: a key bound to it reads as the binding's data.
int tui_key_substitute_cb(int kind, tui_widget_t *widget, void *data, int key);
inline void tui_bind_substitute(int kind, tui_widget_t *widget, int key, int substitute) {
    tui_bind_key(kind, widget, key, tui_key_substitute_cb,
                 reinterpret_cast<void *>(static_cast<intptr_t>(substitute)));
}

// Reads one key for the widget from its key window: a pending resize first
// (KEY_RESIZE), then substitutions, the control map, mouse routing. -1 on a
// failed read, and when the window's delay (nodelay, wtimeout) passes with
// nothing to read.
int tui_read_key(tui_widget_t *widget);
// The same; function_key is 1 for a key code of 257 to 511.
int tui_read_key_with_flag(tui_widget_t *widget, int *function_key);
// Whether the key just read is a failed read that no signal interrupted:
// the terminal's input has ended or broken, and every read will fail the
// same way at once (or a read's delay passed). A run ends on it instead of
// reading for ever (tui_run_read_key). Look before anything else can
// change errno.
inline bool tui_read_failed(int key) { return key == -1 && errno != EINTR; }
// The control map and the Delete rule alone, for a character (is_key_code
// 0) or a curses key code (1).
int tui_map_key(int key, int is_key_code);
// Routes a click (screen coordinates) to the modal widget or to the widget
// under it in the reading widget's form.
int tui_route_mouse(tui_widget_t *widget, int y, int x, mmask_t state);

// What the key reader does once a termination signal has raised the core's
// termination flag (ctx_set_terminate_signals): before a read that may wait
// it calls hook, which ends the program. Reads that do not wait (nodelay)
// never call it: the loops that poll so watch the flag themselves and end
// their work first. None (the default): the flag changes nothing here.
void tui_set_terminate_hook(void (*hook)());

// The terminal whose size a resize reads: standard output unless curses was
// started on another terminal.
void tui_set_terminal_fd(int fd);
int tui_terminal_fd();
// The descriptor curses reads keys from, which the key reader waits on:
// standard input unless curses was started on another terminal (newterm's
// input stream).
void tui_set_input_fd(int fd);
int tui_input_fd();

// The message box or pager that runs modally now, or none.
extern tui_widget_t *g_current_modal;

// Makes a widget the modal one while the scope lasts and then puts back the
// one before it, so that a message box run over a running pager hands the
// clicks back to the pager. A widget destroyed meanwhile is not put back.
class tui_modal_scope {
public:
    explicit tui_modal_scope(tui_widget_t *widget) : previous_(g_current_modal) {
        g_current_modal = widget;
    }
    ~tui_modal_scope() { g_current_modal = tui_widget_exists(previous_) ? previous_ : nullptr; }
    tui_modal_scope(const tui_modal_scope &) = delete;
    tui_modal_scope &operator=(const tui_modal_scope &) = delete;

private:
    tui_widget_t *previous_;
};

// How many times the key reader has handled a resize (KEY_RESIZE, or
// tui_take_resize).
unsigned long tui_resize_count();

// Whether the terminal was resized since the watch began or was last
// renewed: the one way a loop learns of a resize, its own read's or one
// that a run inside it took (every run ends on a resize, tui_run_read_key),
// so that none is lost to the loop outside.
class tui_resize_watch {
public:
    tui_resize_watch() : seen_(tui_resize_count()) {}
    bool resized() const { return tui_resize_count() != seen_; }
    // Whether there was one; from now on the watch starts again.
    bool renew() {
        const bool was = resized();
        seen_ = tui_resize_count();
        return was;
    }

private:
    unsigned long seen_;
};

// A resize that came while no read waited (the work between the polls of a
// download): curses takes the terminal's new size now, as the next read
// would have. True when there was one.
bool tui_take_resize();
