// The spin box: creation, the value's field, keys, setters and editing.
#include "tui/spinbox.h"

#include <algorithm>
#include <string>

#include "tui/draw.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/util.h"

namespace {

// Every slot below goes through this cast and does nothing (or returns 0) when it yields null, so
// a widget of another kind is ignored.
tui_spinbox_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_spinbox_t>(widget, TUI_KIND_SPINBOX);
}

// The field's cell at a column holds a blank (or lies outside the field).
bool blank_at(tui_spinbox_t *spinbox, int column) {
    // A column outside the field counts as blank, so the neighbour test in
    // tui_spinbox_edit_position_ok needs no bounds check of its own.
    WINDOW *field = spinbox->field_window.get();
    if (column < 0 || column >= getmaxx(field))
        return true;
    return (mvwinch(field, 0, column) & A_CHARTEXT) == ' ';
}

// The hooks that the shared key handler calls back; no_result is the -1 that
// tui_spinbox_handle_key and tui_spinbox_run take to mean that the key did not end the spin box.
const tui_range_field_keys_t<int> SPINBOX_KEYS = {
    .draw_field =
        [](tui_widget_t *w) { tui_spinbox_draw_value(static_cast<tui_spinbox_t *>(w)); },
    .set_edit_position =
        [](tui_widget_t *w, int p) {
            tui_spinbox_set_edit_position(static_cast<tui_spinbox_t *>(w), p);
        },
    .apply_edit =
        [](tui_widget_t *w, int key) {
            return tui_spinbox_apply_edit(static_cast<tui_spinbox_t *>(w), key);
        },
    .no_result = -1,
};

}  // namespace

const tui_widget_ops_t TUI_SPINBOX_OPS = tui_kind_ops({
    .kind = TUI_KIND_SPINBOX,
    .result_kind = TUI_RESULT_INT,
    .draw = tui_spinbox_draw,
    .on_mouse = tui_spinbox_on_mouse,
    .erase = tui_spinbox_erase,
    .move = tui_spinbox_move,
    .handle_key = tui_spinbox_handle_key,
    .focus = tui_spinbox_focus,
    .unfocus = tui_spinbox_unfocus,
    .save_result = tui_spinbox_save_result,
    .load_result = tui_spinbox_load_result,
    .destroy = tui_spinbox_destroy,
    .set_background = tui_spinbox_set_background,
});

tui_spinbox_t *tui_spinbox_create(tui_form_t *form, int x, int y, const char *title,
                                  const char *label, chtype field_attr, int field_width,
                                  int start, int low, int high, int increment,
                                  int fast_increment, int boxed, int shadow) {
    if (form == nullptr)
        return nullptr;
    // The border flag is set before the field opens, so the frame is opened with it already in
    // place.
    auto *spinbox = tui_widget_alloc<tui_spinbox_t>(&TUI_SPINBOX_OPS);
    if (spinbox == nullptr)
        return nullptr;
    tui_spinbox_set_box(spinbox, boxed);
    // A label takes two columns beside it whatever the border.
    if (tui_range_field_open<int>(spinbox, form, x, y, title, label, field_width, 2, shadow) !=
        0) {
        tui_widget_destroy(spinbox);
        return nullptr;
    }
    spinbox->field_attr = field_attr;
    spinbox->increment = increment;
    spinbox->fast_increment = fast_increment;
    // Bounds go in before the start value, so the start is clamped into the new bounds and not
    // into the defaults.
    tui_range_set_bounds<int>(spinbox, low, high);
    tui_range_set_value<int>(spinbox, start);
    spinbox->focusable = 1;
    tui_range_bind_keys(TUI_KIND_SPINBOX, spinbox);
    // On a failed registration the caller gets null.
    return tui_frame_register(form, spinbox) == 0 ? spinbox : nullptr;
}

int tui_spinbox_run(tui_spinbox_t *spinbox, const int *keys) {
    if (self(spinbox) == nullptr)
        return -1;
    tui_spinbox_draw(spinbox, spinbox->boxed);
    // Only an end by Tab or Enter (1) gives the value that handle_key left in result_value; Escape
    // or a key list that runs out gives -1.
    int ended = tui_range_field_run(spinbox, &spinbox->exit_copy, keys);
    return ended == 1 ? spinbox->result_value.number : -1;
}

void tui_spinbox_set(tui_spinbox_t *spinbox, int low, int high, int value, int boxed) {
    if (spinbox == nullptr)
        return;
    // Range first, then value: with range 1..10 and value 15 the value lands on 10, not on
    // whatever the old range allowed.
    tui_spinbox_set_range(spinbox, low, high);
    tui_spinbox_set_value(spinbox, value);
    tui_spinbox_set_box(spinbox, boxed);
}

void tui_spinbox_set_value(tui_spinbox_t *spinbox, int value) {
    if (spinbox != nullptr)
        tui_range_set_value<int>(spinbox, value);
}

int tui_spinbox_get_value(const tui_spinbox_t *spinbox) {
    // Null reads as 0, the same as a real value of 0.
    return spinbox != nullptr ? spinbox->value : 0;
}

void tui_spinbox_set_range(tui_spinbox_t *spinbox, int low, int high) {
    if (spinbox != nullptr)
        tui_range_set_bounds<int>(spinbox, low, high);
}

int tui_spinbox_get_low(const tui_spinbox_t *spinbox) {
    return spinbox != nullptr ? spinbox->low : 0;
}

int tui_spinbox_get_high(const tui_spinbox_t *spinbox) {
    return spinbox != nullptr ? spinbox->high : 0;
}

int tui_spinbox_set_box(tui_spinbox_t *spinbox, int boxed) {
    return tui_range_field_set_box(spinbox, boxed);
}

int tui_spinbox_get_box(const tui_spinbox_t *spinbox) {
    return spinbox != nullptr ? spinbox->boxed : 0;
}

void tui_spinbox_clamp_value(tui_spinbox_t *spinbox) {
    // Beeps only when the clamp actually moved the value.
    if (spinbox != nullptr && tui_range_clamp<int>(spinbox))
        tui_beep();
}

void tui_spinbox_place_cursor(tui_spinbox_t *spinbox, int position) {
    if (spinbox != nullptr && spinbox->field_window)
        wmove(spinbox->field_window.get(), 0, spinbox->field_width - position - 1);
}

int tui_spinbox_edit_position_ok(tui_spinbox_t *spinbox, int position) {
    if (spinbox == nullptr || !spinbox->field_window || position < 1 ||
        position > spinbox->field_width - 1)
        return 0;
    // With width 8 and value 42 at columns 5 and 6, positions 1 and 2 land on the digits; position
    // 3 lands on blank column 4 beside the 4 and is accepted so a digit can go in front; position
    // 4 finds two blanks and is refused.
    int column = spinbox->field_width - position - 1;
    if (!blank_at(spinbox, column))
        return 1;
    return position > 1 && !blank_at(spinbox, column + 1);
}

void tui_spinbox_set_edit_position(tui_spinbox_t *spinbox, int position) {
    if (spinbox == nullptr)
        return;
    // Negative positions fail the test and beep; only 0 or an accepted positive position is
    // stored.
    if (position == 0 || (position > 0 && tui_spinbox_edit_position_ok(spinbox, position)))
        spinbox->edit_position = position;
    else
        tui_beep();
}

int tui_spinbox_remove_char(char *text, int position) {
    return tui_range_remove_char(text, position);
}

int tui_spinbox_apply_edit(tui_spinbox_t *spinbox, int key) {
    if (spinbox == nullptr || !spinbox->field_window)
        return 0;
    int width = spinbox->field_width;
    // Edit position 0 gives column width - 1, the right-edge blank, so a typed digit there is
    // appended to the value.
    int column = width - spinbox->edit_position - 1;
    if (column < 0 || column >= width)
        return 0;
    // The field as drawn, and a blank after it.
    std::string text(static_cast<size_t>(width) + 1, ' ');
    // mvwinnstr ends what it read with a NUL; the replace below turns it and anything after it
    // into blanks.
    int read = mvwinnstr(spinbox->field_window.get(), 0, 0, text.data(), width);
    if (read < 0)
        return 0;
    std::replace(text.begin(), text.begin() + width, '\0', ' ');
    text.resize(static_cast<size_t>(width));
    text += ' ';
    // A refused edit or a text that does not parse leaves the value and the drawn field untouched.
    if (!tui_range_edit_text(text.data(), column, key))
        return 0;
    int value = 0;
    if (!tui_range_parse<int>(spinbox, text.c_str(), &value))
        return 0;
    // The setter clamps, but the parse has already checked the bounds, so the parsed number is
    // taken as it is.
    tui_spinbox_set_value(spinbox, value);
    return 1;
}

void tui_spinbox_draw_value(tui_spinbox_t *spinbox) {
    if (spinbox == nullptr || !spinbox->field_window)
        return;
    WINDOW *field = spinbox->field_window.get();
    // Cleared first, so a shorter value leaves no digits of the longer one behind it.
    werase(field);
    std::string text = std::to_string(spinbox->value);
    int length = static_cast<int>(text.size());
    // Ends one column before the right edge; what lies left of column 0 is
    // not shown.
    int column = spinbox->field_width - length - 1;
    // When the text is wider than the field the column goes negative; drawing starts at 0 with
    // that many leading characters skipped, so the right end keeps its place.
    int skip = std::max(0, -column);
    tui_put_chars_attr(field, std::max(column, 0), 0, text.c_str(), spinbox->field_attr,
                       TUI_POS_HORIZONTAL, skip, length);
    // The cursor is put back after the text is drawn, since writing the text moves it.
    tui_spinbox_place_cursor(spinbox, spinbox->edit_position);
    tui_refresh(field);
}

void tui_spinbox_draw(tui_widget_t *widget, int boxed) {
    tui_spinbox_t *spinbox = self(widget);
    if (spinbox == nullptr)
        return;
    // The frame, title and label come from the shared field; the value is drawn on top of them.
    tui_range_field_draw<int>(spinbox, boxed);
    tui_spinbox_draw_value(spinbox);
}

// A click anywhere in the spin box reads as a click key; the position and the button state are not
// used.
int tui_spinbox_on_mouse(tui_widget_t *, int, int, mmask_t) { return TUI_KEY_CLICK; }

void tui_spinbox_erase(tui_widget_t *widget) {
    if (tui_spinbox_t *spinbox = self(widget))
        tui_range_field_erase<int>(spinbox);
}

void tui_spinbox_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_spinbox_t *spinbox = self(widget);
    if (spinbox == nullptr)
        return;
    tui_range_field_move<int>(spinbox, x, y, relative);
    // Without refresh the window is moved but not redrawn, and a later draw has to show it.
    if (refresh)
        tui_spinbox_draw(spinbox, spinbox->boxed);
}

int tui_spinbox_handle_key(tui_widget_t *widget, int key) {
    tui_spinbox_t *spinbox = self(widget);
    if (spinbox == nullptr)
        return 0;
    int result = tui_range_field_key<int>(spinbox, key, SPINBOX_KEYS);
    // Stored after every key, so result_value holds -1 unless this key ended the spin box with a
    // value.
    spinbox->result_value.number = result;
    return result != -1;
}

void tui_spinbox_focus(tui_widget_t *widget) {
    // Gaining focus only redraws; the key handler holds the edit state.
    if (self(widget) != nullptr)
        tui_spinbox_draw(widget, widget->boxed);
}

void tui_spinbox_unfocus(tui_widget_t *widget) {
    if (self(widget) != nullptr)
        tui_spinbox_draw(widget, widget->boxed);
}

// The result lives in result_value, written by handle_key, so there is nothing to save here or
// load back.
void tui_spinbox_save_result(tui_widget_t *) {}

void tui_spinbox_load_result(tui_widget_t *) {}

void tui_spinbox_destroy(tui_widget_t *widget) {
    // The registry no longer holds the widget here: only its kind is checked.
    if (tui_widget_kind_valid(widget, TUI_KIND_SPINBOX))
        tui_range_field_release<int>(static_cast<tui_spinbox_t *>(widget), TUI_KIND_SPINBOX);
}

void tui_spinbox_set_background(tui_widget_t *widget, chtype attr) {
    // The shared field applies the attribute.
    if (tui_spinbox_t *spinbox = self(widget))
        tui_range_field_background<int>(spinbox, attr);
}
