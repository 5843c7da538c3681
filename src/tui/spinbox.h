// The spin box (kind 20): an int between two bounds, shown right-aligned in
// a one-row field after an optional label and under an optional title;
// stepped with the arrow and page keys, set to a bound with Home and End, or
// edited digit by digit. The pager's jump-to-line popup is one.
#pragma once

#include "tui/range_field.h"

// Beside the shared field (tui/range_field.h): the value ends one column
// before the field's right edge, whose blank holds the cursor while nothing
// is edited; edit_position counts from that edge (1 = the value's last
// character, 2 the one before, ...).
struct tui_spinbox_t : tui_range_field_t<int> {
    chtype field_attr = 0;  // ORed into the value's characters
};

extern const tui_widget_ops_t TUI_SPINBOX_OPS;

// A spin box registered in form, or none. x, y as tui_align_position takes
// them, field_width as tui_resolve_size does; title and label are markup or
// none. The bounds are ordered and start is clamped into them, silently.
tui_spinbox_t *tui_spinbox_create(tui_form_t *form, int x, int y, const char *title,
                                  const char *label, chtype field_attr, int field_width,
                                  int start, int low, int high, int increment,
                                  int fast_increment, int boxed, int shadow);

// Draws, then hands keys to handle_key (those of the zero-terminated list as
// they are, or read with the key reader) until the spin box ends. The value
// when Tab or Enter ended it, else -1 (also when the list runs out, which
// leaves the exit reason undecided).
int tui_spinbox_run(tui_spinbox_t *spinbox, const int *keys);

// Setters from code clamp silently; only keys ring the bell.
void tui_spinbox_set(tui_spinbox_t *spinbox, int low, int high, int value, int boxed);
void tui_spinbox_set_value(tui_spinbox_t *spinbox, int value);
int tui_spinbox_get_value(const tui_spinbox_t *spinbox);
void tui_spinbox_set_range(tui_spinbox_t *spinbox, int low, int high);
int tui_spinbox_get_low(const tui_spinbox_t *spinbox);
int tui_spinbox_get_high(const tui_spinbox_t *spinbox);
// Returns the border width that the flag gives.
int tui_spinbox_set_box(tui_spinbox_t *spinbox, int boxed);
int tui_spinbox_get_box(const tui_spinbox_t *spinbox);
// The clamp after a key: a value outside the bounds goes to the nearer one
// with the bell.
void tui_spinbox_clamp_value(tui_spinbox_t *spinbox);

// Editing: the cursor rests on a character of the value or on the blank
// just left of it.
void tui_spinbox_place_cursor(tui_spinbox_t *spinbox, int position);
int tui_spinbox_edit_position_ok(tui_spinbox_t *spinbox, int position);
// 0 is always taken; a position that is negative or not ok beeps.
void tui_spinbox_set_edit_position(tui_spinbox_t *spinbox, int position);
int tui_spinbox_remove_char(char *text, int position);
// A typed character replaces the one under the cursor, Backspace removes the
// one before it, Delete the one under it; 1 when the field then reads as a
// number within the bounds, which becomes the value.
int tui_spinbox_apply_edit(tui_spinbox_t *spinbox, int key);
void tui_spinbox_draw_value(tui_spinbox_t *spinbox);

// The slots of TUI_SPINBOX_OPS.
void tui_spinbox_draw(tui_widget_t *widget, int boxed);
int tui_spinbox_on_mouse(tui_widget_t *widget, int x, int y, mmask_t state);
void tui_spinbox_erase(tui_widget_t *widget);
void tui_spinbox_move(tui_widget_t *widget, int x, int y, int relative, int refresh);
// 1 when the key ended the spin box with a value other than -1 (kept in
// result_value, -1 after any other key).
int tui_spinbox_handle_key(tui_widget_t *widget, int key);
void tui_spinbox_focus(tui_widget_t *widget);
void tui_spinbox_unfocus(tui_widget_t *widget);
void tui_spinbox_save_result(tui_widget_t *widget);
void tui_spinbox_load_result(tui_widget_t *widget);
void tui_spinbox_destroy(tui_widget_t *widget);
void tui_spinbox_set_background(tui_widget_t *widget, chtype attr);
