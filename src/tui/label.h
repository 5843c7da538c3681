// The label: rows of markup text at a fixed place of a form, optionally in a
// box and with a shadow. It takes no keys, has no result and never takes the
// focus, so focus walks and clicks pass it by. Ownership as in tui/tui.h.
#pragma once

#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/text_rows.h"
#include "tui/widget.h"

struct tui_label_t : tui_widget_t, tui_frame_t {
    // The rows shown (row cells, lengths, offsets; rows.count is the row
    // count). Their room is fixed when the label is made: a later update
    // shows at most that many rows, and never fewer for having once had
    // fewer.
    tui_text_rows_t rows;
    int x = 0;  // screen column of the window
    int y = 0;  // screen row of the window
    // The last rows given did not all find room (more than the label was
    // made for, or more than its window holds): a marker at the end of the
    // last row shown says so.
    int rows_cut = 0;
};

extern const tui_widget_ops_t TUI_LABEL_OPS;

// A label of count rows (markup; a none row is empty) at x, y (screen
// coordinates or position codes), registered in form; none when count < 1
// or the label cannot be made.
tui_label_t *tui_label_create(tui_form_t *form, int x, int y, const char *const *rows, int count,
                              int boxed, int shadow);
// Replaces the rows (at most as many as the label was made with), then
// erases and draws the label.
void tui_label_set_lines(tui_label_t *label, const char *const *rows, int count);
// boxed and border_width; returns border_width.
int tui_label_set_box(tui_label_t *label, int boxed);
void tui_label_set(tui_label_t *label, const char *const *rows, int count, int boxed);
// The row cells; count gets the number of rows.
chtype **tui_label_get_lines(tui_label_t *label, int *count);
int tui_label_get_box(const tui_label_t *label);
// Draws the label; a label has no key loop.
void tui_label_run(tui_label_t *label);
// With a character whose low byte is 0: reads one key. Otherwise reads keys
// until one equals the character, under tui_run_read_key's rule. Returns
// the key's low byte as a signed character; -1 when the wait ended
// undecided (the terminal cannot be read, or it was resized).
signed char tui_label_wait_key(tui_label_t *label, int character);

// The operation slots.
void tui_label_draw(tui_widget_t *widget, int boxed);
int tui_label_on_mouse(tui_widget_t *widget, int x, int y, mmask_t state);
void tui_label_erase(tui_widget_t *widget);
void tui_label_move(tui_widget_t *widget, int x, int y, int relative, int refresh);
int tui_label_handle_key(tui_widget_t *widget, int key);
void tui_label_focus(tui_widget_t *widget);
void tui_label_unfocus(tui_widget_t *widget);
void tui_label_save_result(tui_widget_t *widget);
void tui_label_load_result(tui_widget_t *widget);
void tui_label_destroy(tui_widget_t *widget);
void tui_label_set_background(tui_widget_t *widget, chtype attr);
