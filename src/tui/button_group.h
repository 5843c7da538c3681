// The button group: a grid of text buttons, one of them current. Moving
// past its first or last button passes the form's focus on instead of
// wrapping, Space chooses like Enter, and a click makes a button current
// (TUI_KEY_CLICK). The program's groups are one row, boxed. Ownership as in
// tui/tui.h; the group binds no keys itself (the program binds hotkeys).
#pragma once

#include "tui/button_row.h"
#include "tui/draw.h"
#include "tui/frame.h"
#include "tui/widget.h"

struct tui_button_group_t : tui_widget_t, tui_frame_t {
    // The rendered labels and, after each placing, every button's place.
    tui_button_row_t buttons;
    int *column_widths = nullptr;  // width of each column: its widest label
    int button_count = 0;
    int current_button = 0;  // the program may write it to choose the default
    int rows = 1;            // buttons per column
    int columns = 1;
    int column_gap = 0;
    int row_gap = 0;
    tui_exit_reason_t exit_copy = TUI_EXIT_NONE;
    chtype highlight = 0;  // the current button's attribute while focused

    ~tui_button_group_t() override;
};

extern const tui_widget_ops_t TUI_BUTTONGROUP_OPS;

// A group of count buttons (markup labels) in a grid of rows buttons per
// column and at most columns columns, registered in form; x, y as
// tui_align_position takes them, height and width as tui_resolve_size
// does. None when count < 1 or the group cannot be made.
tui_button_group_t *tui_button_group_create(tui_form_t *form, int x, int y, int height, int width,
                                            const char *title, int rows, int columns,
                                            const char *const *labels, int count,
                                            chtype highlight, int boxed, int shadow);
// Draws, then hands keys (from the zero-terminated list, else read) until
// the group ends; the chosen button, or -1.
int tui_button_group_run(tui_button_group_t *group, const int *keys);
void tui_button_group_set(tui_button_group_t *group, chtype highlight, int boxed);
void tui_button_group_set_highlight(tui_button_group_t *group, chtype highlight);
chtype tui_button_group_get_highlight(const tui_button_group_t *group);
void tui_button_group_set_box(tui_button_group_t *group, int boxed);
int tui_button_group_get_box(const tui_button_group_t *group);
// Ignores an index outside the buttons; no redraw.
void tui_button_group_set_current(tui_button_group_t *group, int index);
int tui_button_group_get_current(const tui_button_group_t *group);
int tui_button_group_get_count(const tui_button_group_t *group);
void tui_button_group_draw_buttons(tui_button_group_t *group);

// The operation slots.
void tui_button_group_draw(tui_widget_t *widget, int boxed);
int tui_button_group_on_mouse(tui_widget_t *widget, int x, int y, mmask_t state);
void tui_button_group_erase(tui_widget_t *widget);
void tui_button_group_move(tui_widget_t *widget, int x, int y, int relative, int refresh);
// 1 when a button was chosen (result_value its index), else 0.
int tui_button_group_handle_key(tui_widget_t *widget, int key);
// The current button.
void tui_button_group_keep_view(const tui_widget_t *widget, tui_widget_view_t *view);
void tui_button_group_show_view(tui_widget_t *widget, const tui_widget_view_t &view);
void tui_button_group_focus(tui_widget_t *widget);
void tui_button_group_unfocus(tui_widget_t *widget);
void tui_button_group_save_result(tui_widget_t *widget);
void tui_button_group_load_result(tui_widget_t *widget);
void tui_button_group_destroy(tui_widget_t *widget);
void tui_button_group_set_background(tui_widget_t *widget, chtype attr);
// The focus walks enter the group on its first or its last button.
void tui_button_group_focus_enter(tui_widget_t *widget, tui_focus_entry_t entry);
