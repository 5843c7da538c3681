// The text field: a one-line text entry with an optional title above and an
// optional label on the left; the text scrolls sideways through the entry
// area, typed characters go in at the cursor, a hidden display type shows
// the hidden character in place of each character. Tab or Enter end it with
// its text once the text is long enough, Escape without. Cut, copy and paste
// go through g_tui_paste_buffer (tui/text_edit.h).
//
// Ownership: the field owns its windows, its label cells and its text
// buffer (tui/tui.h); the text handed out is the field's own buffer, valid
// until the field goes or its text changes.
#pragma once

#include "tui/display.h"
#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/text_edit.h"
#include "tui/widget.h"

// The frame's window holds title, label, entry area and box: a subwindow of
// the form's window, and so is the shadow.
struct tui_field_t : tui_widget_t, tui_frame_t {
    window_ptr label_window;   // one row of window, or none
    window_ptr field_window;   // the entry area; the key window
    chtype *label_cells = nullptr;
    int label_length = 0;
    chtype field_attr = 0;  // ORed into every character shown
    int shown_width = 0;
    char *text = nullptr;  // buffer_size bytes, zero after the text
    int buffer_size = 0;   // max_length + 3, fixed at creation
    // On the first column of the cursor's character, which the view
    // scrolls to show whole.
    int cursor_column = 0;
    int left_char = 0;  // character shown in column 0
    int min_length = 0;
    int max_length = 0;  // bytes the text may hold
    tui_exit_reason_t exit_copy = TUI_EXIT_NONE;
    tui_display_t display_type = TUI_DISPLAY_MIXED;
    chtype filler = ' ';
    chtype hidden_char = ' ';
    tui_key_filter_fn_t key_filter = nullptr;

    ~tui_field_t() override;
};

extern const tui_widget_ops_t TUI_FIELD_OPS;

// A field at x, y (as tui_align_position takes them) whose entry area is
// width columns (as tui_resolve_size takes it), registered in form; none
// when the record, its window, its entry area or its buffer cannot be made.
tui_field_t *tui_field_create(tui_form_t *form, int x, int y, const char *title,
                              const char *label, chtype field_attr, chtype filler,
                              tui_display_t display_type, int width, int min_length,
                              int max_length, int boxed, int shadow);

// Draws the field and hands it keys from the list (zero-terminated) or,
// without a list, read from the terminal, until it ends. The text after Tab
// or Enter, none otherwise. A read from the terminal follows the rule of
// every run (tui_run_read_key).
char *tui_field_run(tui_field_t *field, const int *keys);

// The slots.
void tui_field_draw(tui_widget_t *field, int boxed);
int tui_field_on_mouse(tui_widget_t *field, int x, int y, mmask_t state);
void tui_field_erase(tui_widget_t *field);
void tui_field_move(tui_widget_t *field, int x, int y, int relative, int refresh);
int tui_field_handle_key(tui_widget_t *field, int key);
void tui_field_focus(tui_widget_t *field);
void tui_field_unfocus(tui_widget_t *field);
void tui_field_save_result(tui_widget_t *field);
void tui_field_load_result(tui_widget_t *field);
void tui_field_destroy(tui_widget_t *field);
void tui_field_set_background(tui_widget_t *field, chtype attr);
// The text typed, its scroll and the cursor.
void tui_field_keep_view(const tui_widget_t *field, tui_widget_view_t *view);
void tui_field_show_view(tui_widget_t *field, const tui_widget_view_t &view);

// Setters and getters; none of them draws but tui_field_set_text_attr. The
// maximum never exceeds the one given at creation (the buffer's size).
void tui_field_set(tui_field_t *field, const char *text, int min_length, int max_length);
// A copy of at most max_length bytes of text (never part of a character),
// the cursor at its end; none empties the field.
void tui_field_set_text(tui_field_t *field, const char *text);
char *tui_field_get_text(tui_field_t *field);
void tui_field_set_max(tui_field_t *field, int max_length);
int tui_field_get_max(tui_field_t *field);
void tui_field_set_min(tui_field_t *field, int min_length);
int tui_field_get_min(tui_field_t *field);
void tui_field_set_filler(tui_field_t *field, chtype filler);
chtype tui_field_get_filler(tui_field_t *field);
void tui_field_set_hidden_char(tui_field_t *field, chtype hidden_char);
chtype tui_field_get_hidden_char(tui_field_t *field);
int tui_field_set_box(tui_field_t *field, int boxed);  // the border width
int tui_field_get_box(tui_field_t *field);
void tui_field_set_text_attr(tui_field_t *field, chtype attr, int cursor_visibility);
void tui_field_set_filter(tui_field_t *field, tui_key_filter_fn_t filter);
void tui_field_cursor_to_end(tui_field_t *field);
// Empties the text and shows the empty entry area.
void tui_field_clear_text(tui_field_t *field);
// The entry area: filler, the text from left_char (or the hidden character
// for each character), the cursor.
void tui_field_draw_text(tui_field_t *field);
// The default key filter: the key's character under the display type goes
// in at the cursor; a refused key or a full text rings the bell.
void tui_field_default_filter(tui_widget_t *field, int key);
