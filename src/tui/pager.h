// The pager (kind 29): a boxed window of text lines (markup or plain) under
// a title, scrolled both ways, with scroll bars when the lines do not fit,
// a search, a jump to a line, statistics, and a row of buttons along its
// bottom; its run returns the chosen button. It runs modal: its caller
// makes it g_current_modal (tui_show_lines does). tui_show_lines and
// tui_show_file build a full-size modal pager in one call.
//
// Ownership: the pager owns its windows, its rendered lines and labels
// (tui/tui.h); the texts given to it stay the caller's. The search pattern
// is a heap string of the toolkit's, replaced by the next search.
#pragma once

#include <string>
#include <vector>

#include "tui/button_row.h"
#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/line_view.h"
#include "tui/text_rows.h"
#include "tui/widget.h"

struct tui_form_t;

// Its shadow is one column wider than the box.
struct tui_pager_t : tui_widget_t, tui_frame_t {
    int hscroll_shown = 0;
    int hscroll_thumb = 0;  // cells of the horizontal bar's thumb
    int vscroll_shown = 0;
    int vscroll_thumb = 0;    // rows of the vertical bar's thumb
    tui_button_row_t buttons;  // labels, lengths and places on row box_height - 2
    int button_count = 0;
    chtype highlight = 0;  // ORed into the current button's label
    // The lines (cells, lengths, offsets within view_width; plain lines
    // start at 0); lines.count is view.line_count once lines were set.
    tui_text_rows_t lines;
    int view_width = 0;  // columns inside the border
    // line_count: -1 until lines are first set; view_rows: box_height - text
    // rows above the lines - 3; max_top_line: line_count - view_rows + 1 when
    // the lines do not fit (one empty row shows under the last), else 0;
    // max_left_offset: widest_line - view_width + 1 when the widest line does
    // not fit, else 0.
    tui_line_view_t view;
    int current_button = 0;  // callers may set it to choose the default
    int char_count = 0;      // the cells of the lines held
    int show_line_info = 1;  // kept for the caller; the drawing does not use it
    int interpret_markup = 0;
    tui_exit_reason_t exit_copy = TUI_EXIT_UNDECIDED;
    // The run in progress: its state (UNDECIDED until it ends), its result
    // and the statistics rows taken at its start.
    tui_exit_reason_t run_state = TUI_EXIT_UNDECIDED;
    int run_result = -1;
    std::vector<std::string> statistics;
};

extern const tui_widget_ops_t TUI_PAGER_OPS;

// The last pattern searched for (none before the first search) and whether
// that search went up; shared by every pager.
extern char *g_tui_search_pattern;
extern int g_tui_search_backward;

// A pager without lines at x, y (as tui_align_position takes them) of
// height by width (as tui_resolve_size takes them: 0 fills the form's
// window), with button_count buttons (markup labels; 0 allowed), registered
// in form; none when it cannot be made.
tui_pager_t *tui_pager_create(tui_form_t *form, int x, int y, int height, int width,
                              const char *const *buttons, int button_count, chtype highlight,
                              int boxed, int shadow);
// Title, highlight, line information, box, then the lines; the line count.
int tui_pager_set(tui_pager_t *pager, const char *title, const char *const *lines, int count,
                  chtype highlight, int interpret, int line_info, int boxed);
// Replaces the lines by count texts (negative: those before the none that
// ends the array), as markup when interpret is set, else as plain text; with
// markup a none text ends the lines, without it is an empty line. Draws the
// emptied pager; the lines show at the next draw. Returns line_count.
int tui_pager_set_lines(tui_pager_t *pager, const char *const *texts, int count, int interpret);
// The title rows, justified inside the border; the rows left for lines
// follow from them.
void tui_pager_set_title(tui_pager_t *pager, const char *title);
chtype **tui_pager_get_title(tui_pager_t *pager);
// Renders one text into line slot n: markup (a control character shows as
// a caret and a letter, as in plain text), or plain text (a tab goes to
// the next multiple of 8 columns, a control byte shows as a caret and a
// letter, other bytes are kept for the writers).
void tui_pager_render_line(tui_pager_t *pager, int interpret, const char *text, int n);
// The line cells; count gets line_count.
chtype **tui_pager_get_lines(tui_pager_t *pager, int *count);
void tui_pager_set_highlight(tui_pager_t *pager, chtype highlight);
chtype tui_pager_get_highlight(const tui_pager_t *pager);
void tui_pager_set_line_info(tui_pager_t *pager, int line_info);
int tui_pager_get_line_info(const tui_pager_t *pager);
int tui_pager_set_box(tui_pager_t *pager, int boxed);  // the border width
int tui_pager_get_box(const tui_pager_t *pager);
// Frees every line (left_offset stays) and draws the empty pager.
void tui_pager_clear(tui_pager_t *pager);
void tui_pager_free_line(tui_pager_t *pager, int n);
void tui_pager_free_lines(tui_pager_t *pager);
// Room for n lines, none held; 1, or 0 for n below 1 (no arrays then) and
// when memory runs out (the lines held then stay).
int tui_pager_alloc_lines(tui_pager_t *pager, int n);

// Draws the pager and hands it keys (from the zero-terminated list, or read
// from the terminal, a click on a button taken as Enter) until one ends it:
// the chosen button after Space, Enter, a click or a key binding that
// consumed a key; -1 after Escape and when its read failed (the rule of
// every run, tui_run_read_key); KEY_RESIZE when the terminal was resized,
// its own read's resize or one that a popup took.
int tui_pager_run(tui_pager_t *pager, const int *keys);
// The content: lines, box, title, separator, scroll bars, buttons.
void tui_pager_draw_lines(tui_pager_t *pager);
void tui_pager_draw_buttons(tui_pager_t *pager);

// Searches the lines below the first row's (up: above it) for the pattern;
// on a hit its line goes to the first row (searching down: as far as the
// lines allow) and the view scrolls to show it. 1 on a hit, else 0 and
// nothing moved.
int tui_pager_search(tui_pager_t *pager, const char *pattern, int up);
// Asks for a search pattern in the direction of g_tui_search_backward; the
// text given becomes g_tui_search_pattern. 1 when one was given, 0 after
// Escape (the pattern stays) or when the question cannot be shown.
int tui_pager_ask_pattern(tui_form_t *form);
// Asks for the line to show on the first row; the new top line, within the
// lines (the present one after Escape).
int tui_pager_ask_line(tui_pager_t *pager);
// Shows the markup rows (ended by none) in a box in the middle of the
// pager's form until a key is pressed.
void tui_pager_popup(tui_pager_t *pager, const char *const *rows);
void tui_pager_not_found(tui_pager_t *pager, const char *pattern);

// A full-size modal pager over form's window with the lines and buttons;
// the chosen button, or -1 (Escape, a resize, which the caller's
// tui_resize_watch sees, or a pager that could not be made).
int tui_show_lines(tui_form_t *form, const char *title, const char *const *lines, int count,
                   const char *const *buttons, int button_count, int interpret);
// The same for the lines of a text file, as markup; -1 also when the file
// cannot be read.
int tui_show_file(tui_form_t *form, const char *title, const char *path,
                  const char *const *buttons, int button_count);

// The operation slots.
void tui_pager_draw(tui_widget_t *widget, int boxed);
int tui_pager_on_mouse(tui_widget_t *widget, int x, int y, mmask_t state);
void tui_pager_erase(tui_widget_t *widget);
void tui_pager_move(tui_widget_t *widget, int x, int y, int relative, int refresh);
int tui_pager_handle_key(tui_widget_t *widget, int key);  // takes no key: 0
// The line on the first row and the columns scrolled off.
void tui_pager_keep_view(const tui_widget_t *widget, tui_widget_view_t *view);
void tui_pager_show_view(tui_widget_t *widget, const tui_widget_view_t &view);
void tui_pager_focus(tui_widget_t *widget);
void tui_pager_unfocus(tui_widget_t *widget);
void tui_pager_save_result(tui_widget_t *widget);
void tui_pager_load_result(tui_widget_t *widget);
void tui_pager_destroy(tui_widget_t *widget);
void tui_pager_set_background(tui_widget_t *widget, chtype attr);
