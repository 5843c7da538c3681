// What the slider and the spin box share beyond their ranged value: a box
// (with title and shadow) holding one row of an optional label and a field,
// its layout, drawing frame, move, erase, background and release, and the
// run loop that hands it keys.
#pragma once

#include "core/owners.h"
#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/range.h"
#include "tui/widget.h"

// The ranged value is a base, so that its fields (low, high, increment,
// fast_increment, value) read as the kind's own.
template <class T>
struct tui_range_field_t : tui_widget_t, tui_range_t<T>, tui_frame_t {
    window_ptr label_window;          // one row left of the field; none without label
    window_ptr field_window;          // the field's row, field_width cells
    malloc_ptr<chtype> label_cells;
    int label_length = 0;
    int field_width = 0;
    // The edit cursor, counted from the right (0 = not editing); each kind
    // says from where.
    int edit_position = 0;
    tui_exit_reason_t exit_copy = TUI_EXIT_NONE;
};

// Sets boxed and border_width; returns border_width.
int tui_range_field_set_box(tui_widget_t *widget, int boxed);

// Lays out and opens the windows in form's window: the label rendered, the
// field field_width wide (as tui_resolve_size takes it), the box as wide as
// field + label + label_padding (2 x border without a label) or as the
// title needs, cut to the parent, the field cut to fit in the box, label and
// field centred under a wider title; x, y as tui_align_position takes them.
// 0, or -1 when a window cannot be made (the caller destroys the widget).
template <class T>
int tui_range_field_open(tui_range_field_t<T> *widget, tui_form_t *form, int x, int y,
                         const char *title, const char *label, int field_width,
                         int label_padding, int shadow);
// The frame of the draw slot: shadow, box when boxed, title, label; the
// kind then draws its field.
template <class T>
void tui_range_field_draw(tui_range_field_t<T> *widget, int boxed);
template <class T>
void tui_range_field_erase(tui_range_field_t<T> *widget);
// Moves every window (the caller redraws when asked).
template <class T>
void tui_range_field_move(tui_range_field_t<T> *widget, int x, int y, int relative);
template <class T>
void tui_range_field_background(tui_range_field_t<T> *widget, chtype attr);
// The body of the destroy slot: title, label, windows (field and label
// before their box), bindings, and the form's registration.
template <class T>
void tui_range_field_release(tui_range_field_t<T> *widget, int kind);

// What the slider and the spin box do their own way when they take a key.
template <class T>
struct tui_range_field_keys_t {
    void (*draw_field)(tui_widget_t *widget);
    void (*set_edit_position)(tui_widget_t *widget, int position);
    int (*apply_edit)(tui_widget_t *widget, int key);  // 1 when the edit was taken
    T no_result;  // the result of every key but Tab and Enter
};

// The body of both handle_key slots. In order: the field is drawn, the exit
// reason reset, the pre hook and the bindings run (a swallowed key only
// redraws; a bound one is done after the clamp); then the key: a step or an
// end of the range, Left and Right move the edit cursor, Tab and Enter end
// with the value, Escape without, Ctrl-L redraws the form, other keys are
// edits while editing, else '+', '-', 'd', 'D' and '0' stand for a step and
// anything else beeps. The value is clamped after every key, with the bell
// when it moved; a key that did not end the widget then passes the post
// hook, the field is drawn again and the exit reason reset. Returns the
// result: the value after Tab and Enter, else no_result.
template <class T>
T tui_range_field_key(tui_range_field_t<T> *widget, int key, const tui_range_field_keys_t<T> &own);

// Hands keys to the widget's handle_key slot until its exit copy is no
// longer undecided: those of the zero-terminated list as they are, or keys
// read with the key reader. 1 when the last key's handle_key returned
// non-zero, 0 when it did not, -1 when the list ran out (the exit reason is
// then left undecided). A read that fails for good ends it as Escape: 0.
int tui_range_field_run(tui_widget_t *widget, tui_exit_reason_t *exit_copy, const int *keys);
