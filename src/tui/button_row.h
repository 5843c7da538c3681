// A row of buttons as the button group, the message box and the pager show
// them: rendered labels and the place of each button in its window, the
// hit test of a click, the drawing with the current button highlighted, and
// the step from one button to another. The kinds decide the gaps; the row
// places, finds and draws.
//
// Ownership: the row owns its labels and places; the label texts it is made
// from stay the caller's.
#pragma once

#include <cstddef>

#include "tui/text_rows.h"
#include "tui/widget.h"

struct tui_button_row_t {
    tui_button_row_t() = default;
    ~tui_button_row_t();
    tui_button_row_t(const tui_button_row_t &) = delete;
    tui_button_row_t &operator=(const tui_button_row_t &) = delete;

    tui_text_rows_t labels;  // one rendered label per button
    int *x = nullptr;        // column of each button's first cell
    int *y = nullptr;        // line of each button
    int count = 0;
};

// Renders count labels (none gives an empty label), every button placed at
// 0, 0; 0, or -1 when memory runs out.
int tui_button_row_init(tui_button_row_t *row, const char *const *labels, int count);

// The columns label i takes.
inline int tui_button_row_length(const tui_button_row_t *row, int i) {
    return row->labels.widths[i];
}
// The columns of all labels together.
int tui_button_row_width(const tui_button_row_t *row);

// A grid numbered column by column: button i stands in column i / rows, row
// i % rows. Columns past the given ones take the widths of columns 0, 1, ...
// again.
struct tui_button_grid_t {
    int rows;                  // buttons per column, at least 1
    int columns;               // columns with a width, at least 1
    const int *column_widths;  // columns entries
    int column_gap;            // blank cells between two columns
    int row_gap;               // blank lines between two rows
    int top;                   // line of the first row
    int border;                // added to every step to the next column
};

// Each column's widest label among its rows buttons (buttons past the last
// do not count) into widths (columns entries); returns their sum.
int tui_button_row_column_widths(const tui_button_row_t *row, int rows, int columns, int *widths);
// The first column starts at column_gap / 2; each next one column_gap +
// the width of the column before + border further right; rows row_gap + 1
// apart from top down.
void tui_button_row_place_grid(tui_button_row_t *row, const tui_button_grid_t *grid);
// One line y: button 0 at column first, each next one gap cells after the
// end of the one before.
void tui_button_row_place_line(tui_button_row_t *row, int y, int first, int gap);
// Every button to line y, its column kept.
void tui_button_row_set_line(tui_button_row_t *row, int y);

// The first button on line y whose label spans column x, the cell just
// after the label included; -1 for none.
int tui_button_row_hit(const tui_button_row_t *row, int x, int y);

// Writes every label at its place with no attribute of its own (the
// window's background shows), the current one again with highlight ORed
// in, and leaves the cursor on the current button's first cell. A current
// index outside the row highlights nothing. No refresh.
void tui_button_row_draw(WINDOW *window, const tui_button_row_t *row, int current,
                         chtype highlight);

// The button step places away from current: wrapping around the row when
// wrap is set, else -1 when the step leaves the row (the caller tells the
// direction by the sign of step). -1 for a row without buttons.
int tui_button_row_step(int current, int count, int step, int wrap);

// What a key does to a widget made of a row of buttons; each such kind
// keeps a table of its keys.
enum tui_button_action_t : int {
    TUI_BUTTON_IGNORE = 0,
    TUI_BUTTON_MOVE,         // to another button, by the kind's own rule
    TUI_BUTTON_CHOOSE,       // the current button is the result
    TUI_BUTTON_ESCAPE,       // ends the widget without a result
    TUI_BUTTON_BEEP,
    TUI_BUTTON_REDRAW_FORM,  // erases and draws the widget's form again
};

struct tui_button_key_t {
    int key;
    tui_button_action_t action;
    int columns;  // a move: by this many columns of buttons
    int buttons;  // and this many buttons
};

// A kind's side of its key handling.
struct tui_button_keys_t {
    const tui_button_key_t *table;
    size_t size;
    void (*move)(tui_widget_t *widget, const tui_button_key_t &entry);
    // Draws the buttons again (and shows them) after a key that did not end
    // the widget.
    void (*redraw)(tui_widget_t *widget);
};

// The handle_key of such a kind: the shared first steps (a key consumed by
// a binding ends the handling with result -1); Space and Enter choose the
// current button (result_value, exit NORMAL, 1), Escape ends with result
// -1; any other key acts and is handed to the post hook. After a key that
// did not end the widget the buttons are drawn again, the exit reason is
// UNDECIDED and the result -1; 0.
int tui_button_keys_handle(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int current,
                           const tui_button_keys_t *keys, int key);
