// The label kind.
#include "tui/label.h"

#include <algorithm>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"

namespace {

// Null unless the widget is live and its ops table says label, so every slot below quietly does
// nothing for any other widget.
tui_label_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_label_t>(widget, TUI_KIND_LABEL);
}

// Columns inside the border. This can be 0 or less when the box leaves none, which the draw slot
// checks before it places the marker.
int inner_width(const tui_label_t *label) { return label->box_width - 2 * label->border_width; }

// Rows that the window can show.
int room(const tui_label_t *label) { return label->box_height - 2 * label->border_width; }

}  // namespace

// tui_kind_ops adds the seven shared box setters. The designated initializers must follow the
// field order declared in tui_widget_ops_t.
const tui_widget_ops_t TUI_LABEL_OPS = tui_kind_ops({
    .kind = TUI_KIND_LABEL,
    .result_kind = TUI_RESULT_NONE,
    .draw = tui_label_draw,
    .on_mouse = tui_label_on_mouse,
    .erase = tui_label_erase,
    .move = tui_label_move,
    .handle_key = tui_label_handle_key,
    .focus = tui_label_focus,
    .unfocus = tui_label_unfocus,
    .save_result = tui_label_save_result,
    .load_result = tui_label_load_result,
    .destroy = tui_label_destroy,
    .set_background = tui_label_set_background,
});

tui_label_t *tui_label_create(tui_form_t *form, int x, int y, const char *const *rows, int count,
                              int boxed, int shadow) {
    if (count < 1 || form == nullptr)
        return nullptr;
    auto *label = tui_widget_alloc<tui_label_t>(&TUI_LABEL_OPS);
    if (label == nullptr)
        return nullptr;
    // The row storage is sized once here, to count, so later updates cannot hold more rows than
    // this.
    if (tui_text_rows_alloc(&label->rows, count) != 0) {
        tui_widget_destroy(label);
        return nullptr;
    }
    // Sets border_width, which the width and height below are measured with, so it must come
    // before them.
    tui_label_set_box(label, boxed);
    tui_text_rows_set(&label->rows, rows, count);
    int border = 2 * label->border_width;
    int width = tui_text_rows_widest(&label->rows) + border;
    // The offsets keep the uncut width.
    tui_text_rows_justify(&label->rows, width - border);
    // Example: three rows in a box give a height of 3 + 2 = 5.
    int height = count + border;
    WINDOW *parent = form->window;
    // May change width and height through their pointers, which is why rows_cut is decided from
    // the window's room rather than from count alone.
    tui_frame_cut(parent, &width, &height);
    // A label of empty rows still has a window, of one blank column, for
    // the text that an update brings.
    width = std::max(width, 1);
    if (tui_frame_make(label, parent, &x, &y, width, height, TUI_FRAME_WINDOW) != 0) {
        tui_widget_destroy(label);
        return nullptr;
    }
    label->x = x;
    label->y = y;
    // Decided after the window is made, so room uses its settled height. Five rows in a boxed
    // label of height 4 leave room for 2, so the marker shows.
    label->rows_cut = count > room(label);
    tui_frame_make_shadow(label, shadow, x, y, TUI_FRAME_WINDOW);
    // Null when registration fails.
    return tui_frame_register(form, label) == 0 ? label : nullptr;
}

void tui_label_set_lines(tui_label_t *label, const char *const *rows, int count) {
    if (label == nullptr)
        return;
    // left_out counts the rows given beyond the room fixed at creation; those rows are dropped.
    int left_out = tui_text_rows_set(&label->rows, rows, count);
    tui_text_rows_justify(&label->rows, inner_width(label));
    // Example: a label made for 4 rows in a window with room for 3, given 4 rows: left_out is 0,
    // but 4 > 3 keeps the marker.
    label->rows_cut = left_out > 0 || label->rows.count > room(label);
    // Erased before drawing so that no cell of the old rows outlives the new ones.
    tui_label_erase(label);
    tui_label_draw(label, label->boxed);
}

int tui_label_set_box(tui_label_t *label, int boxed) { return tui_kind_set_box(label, boxed); }

// The rows are redrawn under the old box setting; a changed boxed value shows at the next draw.
void tui_label_set(tui_label_t *label, const char *const *rows, int count, int boxed) {
    tui_label_set_lines(label, rows, count);
    tui_label_set_box(label, boxed);
}

// The cells stay owned by the label. A null label gives null and a count of 0.
chtype **tui_label_get_lines(tui_label_t *label, int *count) {
    if (count != nullptr)
        *count = label != nullptr ? label->rows.count : 0;
    return label != nullptr ? label->rows.cells : nullptr;
}

int tui_label_get_box(const tui_label_t *label) { return label != nullptr ? label->boxed : 0; }

void tui_label_run(tui_label_t *label) {
    if (label != nullptr)
        tui_label_draw(label, label->boxed);
}

// A character whose low byte is 0 (0x100, say) ends the loop after one read, whatever key came.
signed char tui_label_wait_key(tui_label_t *label, int character) {
    if (label == nullptr)
        return -1;
    int key;
    do
        key = tui_run_read_key(label, nullptr);
    while ((character & 0xff) != 0 && key != character && key != TUI_RUN_ENDS_UNDECIDED);
    // TUI_RUN_ENDS_UNDECIDED is -1; its low byte 0xff converts to signed char -1, the undecided
    // result.
    return static_cast<signed char>(key & 0xff);
}

// The second argument is unused; the label's own boxed field decides whether a box is drawn.
void tui_label_draw(tui_widget_t *widget, int) {
    tui_label_t *label = self(widget);
    if (label == nullptr)
        return;
    WINDOW *window = label->window.get();
    tui_refresh_shadow(label->shadow_window.get());
    if (label->boxed)
        tui_widget_draw_box(window, label);
    int b = label->border_width;
    tui_text_rows_draw(window, &label->rows, b, b, label->rows.count);
    // Rows beyond the window's room are not counted, so the marker lands on the last row that is
    // visible.
    int shown = std::min(label->rows.count, room(label));
    // Example: boxed, box_width 20, three rows shown: the arrow goes at row 3, column 18, the last
    // column inside the border.
    if (label->rows_cut && shown > 0 && inner_width(label) > 0)
        mvwaddch(window, b + shown - 1, label->box_width - b - 1, ACS_DARROW);
    tui_refresh(window);
}

// Any click on a label is reported as TUI_KEY_CLICK, whatever its place or buttons.
int tui_label_on_mouse(tui_widget_t *, int, int, mmask_t) { return TUI_KEY_CLICK; }

void tui_label_erase(tui_widget_t *widget) {
    tui_label_t *label = self(widget);
    if (label != nullptr)
        tui_frame_erase(label, {label->window.get(), label->shadow_window.get()});
}

void tui_label_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_label_t *label = self(widget);
    if (label == nullptr || !label->window)
        return;
    WINDOW *window = label->window.get();
    tui_frame_move_shadowed(label, x, y, relative);
    // Read back from the window, so x and y hold where curses placed it after the move.
    label->x = getbegx(window);
    label->y = getbegy(window);
    if (refresh)
        tui_label_draw(label, label->boxed);
}

int tui_label_handle_key(tui_widget_t *, int) { return 0; }

void tui_label_focus(tui_widget_t *) {}

void tui_label_unfocus(tui_widget_t *) {}

void tui_label_save_result(tui_widget_t *) {}

void tui_label_load_result(tui_widget_t *) {}

// Takes the widget out of the key bindings and the form by the label kind; only null is turned
// away here.
void tui_label_destroy(tui_widget_t *widget) {
    if (widget == nullptr)
        return;
    tui_clear_bindings(TUI_KIND_LABEL, widget);
    tui_form_unregister(TUI_KIND_LABEL, widget);
}

// Only the main window gets the attribute; the shadow window is left as it was.
void tui_label_set_background(tui_widget_t *widget, chtype attr) {
    tui_label_t *label = self(widget);
    if (label != nullptr)
        tui_frame_background({label->window.get()}, attr);
}
