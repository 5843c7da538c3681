// The message box: a window with a title on its top border, rows of markup
// text, an optional separator line and one row of buttons, one of them
// current. Its size follows from its contents. It runs modally (clicks go
// to it alone; a click on a button chooses it) or takes single keys from a
// caller that keeps it open. Ownership as in tui/tui.h.
#pragma once

#include "tui/button_row.h"
#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/text_rows.h"
#include "tui/widget.h"

struct tui_msgbox_t : tui_widget_t, tui_frame_t {
    tui_text_rows_t messages;         // the message rows with their offsets
    tui_button_row_t buttons;         // the button labels with their positions
    int message_count = 0;
    int button_count = 0;
    int current_button = 0;  // the program may write it to choose the default
    tui_exit_reason_t exit_copy = TUI_EXIT_NONE;
    int separator = 0;  // 1: a line between the rows and the buttons
    chtype highlight = 0;  // the current button's attribute
};

extern const tui_widget_ops_t TUI_MSGBOX_OPS;

// A box of message_count rows and button_count buttons (markup) at x, y
// (as tui_align_position takes them), registered in form; none without rows
// or buttons, or when it cannot be made (a box wider or taller than the
// terminal among them).
tui_msgbox_t *tui_msgbox_create(tui_form_t *form, int x, int y, const char *title,
                                const char *const *messages, int message_count,
                                const char *const *buttons, int button_count, chtype highlight,
                                int separator, int boxed, int shadow);
// Runs the box as the modal widget (the one before it is put back after):
// keys from the zero-terminated list, else read, a click on a button taken
// as Enter. The chosen button, or -1.
int tui_msgbox_run(tui_msgbox_t *box, const int *keys);
void tui_msgbox_set(tui_msgbox_t *box, chtype highlight, int separator, int boxed);
void tui_msgbox_set_highlight(tui_msgbox_t *box, chtype highlight);
chtype tui_msgbox_get_highlight(const tui_msgbox_t *box);
// The height is not recomputed.
void tui_msgbox_set_separator(tui_msgbox_t *box, int separator);
int tui_msgbox_get_separator(const tui_msgbox_t *box);
void tui_msgbox_set_box(tui_msgbox_t *box, int boxed);
int tui_msgbox_get_box(const tui_msgbox_t *box);
// The button row and the separator, the current button highlighted and the
// cursor on it; no refresh.
void tui_msgbox_draw_buttons(tui_msgbox_t *box);

// The operation slots.
void tui_msgbox_draw(tui_widget_t *widget, int boxed);
int tui_msgbox_on_mouse(tui_widget_t *widget, int x, int y, mmask_t state);
void tui_msgbox_erase(tui_widget_t *widget);
void tui_msgbox_move(tui_widget_t *widget, int x, int y, int relative, int refresh);
// 1 when a button was chosen (result_value its index), else 0.
int tui_msgbox_handle_key(tui_widget_t *widget, int key);
void tui_msgbox_focus(tui_widget_t *widget);
void tui_msgbox_unfocus(tui_widget_t *widget);
void tui_msgbox_save_result(tui_widget_t *widget);
void tui_msgbox_load_result(tui_widget_t *widget);
void tui_msgbox_destroy(tui_widget_t *widget);
void tui_msgbox_set_background(tui_widget_t *widget, chtype attr);
