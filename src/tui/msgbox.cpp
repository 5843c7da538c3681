// The message box kind.
#include "tui/msgbox.h"

#include <algorithm>
#include <climits>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"

namespace {

// Each slot below goes through this cast and returns early when it yields nullptr, so a widget
// that is not a message box is left alone.
tui_msgbox_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_msgbox_t>(widget, TUI_KIND_MSGBOX);
}

// A move goes buttons further, round the row.
const tui_button_key_t BOX_KEYS[] = {
    {.key = 9, .action = TUI_BUTTON_MOVE, .columns = 0, .buttons = 1},
    {.key = KEY_RIGHT, .action = TUI_BUTTON_MOVE, .columns = 0, .buttons = 1},
    {.key = KEY_LEFT, .action = TUI_BUTTON_MOVE, .columns = 0, .buttons = -1},
    {.key = KEY_BACKSPACE, .action = TUI_BUTTON_MOVE, .columns = 0, .buttons = -1},
    {.key = KEY_BTAB, .action = TUI_BUTTON_MOVE, .columns = 0, .buttons = -1},
    {.key = KEY_UP, .action = TUI_BUTTON_BEEP, .columns = 0, .buttons = 0},
    {.key = KEY_DOWN, .action = TUI_BUTTON_BEEP, .columns = 0, .buttons = 0},
    {.key = ' ', .action = TUI_BUTTON_CHOOSE, .columns = 0, .buttons = 0},
    {.key = KEY_ENTER, .action = TUI_BUTTON_CHOOSE, .columns = 0, .buttons = 0},
    {.key = 27, .action = TUI_BUTTON_ESCAPE, .columns = 0, .buttons = 0},
    {.key = 12, .action = TUI_BUTTON_REDRAW_FORM, .columns = 0, .buttons = 0},
};

// The button row is the last row inside the bottom border: with box_height 7 and border_width 1 it
// is row 5, and a separator goes on row 4.
int button_line(const tui_msgbox_t *box) { return box->box_height - box->border_width - 1; }

// tui_button_row_step is given the current index, the button count and the entry's signed step. A
// negative target leaves current_button as it was, so an unusable step changes nothing.
void move_current(tui_widget_t *widget, const tui_button_key_t &entry) {
    tui_msgbox_t *box = self(widget);
    int target = tui_button_row_step(box->current_button, box->button_count, entry.buttons, 1);
    if (target >= 0)
        box->current_button = target;
}

// Only the button row is drawn again after a move, because the message rows do not change when the
// current button does.
void redraw(tui_widget_t *widget) {
    tui_msgbox_t *box = self(widget);
    tui_msgbox_draw_buttons(box);
    tui_refresh(box->window.get());
}

// This bundles the key table with the move and redraw hooks so that tui_button_keys_handle can act
// on any entry without knowing the message box.
const tui_button_keys_t KEYS = {
    .table = BOX_KEYS,
    .size = sizeof BOX_KEYS / sizeof BOX_KEYS[0],
    .move = move_current,
    .redraw = redraw,
};

}  // namespace

// The result is an integer, the chosen button's index. The save and load slots do nothing, because
// handle_key sets the result itself.
const tui_widget_ops_t TUI_MSGBOX_OPS = tui_kind_ops({
    .kind = TUI_KIND_MSGBOX,
    .result_kind = TUI_RESULT_INT,
    .draw = tui_msgbox_draw,
    .on_mouse = tui_msgbox_on_mouse,
    .erase = tui_msgbox_erase,
    .move = tui_msgbox_move,
    .handle_key = tui_msgbox_handle_key,
    .focus = tui_msgbox_focus,
    .unfocus = tui_msgbox_unfocus,
    .save_result = tui_msgbox_save_result,
    .load_result = tui_msgbox_load_result,
    .destroy = tui_msgbox_destroy,
    .set_background = tui_msgbox_set_background,
});

tui_msgbox_t *tui_msgbox_create(tui_form_t *form, int x, int y, const char *title,
                                const char *const *messages, int message_count,
                                const char *const *buttons, int button_count, chtype highlight,
                                int separator, int boxed, int shadow) {
    // A box needs at least one row and one button. Without a form, no parent window exists to put
    // it in.
    if (message_count < 1 || button_count < 1 || form == nullptr)
        return nullptr;
    auto *box = tui_widget_alloc<tui_msgbox_t>(&TUI_MSGBOX_OPS);
    if (box == nullptr)
        return nullptr;
    // Once allocated, every failure goes through tui_widget_destroy, so a half-built record is not
    // left behind.
    if (tui_text_rows_alloc(&box->messages, message_count) != 0 ||
        tui_button_row_init(&box->buttons, buttons, button_count) != 0) {
        tui_widget_destroy(box);
        return nullptr;
    }
    box->message_count = message_count;
    box->button_count = button_count;
    box->highlight = highlight;
    box->separator = separator != 0;
    // The box is set before the sizes are worked out, since border_width follows from it.
    tui_msgbox_set_box(box, boxed);
    int border = 2 * box->border_width;
    // The height is the rows, two borders, the separator and the button row, summed in long long
    // so that an overflow can be caught below. Example: 3 rows, border 1 and a separator give
    // 3+2+1+1 = 7.
    long long height = 0LL + message_count + border + box->separator + 1;
    tui_text_rows_set(&box->messages, messages, message_count);
    // The rows are given at least 10 cells of width, however short they are.
    int rows_width = std::max(tui_text_rows_widest(&box->messages), 10);
    // The labels are joined by one blank between each pair: labels 4 and 6 wide give 4+6+1 = 11.
    long long buttons_width = 0LL + tui_button_row_width(&box->buttons) + button_count - 1;
    long long inner = std::max<long long>(rows_width, buttons_width);
    if (height > INT_MAX || inner + border > INT_MAX) {
        tui_widget_destroy(box);
        return nullptr;
    }
    // The window is made as wide as tui_widget_set_title returns, starting from the inner width
    // plus both borders.
    int width = tui_widget_set_title(box, title, static_cast<int>(inner) + border);
    WINDOW *parent = form->window;
    // x and y go by address: the values left in them after the frame is placed are the ones the
    // shadow uses below.
    if (tui_frame_make(box, parent, &x, &y, width, static_cast<int>(height), TUI_FRAME_WINDOW) !=
        0) {
        tui_widget_destroy(box);
        return nullptr;
    }
    box->current_button = 0;
    box->focusable = 1;
    // The buttons are centred: a width of 14 with 11 cells of buttons starts them at column
    // (14-11)/2 = 1.
    tui_button_row_place_line(&box->buttons, button_line(box),
                              static_cast<int>((width - buttons_width) / 2), box->border_width);
    // The rows are justified to the width inside the borders.
    tui_text_rows_justify(&box->messages, width - border);
    tui_frame_make_shadow(box, shadow, x, y, TUI_FRAME_WINDOW);
    return tui_frame_register(form, box) == 0 ? box : nullptr;
}

int tui_msgbox_run(tui_msgbox_t *box, const int *keys) {
    if (box == nullptr)
        return -1;
    tui_modal_scope modal(box);
    curs_set(1);
    // The box is drawn before any key is read, so the first screen shows it. The modal scope puts
    // the previous modal widget back when this function returns.
    tui_msgbox_draw(box, box->boxed);
    // A zero from the key loop means no button was chosen. Otherwise handle_key has already stored
    // the index in result_value.
    if (tui_kind_run_keys(box, &box->exit_copy, keys, tui_modal_run_filter) == 0)
        return -1;
    return box->result_value.number;
}

// The box setting goes last, and neither the separator nor the box setting recomputes the height.
void tui_msgbox_set(tui_msgbox_t *box, chtype highlight, int separator, int boxed) {
    tui_msgbox_set_highlight(box, highlight);
    tui_msgbox_set_separator(box, separator);
    tui_msgbox_set_box(box, boxed);
}

void tui_msgbox_set_highlight(tui_msgbox_t *box, chtype highlight) {
    if (box != nullptr)
        box->highlight = highlight;
}

chtype tui_msgbox_get_highlight(const tui_msgbox_t *box) {
    return box != nullptr ? box->highlight : 0;
}

void tui_msgbox_set_separator(tui_msgbox_t *box, int separator) {
    if (box != nullptr)
        box->separator = separator != 0;
}

int tui_msgbox_get_separator(const tui_msgbox_t *box) {
    return box != nullptr ? box->separator : 0;
}

void tui_msgbox_set_box(tui_msgbox_t *box, int boxed) { tui_kind_set_box(box, boxed); }

int tui_msgbox_get_box(const tui_msgbox_t *box) { return box != nullptr ? box->boxed : 0; }

void tui_msgbox_draw_buttons(tui_msgbox_t *box) {
    if (box == nullptr || !box->window)
        return;
    WINDOW *window = box->window.get();
    int line = button_line(box);
    // The separator sits on the row above the buttons. Its tee characters at columns 0 and
    // box_width-1 join it to the side borders.
    if (box->separator) {
        chtype attr = box->box_attr;
        mvwhline(window, line - 1, 1, ACS_HLINE | attr, box->box_width - 2);
        mvwaddch(window, line - 1, 0, ACS_LTEE | attr);
        mvwaddch(window, line - 1, box->box_width - 1, ACS_RTEE | attr);
    }
    // The row's line is set again before every draw, as it also is before a hit test, so both use
    // the row that button_line gives now.
    tui_button_row_set_line(&box->buttons, line);
    tui_button_row_draw(window, &box->buttons, box->current_button, box->highlight);
}

void tui_msgbox_draw(tui_widget_t *widget, int boxed) {
    tui_msgbox_t *box = self(widget);
    if (box == nullptr)
        return;
    WINDOW *window = box->window.get();
    // The shadow is refreshed first so that the window is drawn over it.
    if (box->shadow)
        tui_refresh_shadow(box->shadow_window.get());
    if (boxed)
        tui_widget_draw_box(window, box);
    // The title is drawn after the box because it sits on the top border, which drawing the box
    // would overwrite.
    tui_widget_draw_title(window, box);
    int b = box->border_width;
    tui_text_rows_draw(window, &box->messages, b, b, box->messages.count);
    tui_msgbox_draw_buttons(box);
    tui_refresh(window);
}

// x and y arrive relative to the window, and only a click on the button row is taken.
// TUI_KEY_CLICK is what the run treats as Enter.
int tui_msgbox_on_mouse(tui_widget_t *widget, int x, int y, mmask_t) {
    tui_msgbox_t *box = self(widget);
    if (box == nullptr || y != button_line(box))
        return KEY_MOUSE;
    tui_button_row_set_line(&box->buttons, y);
    int hit = tui_button_row_hit(&box->buttons, x, y);
    if (hit < 0)
        return KEY_MOUSE;
    box->current_button = hit;
    // Shown at once: a caller that keeps the box open draws it only later.
    tui_msgbox_draw_buttons(box);
    tui_refresh(box->window.get());
    return TUI_KEY_CLICK;
}

void tui_msgbox_erase(tui_widget_t *widget) {
    tui_msgbox_t *box = self(widget);
    if (box != nullptr)
        tui_frame_erase(box, {box->window.get(), box->shadow_window.get()});
}

void tui_msgbox_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_msgbox_t *box = self(widget);
    if (box == nullptr || !box->window)
        return;
    tui_frame_move_shadowed(box, x, y, relative);
    if (refresh)
        tui_msgbox_draw(box, box->boxed);
}

int tui_msgbox_handle_key(tui_widget_t *widget, int key) {
    tui_msgbox_t *box = self(widget);
    if (box == nullptr)
        return 0;
    // The exit reason goes to exit_copy, which is the same field tui_msgbox_run passes to its key
    // loop.
    return tui_button_keys_handle(box, &box->exit_copy, box->current_button, &KEYS, key);
}

// Focus and unfocus both redraw the whole box.
void tui_msgbox_focus(tui_widget_t *widget) {
    if (tui_msgbox_t *box = self(widget))
        tui_msgbox_draw(box, box->boxed);
}

void tui_msgbox_unfocus(tui_widget_t *widget) {
    if (tui_msgbox_t *box = self(widget))
        tui_msgbox_draw(box, box->boxed);
}

void tui_msgbox_save_result(tui_widget_t *) {}

void tui_msgbox_load_result(tui_widget_t *) {}

// The bindings and the form's registration are removed here.
void tui_msgbox_destroy(tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    tui_clear_bindings(TUI_KIND_MSGBOX, widget);
    tui_form_unregister(TUI_KIND_MSGBOX, widget);
}

// Only the main window takes the attribute; the shadow keeps its own.
void tui_msgbox_set_background(tui_widget_t *widget, chtype attr) {
    if (tui_msgbox_t *box = self(widget))
        tui_frame_background({box->window.get()}, attr);
}
