// Widget records: the common header, the per-kind operations table, the
// registry of live widgets, box characters, hooks and exit reasons.
// Ownership of the records is stated in tui/tui.h.
#pragma once

#include <new>
#include <string>
#include <type_traits>

#include "tui/curses.h"

struct tui_form_t;
struct tui_widget_t;

// Kind numbers. Valid: 1 to 25 and 27 to 29; 0, 26 and above 29 are refused
// by every check.
enum tui_kind_t : int {
    TUI_KIND_NONE = 0,
    TUI_KIND_BUTTON_GROUP = 3,
    TUI_KIND_MSGBOX = 5,
    TUI_KIND_FIELD = 7,
    TUI_KIND_SLIDER = 10,
    TUI_KIND_LABEL = 14,
    TUI_KIND_TEXTAREA = 17,
    TUI_KIND_MENU = 18,  // no record in this program; the traversal hands Escape to it
    TUI_KIND_RADIOLIST = 19,
    TUI_KIND_SPINBOX = 20,
    TUI_KIND_CHECKLIST = 22,
    TUI_KIND_SCROLLBOX = 24,
    TUI_KIND_RESERVED = 26,
    TUI_KIND_PAGER = 29,
};
int tui_kind_valid(int kind);

enum tui_result_kind_t : int {
    TUI_RESULT_NONE = 0,
    TUI_RESULT_STRING = 1,
    TUI_RESULT_INT = 2,
    TUI_RESULT_FLOAT = 3,
};

// How a widget's last run ended.
enum tui_exit_reason_t : int {
    TUI_EXIT_UNDECIDED = 0,  // not ended by the user
    TUI_EXIT_ESCAPE = 1,
    TUI_EXIT_NORMAL = 2,  // Enter, Tab, Space, or a hotkey passing KEY_ENTER
    TUI_EXIT_NONE = 3,    // never run
};

// What an on_mouse slot returns when a click chose something, and what the
// key reader then returns; above the curses key range.
constexpr int TUI_KEY_CLICK = 555;

// Which end of itself a widget shows current when the form's focus walk
// lands on it: the next-focus walk enters at the first button or item, the
// previous-focus walk at the last.
enum tui_focus_entry_t : int { TUI_ENTER_FIRST = 0, TUI_ENTER_LAST = 1 };

// Hooks and binding callbacks: (kind, widget, data, key). A pre hook that
// returns 0 swallows the key; a binding that returns non-zero consumed it.
using tui_hook_fn_t = int (*)(int kind, tui_widget_t *widget, void *data, int key);
using tui_binding_fn_t = int (*)(int kind, tui_widget_t *widget, void *data, int key);

struct tui_binding_t {
    tui_binding_fn_t callback;  // none: the key is not bound
    void *data;
};

// The value of a widget's last run, read as its kind's result kind.
union tui_result_t {
    char *string;
    int number;
    float real;
};

// What the user has set on a widget and the widget shows: kept when its form
// is made anew for another size of the terminal, and shown again by the
// widget that takes its place there. Each kind fills what it has.
struct tui_widget_view_t {
    int current = 0;   // the current button or item
    int top = 0;       // the item or line shown on the first row
    int left = 0;      // columns of a list, characters of a field, scrolled off on the left
    int column = 0;    // a field's cursor column
    std::string text;  // a field's text as typed
};

// One constant table per kind, named after it (TUI_BUTTONGROUP_OPS, ...),
// written with designated initializers in this order; a slot left out is
// none (tui_kind_ops fills the shared ones). Callers reach a widget only
// through these slots, never by switching on its kind.
struct tui_widget_ops_t {
    tui_kind_t kind;
    tui_result_kind_t result_kind;
    void (*draw)(tui_widget_t *widget, int boxed) = nullptr;
    // x, y relative to key_window. Returns the key that the reader passes on
    // (TUI_KEY_CLICK, KEY_MOUSE), or 0 when the widget does not take the click.
    int (*on_mouse)(tui_widget_t *widget, int x, int y, mmask_t state) = nullptr;
    void (*erase)(tui_widget_t *widget) = nullptr;
    void (*move)(tui_widget_t *widget, int x, int y, int relative, int refresh) = nullptr;
    // Non-zero when the widget ended with a result (kept in result_value).
    int (*handle_key)(tui_widget_t *widget, int key) = nullptr;
    void (*focus)(tui_widget_t *widget) = nullptr;
    void (*unfocus)(tui_widget_t *widget) = nullptr;
    void (*save_result)(tui_widget_t *widget) = nullptr;
    void (*load_result)(tui_widget_t *widget) = nullptr;
    // Releases what the kind holds (windows, texts, title, bindings) and
    // unregisters the widget from its form; tui_widget_destroy then deletes
    // the record.
    void (*destroy)(tui_widget_t *widget) = nullptr;
    void (*set_corner_ul)(tui_widget_t *widget, chtype c) = nullptr;
    void (*set_corner_ur)(tui_widget_t *widget, chtype c) = nullptr;
    void (*set_corner_ll)(tui_widget_t *widget, chtype c) = nullptr;
    void (*set_corner_lr)(tui_widget_t *widget, chtype c) = nullptr;
    void (*set_line_vert)(tui_widget_t *widget, chtype c) = nullptr;
    void (*set_line_horiz)(tui_widget_t *widget, chtype c) = nullptr;
    void (*set_box_attr)(tui_widget_t *widget, chtype c) = nullptr;
    void (*set_background)(tui_widget_t *widget, chtype attr) = nullptr;
    // Optional, after the eighteen: called by the form's focus walks when they
    // land on the widget (the button group and the radio list reset their
    // current button or item here). None for kinds that keep their state.
    void (*focus_enter)(tui_widget_t *widget, tui_focus_entry_t entry) = nullptr;
    // Optional: the view the user set (tui/form_view.h), kept and shown
    // again; none for kinds that show only what the program sets. show_view
    // draws nothing.
    void (*keep_view)(const tui_widget_t *widget, tui_widget_view_t *view) = nullptr;
    void (*show_view)(tui_widget_t *widget, const tui_widget_view_t &view) = nullptr;
};

// The common header of every widget record.
struct tui_widget_t {
    tui_widget_t() = default;
    virtual ~tui_widget_t();
    tui_widget_t(const tui_widget_t &) = delete;
    tui_widget_t &operator=(const tui_widget_t &) = delete;

    int form_index = -1;  // index in form->widgets; -1 while not registered
    tui_form_t *form = nullptr;
    const tui_widget_ops_t *ops = nullptr;
    int boxed = 0;
    int border_width = 0;  // 1 when boxed
    int focusable = 0;
    int focused = 1;
    int visible = 1;
    WINDOW *key_window = nullptr;  // borrowed from the kind's own windows
    void *user_data = nullptr;     // the program's
    tui_result_t result_value{};
    int binding_table_size = 0;
    tui_binding_t *bindings = nullptr;
    chtype **title_rows = nullptr;  // title_count cell strings, then none
    int *title_offsets = nullptr;
    int *title_lengths = nullptr;
    int title_count = 0;
    // The line-drawing table is filled when curses starts; records are made
    // after that.
    chtype corner_ul = ACS_ULCORNER;
    chtype corner_ur = ACS_URCORNER;
    chtype corner_ll = ACS_LLCORNER;
    chtype corner_lr = ACS_LRCORNER;
    chtype line_vert = ACS_VLINE;
    chtype line_horiz = ACS_HLINE;
    chtype box_attr = 0;
    tui_exit_reason_t exit_reason = TUI_EXIT_NONE;
    tui_exit_reason_t binding_exit = TUI_EXIT_NONE;
    tui_hook_fn_t pre_hook = nullptr;
    void *pre_hook_data = nullptr;
    tui_hook_fn_t post_hook = nullptr;
    void *post_hook_data = nullptr;
};

// Registries: singly linked, newest first.
struct tui_registry_node_t {
    tui_registry_node_t *next;
    void *item;
};
extern tui_registry_node_t *g_tui_all_widgets;
extern tui_registry_node_t *g_tui_all_forms;
int tui_registry_add(tui_registry_node_t **head, void *item);  // -1 when out of memory
int tui_registry_remove(tui_registry_node_t **head, const void *item);  // 1 when found
int tui_registry_contains(const tui_registry_node_t *head, const void *item);

// Makes a record of the kind, puts the ops table in it and links it into the
// registry; none when memory runs out (nothing is left allocated).
template <class Kind>
Kind *tui_widget_alloc(const tui_widget_ops_t *ops) {
    static_assert(std::is_base_of_v<tui_widget_t, Kind>);
    Kind *widget = new (std::nothrow) Kind();
    if (widget == nullptr)
        return nullptr;
    widget->ops = ops;
    if (tui_registry_add(&g_tui_all_widgets, static_cast<tui_widget_t *>(widget)) != 0) {
        delete widget;
        return nullptr;
    }
    return widget;
}

// Live: on the registry and of a valid kind.
int tui_widget_exists(const tui_widget_t *widget);
int tui_widget_kind_valid(const tui_widget_t *widget, int kind);
// Unlinks a live widget, runs its destroy slot and deletes the record; a
// widget that is not live is left alone.
void tui_widget_destroy(tui_widget_t *widget);

// Slots 11 to 17 of every kind.
void tui_widget_set_corner_ul(tui_widget_t *widget, chtype c);
void tui_widget_set_corner_ur(tui_widget_t *widget, chtype c);
void tui_widget_set_corner_ll(tui_widget_t *widget, chtype c);
void tui_widget_set_corner_lr(tui_widget_t *widget, chtype c);
void tui_widget_set_line_vert(tui_widget_t *widget, chtype c);
void tui_widget_set_line_horiz(tui_widget_t *widget, chtype c);
void tui_widget_set_box_attr(tui_widget_t *widget, chtype c);

void tui_widget_set_pre_hook(tui_widget_t *widget, tui_hook_fn_t hook, void *data);
void tui_widget_set_post_hook(tui_widget_t *widget, tui_hook_fn_t hook, void *data);

// Escape gives ESCAPE; Tab, Space and KEY_ENTER give NORMAL; key 0 gives
// UNDECIDED; other keys leave the copy. Then exit_reason = the copy.
void tui_set_exit_reason(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int key);
