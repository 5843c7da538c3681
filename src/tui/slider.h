// The slider (kind 10): a float between two ends shown as a bar of
// field_width cells, the part up to the value filled. The program uses it as
// a progress bar: unboxed, not focusable, updated with tui_slider_set.
// It shows the bar only, never the value's text.
#pragma once

#include "tui/range_field.h"

// Beside the shared field (tui/range_field.h): edit_position counts from the
// right end of the value's text (1 = its last character).
struct tui_slider_t : tui_range_field_t<float> {
    chtype filler = 0;  // written into each filled cell
    int digits = 0;     // after the point in the value's text; never negative
};

extern const tui_widget_ops_t TUI_SLIDER_OPS;

// A slider registered in form, or none. x, y as tui_align_position takes
// them, field_width as tui_resolve_size does; title and label are markup or
// none. The bounds are ordered and start is clamped into them, silently.
tui_slider_t *tui_slider_create(tui_form_t *form, int x, int y, const char *title,
                                const char *label, chtype filler, int field_width, float start,
                                float low, float high, float increment, float fast_increment,
                                int digits, int boxed, int shadow);

// Draws, then hands keys to handle_key (from the zero-terminated list when
// given, else read with the key reader) until the slider ends. The value
// when the last key ended it with a result, else 0.0 (also when the list
// runs out, which leaves the exit reason undecided).
float tui_slider_run(tui_slider_t *slider, const int *keys);

// Setters from code clamp silently; only keys ring the bell.
void tui_slider_set(tui_slider_t *slider, float low, float high, float value, int boxed);
void tui_slider_set_range(tui_slider_t *slider, float low, float high);
void tui_slider_set_value(tui_slider_t *slider, float value);
// The clamp after a key: a value outside the range goes to the nearer end
// with the bell.
void tui_slider_clamp_value(tui_slider_t *slider);
float tui_slider_get_value(const tui_slider_t *slider);
float tui_slider_get_low(const tui_slider_t *slider);
float tui_slider_get_high(const tui_slider_t *slider);
void tui_slider_set_digits(tui_slider_t *slider, int digits);  // negative gives 0
int tui_slider_get_digits(const tui_slider_t *slider);
void tui_slider_set_box(tui_slider_t *slider, int boxed);
int tui_slider_get_box(const tui_slider_t *slider);

// Editing the value's text, which lies right of the bar (columns
// field_width and up of field_window).
int tui_slider_value_width(const tui_slider_t *slider, float value);
// Moves field_window's cursor to column field_width + value width -
// position; 1 when that column lies in the window.
int tui_slider_place_cursor(tui_slider_t *slider, int position);
int tui_slider_edit_position_ok(tui_slider_t *slider, int position);
// 0 is always taken; a position that is negative or not ok beeps.
void tui_slider_set_edit_position(tui_slider_t *slider, int position);
int tui_slider_remove_char(char *text, int index);
// A typed character replaces the one at the edit position, Backspace removes
// the one before it, Delete the one at it; 1 when the text then reads as a
// value within the range, which the slider takes.
int tui_slider_apply_edit(tui_slider_t *slider, int key);
void tui_slider_draw_bar(tui_slider_t *slider);

// The slots of TUI_SLIDER_OPS.
void tui_slider_draw(tui_widget_t *widget, int boxed);
int tui_slider_on_mouse(tui_widget_t *widget, int x, int y, mmask_t state);
void tui_slider_erase(tui_widget_t *widget);
void tui_slider_move(tui_widget_t *widget, int x, int y, int relative, int refresh);
// 1 when the key ended the slider with a value other than 0.0 (kept in
// result_value); Tab and Enter end it with the value, Escape with 0.0.
int tui_slider_handle_key(tui_widget_t *widget, int key);
void tui_slider_focus(tui_widget_t *widget);
void tui_slider_unfocus(tui_widget_t *widget);
void tui_slider_save_result(tui_widget_t *widget);
void tui_slider_load_result(tui_widget_t *widget);
void tui_slider_destroy(tui_widget_t *widget);
void tui_slider_set_background(tui_widget_t *widget, chtype attr);
