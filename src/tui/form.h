// Forms: the widgets drawn on one window, with the focus; registration,
// refresh, focus walks, the generic traversal, colours and the end of curses.
// Ownership is stated in tui/tui.h.
#pragma once

#include <memory>

#include "tui/draw.h"
#include "tui/widget.h"

enum tui_form_status_t : int {
    TUI_FORM_ACTIVE = 0,
    TUI_FORM_OK = 1,      // the traversal ends and saves the widgets' results
    TUI_FORM_CANCEL = 2,  // the traversal ends without saving
};

struct tui_form_t {
    tui_form_t() = default;
    ~tui_form_t();
    tui_form_t(const tui_form_t &) = delete;
    tui_form_t &operator=(const tui_form_t &) = delete;

    WINDOW *window = nullptr;  // borrowed, unless owned_window holds it
    // Registered widgets in drawing order; the array is the form's, the
    // widgets are not. While there are widgets, widget_count < widget_capacity.
    tui_widget_t **widgets = nullptr;
    int widget_count = 0;
    int widget_capacity = 0;
    tui_form_status_t exit_status = TUI_FORM_ACTIVE;
    int focus_index = 0;
    // The window itself when the form owns it: deleted with the form, last.
    window_ptr owned_window;
};

// The first form made while no form exists sets the locale and the terminal
// modes (noecho, cbreak). Curses must have been started.
tui_form_t *tui_form_create(WINDOW *window);
// A form that owns its window (never stdscr) from this call on; when the
// form can't be made the window is deleted at once.
tui_form_t *tui_form_create_owned(WINDOW *window);
// Detaches every widget that still names the form, then frees the form (and
// after it an owned window).
void tui_form_destroy(tui_form_t *form);
// The one teardown of a form: its widgets (erased and destroyed, so their
// subwindows go first), then the form, then its window when it owns one.
void tui_form_destroy_all(tui_form_t *form);

// Swaps everything that two forms hold (widgets, focus, window and its
// ownership); each widget then names the form that holds it. A form laid out
// anew on a form of its own so takes the place of the one its callers know.
void tui_form_swap_contents(tui_form_t *a, tui_form_t *b);

// The owner of a form and everything on it: tui_form_destroy_all.
struct tui_form_deleter {
    void operator()(tui_form_t *form) const { tui_form_destroy_all(form); }
};
using form_ptr = std::unique_ptr<tui_form_t, tui_form_deleter>;

// 0 when the widget was stored; -1 when its kind does not match or the array
// could not grow (the creation function then fails).
int tui_form_register(tui_form_t *form, int kind, tui_widget_t *widget);
void tui_form_put(tui_form_t *form, int index, tui_widget_t *widget);
void tui_form_unregister(int kind, tui_widget_t *widget);
void tui_form_swap(tui_form_t *form, int i, int j);
void tui_form_raise(int kind, tui_widget_t *widget);
void tui_form_lower(int kind, tui_widget_t *widget);
void tui_form_destroy_widgets(tui_form_t *form);

void tui_window_refresh(WINDOW *window);
void tui_form_refresh(tui_form_t *form);
void tui_form_draw(tui_form_t *form);
void tui_form_erase(tui_form_t *form);
// The whole terminal painted anew from what curses holds, every cell: what
// was written to it behind curses' back (a kernel message on a console) goes.
void tui_repaint_terminal();
// Ctrl-L of every kind: the form erased and drawn again, then the terminal
// painted anew.
void tui_form_repaint(tui_form_t *form);

// Focus. The walks change focus_index (and reset the widget they land on
// through its focus_enter slot) but call no focus slot.
int tui_form_focus_index_get(const tui_form_t *form);
void tui_form_focus_index_set(tui_form_t *form, int index);
tui_widget_t *tui_form_get_focus(const tui_form_t *form);
void tui_widget_lose_focus(tui_widget_t *widget);
void tui_widget_take_focus(tui_widget_t *widget);
tui_widget_t *tui_change_focus(tui_widget_t *new_widget, tui_widget_t *old_widget);
tui_widget_t *tui_form_focus_next(tui_form_t *form);
tui_widget_t *tui_form_focus_prev(tui_form_t *form);
tui_widget_t *tui_form_set_focus(tui_form_t *form, tui_widget_t *widget);
tui_widget_t *tui_form_focus_first(tui_form_t *form);
tui_widget_t *tui_form_focus_last(tui_form_t *form);

// Traversal: a generic run of a whole form. It and the menu run inside it
// read keys as every run does (tui_run_read_key): a failed read or a resize
// ends them undecided, the traversal returning 0 with exit_status still
// TUI_FORM_ACTIVE.
using tui_menu_test_fn_t = int (*)(int key, int function_key);
int tui_form_traverse(tui_form_t *form);
void tui_form_traverse_key(tui_form_t *form, tui_widget_t *widget, int key, int function_key,
                           tui_menu_test_fn_t menu_test);
int tui_is_menu_key(int key, int function_key);
tui_widget_t *tui_form_run_menu(tui_form_t *form, tui_widget_t *menu, tui_widget_t *current);
void tui_form_save_results(tui_form_t *form);
void tui_form_load_results(tui_form_t *form);
void tui_form_reset(tui_form_t *form);
void tui_form_exit_ok(tui_form_t *form);
void tui_form_exit_cancel(tui_form_t *form);
void tui_widget_exit_ok(tui_widget_t *widget);
void tui_widget_exit_cancel(tui_widget_t *widget);
void tui_widget_reset_form(tui_widget_t *widget);

// Colour pair n = 8 x f + b + 1 over white, red, green, yellow, blue,
// magenta, cyan, black; yellow redefined to (900, 900, 0).
void tui_init_colors();
void tui_end();
