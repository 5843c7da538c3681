// The text area: a text entry of shown_rows x shown_width cells with an
// optional title above and an optional label on the left. The text is one
// string without line breaks, laid out in rows of shown_width cells, a
// character in the columns it takes (a wide one that would cross a row's
// end starts the next row); the buffer holds logical_rows such rows and one
// byte more, shown from top_row on. Typed characters go in at the cursor; a
// hidden display type shows the filler everywhere. Tab or Enter end it with
// its text once the text is longer than min_length, Escape without. Cut,
// copy and paste go through g_tui_paste_buffer (tui/text_edit.h).
//
// Ownership: the area owns its windows, its label cells and its text buffer
// (tui/tui.h); the text handed out is the area's own buffer, valid until the
// area goes or its text changes.
#pragma once

#include "tui/display.h"
#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/text_edit.h"
#include "tui/widget.h"

// The frame's window holds title, label, entry area and box; it is the key
// window.
struct tui_textarea_t : tui_widget_t, tui_frame_t {
    window_ptr label_window;   // shown_rows x (label_length + 2) of window, or none
    window_ptr field_window;   // shown_rows x shown_width of window: the entry area
    chtype *label_cells = nullptr;
    int label_length = 0;
    chtype field_attr = 0;  // ORed into every character shown
    int shown_width = 0;    // also the length of every text row
    char *text = nullptr;  // buffer_size + 3 bytes, zero after the text
    int buffer_size = 0;   // shown_width x logical_rows + 1: bytes the text may hold
    int shown_rows = 0;
    int cursor_row = 0;
    int cursor_column = 0;  // on a character's first cell, or past the text
    int top_row = 0;  // text row on the first shown row
    tui_display_t display_type = TUI_DISPLAY_MIXED;
    int min_length = 0;  // Tab and Enter need more characters than this
    int logical_rows = 0;
    tui_exit_reason_t exit_copy = TUI_EXIT_NONE;
    chtype filler = ' ';
    chtype hidden_char = ' ';  // kept for its setter and getter; not drawn
    tui_key_filter_fn_t key_filter = nullptr;

    ~tui_textarea_t() override;
};

extern const tui_widget_ops_t TUI_TEXTAREA_OPS;

// An area at x, y (as tui_align_position takes them) whose entry area is
// width x rows (as tui_resolve_size takes them), holding logical_rows rows
// of text, registered in form; none when the record, its windows or its
// buffer cannot be made.
tui_textarea_t *tui_textarea_create(tui_form_t *form, int x, int y, const char *title,
                                    const char *label, chtype field_attr, chtype filler,
                                    tui_display_t display_type, int width, int rows,
                                    int logical_rows, int min_length, int boxed, int shadow);

// Draws the area and hands it keys from the list (zero-terminated) or,
// without a list, read from the terminal, until it ends. The text after Tab
// or Enter, none otherwise. A read from the terminal follows the rule of
// every run (tui_run_read_key).
char *tui_textarea_run(tui_textarea_t *area, const int *keys);

// The slots.
void tui_textarea_draw(tui_widget_t *area, int boxed);
int tui_textarea_on_mouse(tui_widget_t *area, int x, int y, mmask_t state);
void tui_textarea_erase(tui_widget_t *area);
void tui_textarea_move(tui_widget_t *area, int x, int y, int relative, int refresh);
int tui_textarea_handle_key(tui_widget_t *area, int key);
void tui_textarea_focus(tui_widget_t *area);
void tui_textarea_unfocus(tui_widget_t *area);
void tui_textarea_save_result(tui_widget_t *area);
void tui_textarea_load_result(tui_widget_t *area);
void tui_textarea_destroy(tui_widget_t *area);
void tui_textarea_set_background(tui_widget_t *area, chtype attr);

// Setters and getters; none of them draws but tui_textarea_set_text.
void tui_textarea_set(tui_textarea_t *area, const char *text, int min_length, int boxed);
// A copy of at most buffer_size bytes of text (never part of a character),
// the cursor after it, drawn; none only empties the buffer.
void tui_textarea_set_text(tui_textarea_t *area, const char *text);
char *tui_textarea_get_text(tui_textarea_t *area);
// Empties the text; cursor and top row back to the start. Draws nothing.
void tui_textarea_clear(tui_textarea_t *area);
void tui_textarea_set_filler(tui_textarea_t *area, chtype filler);
chtype tui_textarea_get_filler(tui_textarea_t *area);
void tui_textarea_set_hidden_char(tui_textarea_t *area, chtype hidden_char);
chtype tui_textarea_get_hidden_char(tui_textarea_t *area);
void tui_textarea_set_min(tui_textarea_t *area, int min_length);
int tui_textarea_get_min(tui_textarea_t *area);
int tui_textarea_set_box(tui_textarea_t *area, int boxed);  // the border width
int tui_textarea_get_box(tui_textarea_t *area);
void tui_textarea_set_filter(tui_textarea_t *area, tui_key_filter_fn_t filter);
// 1 when the value changed. The top row is at least 0, the cursor stays in
// the entry area.
int tui_textarea_set_top(tui_textarea_t *area, int row);
int tui_textarea_set_cursor(tui_textarea_t *area, int row, int column);
// One character back (to the end of the row above, or scrolling up); the
// bell and 0 when the cursor is at the very start. moved and scrolled may
// be none.
int tui_textarea_cursor_back(tui_textarea_t *area, int *moved, int *scrolled);
// The cursor's character index; cells past the text count one a character.
int tui_textarea_cursor_index(tui_textarea_t *area);
// The title, then the entry area: the text from top_row (the filler past it
// and everywhere for a hidden text), the cursor.
void tui_textarea_draw_text(tui_textarea_t *area);
// The default key filter: the key's character under the display type goes
// in at the cursor; a refused key rings the bell.
void tui_textarea_default_filter(tui_widget_t *area, int key);
