// The scroll box (kind 24): a window of markup lines that grows line by
// line, keeps at most a set number of them (the oldest goes to make room),
// scrolls both ways with the keyboard and can rewrite a line in place. It
// can also run a command into itself and save its lines to a file.
//
// Ownership: the box owns its windows, its line cells and its arrays
// (tui/tui.h); the texts given to it stay the caller's.
#pragma once

#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/line_view.h"
#include "tui/text_rows.h"
#include "tui/widget.h"

struct tui_scrollbox_t : tui_widget_t, tui_frame_t {
    window_ptr list_window;           // subwindow of window: every row below the title rows
    // The lines (cells, lengths, offsets within box_width); lines.count is
    // view.line_count, lines.capacity the room for them.
    tui_text_rows_t lines;
    // view_rows: rows of list_window; max_top_line: line_count - view_rows,
    // at least 0; max_left_offset: widest_line - box_width + 2, at least 0;
    // widest_line: the longest line rendered since the lines were last
    // cleared, -1 at creation.
    tui_line_view_t view;
    int save_lines = 0;  // the most lines that adding keeps (1 when below 1)
    tui_exit_reason_t exit_copy = TUI_EXIT_NONE;
};

extern const tui_widget_ops_t TUI_SCROLLBOX_OPS;

// An empty box at x, y (as tui_align_position takes them) of height rows
// and width columns (as tui_resolve_size takes them) under the title,
// registered in form; none when it cannot be made. It is height + title
// rows + 1 rows high, cut to the form's window.
tui_scrollbox_t *tui_scrollbox_create(tui_form_t *form, int x, int y, int height, int width,
                                      const char *title, int save_lines, int boxed, int shadow);

// Adds a line at the top (TUI_POS_TOP) or the bottom (any other position),
// the oldest line dropped first when the box holds save_lines, and shows
// the new line; the lines are drawn again.
void tui_scrollbox_add_line(tui_scrollbox_t *box, const char *text, int position);
// Renders text into line n (below line_count) in place; the caller draws.
void tui_scrollbox_replace_line(tui_scrollbox_t *box, const char *text, int n);
// Renders text into slot n; returns widest_line.
int tui_scrollbox_render_line(tui_scrollbox_t *box, const char *text, int n);
// Replaces every line by the count texts (none texts are empty lines),
// drawing only the emptied box; the caller draws the new lines.
void tui_scrollbox_set_lines(tui_scrollbox_t *box, const char *const *texts, int count);
void tui_scrollbox_set(tui_scrollbox_t *box, const char *const *texts, int count, int boxed);
// The line cells; count gets line_count.
chtype **tui_scrollbox_get_lines(tui_scrollbox_t *box, int *count);
int tui_scrollbox_set_box(tui_scrollbox_t *box, int boxed);  // the border width
int tui_scrollbox_get_box(const tui_scrollbox_t *box);
// Frees every line (left_offset stays) and draws the empty box.
void tui_scrollbox_clear(tui_scrollbox_t *box);
// Shows line (TUI_POS_TOP: the first, TUI_POS_BOTTOM: the last ones) on
// the first row as far as the lines allow, and draws.
void tui_scrollbox_jump_to(tui_scrollbox_t *box, int line);
// Removes lines first to last (both cut into the lines held) and draws.
void tui_scrollbox_trim(tui_scrollbox_t *box, int first, int last);
void tui_scrollbox_free_line(tui_scrollbox_t *box, int n);
// Frees the lines and their arrays; the box then holds no line.
void tui_scrollbox_free_lines(tui_scrollbox_t *box);
// Room for n lines, none held (n below 1: no arrays); 1, or 0 when memory
// runs out (the lines held then stay).
int tui_scrollbox_alloc_lines(tui_scrollbox_t *box, int n);

// Draws the box, then hands it keys from the zero-terminated list or read
// from the terminal until Tab, Enter or Escape ends it (result_value 1
// after Tab and Enter, -1 otherwise). A read from the terminal follows the
// rule of every run (tui_run_read_key).
void tui_scrollbox_run(tui_scrollbox_t *box, const int *keys);
// Draws the lines on list_window.
void tui_scrollbox_draw_lines(tui_scrollbox_t *box);

// Runs argv (argv[0] an absolute path; no shell) with no input and adds
// each line it writes to its standard output at position, as written (no
// markup). The lines added, or -1 when it cannot be started.
int tui_scrollbox_exec(tui_scrollbox_t *box, const char *const argv[], int position);
// Writes each line's characters and a newline to the file, through a new
// file beside it that then takes its name, so that a failed write leaves
// the file as it was. line_count, or -1 when it cannot be written.
int tui_scrollbox_dump(tui_scrollbox_t *box, const char *file_name);
// Asks for a file name and saves the lines to it, the outcome reported
// through tui_scrollbox_save_notice; Escape saves nothing.
void tui_scrollbox_save(tui_scrollbox_t *box);

// How a save reports its outcome: title and message are markup, file_name
// the name typed.
using tui_scrollbox_notice_fn_t = void (*)(tui_scrollbox_t *box, const char *title,
                                           const char *message, const char *file_name);
// The hook itself: it shows nothing, and calls g_tui_scrollbox_notice when
// the program has set one.
void tui_scrollbox_save_notice(tui_scrollbox_t *box, const char *title, const char *message,
                               const char *file_name);
extern tui_scrollbox_notice_fn_t g_tui_scrollbox_notice;

// The operation slots.
void tui_scrollbox_draw(tui_widget_t *widget, int boxed);
int tui_scrollbox_on_mouse(tui_widget_t *widget, int x, int y, mmask_t state);
void tui_scrollbox_erase(tui_widget_t *widget);
void tui_scrollbox_move(tui_widget_t *widget, int x, int y, int relative, int refresh);
// 1 when Tab or Enter ended the box, else 0.
int tui_scrollbox_handle_key(tui_widget_t *widget, int key);
// The line on the first row and the columns scrolled off.
void tui_scrollbox_keep_view(const tui_widget_t *widget, tui_widget_view_t *view);
void tui_scrollbox_show_view(tui_widget_t *widget, const tui_widget_view_t &view);
void tui_scrollbox_focus(tui_widget_t *widget);
void tui_scrollbox_unfocus(tui_widget_t *widget);
void tui_scrollbox_save_result(tui_widget_t *widget);
void tui_scrollbox_load_result(tui_widget_t *widget);
void tui_scrollbox_destroy(tui_widget_t *widget);
void tui_scrollbox_set_background(tui_widget_t *widget, chtype attr);
