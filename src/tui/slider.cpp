// The slider: creation, the bar, keys, the value's setters and its editing.
#include "tui/slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tui/draw.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/markup.h"
#include "tui/util.h"

namespace {

// Digits after the point that the value's text uses at most.
constexpr int MOST_DIGITS = 30;

// Casts to a slider only when the kind is TUI_KIND_SLIDER. A nullptr result makes the callers
// return early.
tui_slider_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_slider_t>(widget, TUI_KIND_SLIDER);
}

std::string value_text(const tui_slider_t *slider, float value) {
    // Digits are capped at MOST_DIGITS, so even the widest float with 30 decimals fits the
    // 512-byte buffer.
    int digits = std::min(slider->digits, MOST_DIGITS);
    char text[512];
    int n = std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(value));
    // A negative snprintf result gives an empty string, and a longer one is cut to the buffer. For
    // example, 3.14159 with 2 digits gives "3.14".
    return std::string(text, static_cast<size_t>(std::clamp(n, 0, int(sizeof text) - 1)));
}

// Cells of the bar that the value fills: none at low (or for a range of no
// width), all at high.
int filled_cells(const tui_slider_t *slider) {
    // The difference is worked out in double so that a high - low beyond float range does not
    // overflow. A NaN span or done fails the > tests and fills nothing.
    double span = static_cast<double>(slider->high) - slider->low;
    double done = static_cast<double>(slider->value) - slider->low;
    if (!(span > 0) || !std::isfinite(span) || !(done > 0))
        return 0;
    // For example, low 0, high 10, value 2.5 and width 20 fill 5 cells. A value above high gives
    // cells >= width, which fills the whole bar.
    double cells = done * slider->field_width / span;
    if (!(cells < slider->field_width))
        return slider->field_width;
    return static_cast<int>(cells);
}

// 1 when the cell that the edit position addresses can be reached and holds
// no blank.
bool edit_cell_filled(tui_slider_t *slider, int position) {
    if (!tui_slider_place_cursor(slider, position))
        return false;
    // winch reads the cell under the cursor that place_cursor has just moved.
    return (winch(slider->field_window.get()) & A_CHARTEXT) != ' ';
}

const tui_range_field_keys_t<float> SLIDER_KEYS = {
    .draw_field = [](tui_widget_t *w) { tui_slider_draw_bar(static_cast<tui_slider_t *>(w)); },
    .set_edit_position =
        [](tui_widget_t *w, int p) {
            tui_slider_set_edit_position(static_cast<tui_slider_t *>(w), p);
        },
    .apply_edit =
        [](tui_widget_t *w, int key) {
            return tui_slider_apply_edit(static_cast<tui_slider_t *>(w), key);
        },
    .no_result = 0.0f,
};

}  // namespace

// TUI_RESULT_FLOAT matches result_value.real, which handle_key fills.
const tui_widget_ops_t TUI_SLIDER_OPS = tui_kind_ops({
    .kind = TUI_KIND_SLIDER,
    .result_kind = TUI_RESULT_FLOAT,
    .draw = tui_slider_draw,
    .on_mouse = tui_slider_on_mouse,
    .erase = tui_slider_erase,
    .move = tui_slider_move,
    .handle_key = tui_slider_handle_key,
    .focus = tui_slider_focus,
    .unfocus = tui_slider_unfocus,
    .save_result = tui_slider_save_result,
    .load_result = tui_slider_load_result,
    .destroy = tui_slider_destroy,
    .set_background = tui_slider_set_background,
});

tui_slider_t *tui_slider_create(tui_form_t *form, int x, int y, const char *title,
                                const char *label, chtype filler, int field_width, float start,
                                float low, float high, float increment, float fast_increment,
                                int digits, int boxed, int shadow) {
    if (form == nullptr)
        return nullptr;
    auto *slider = tui_widget_alloc<tui_slider_t>(&TUI_SLIDER_OPS);
    if (slider == nullptr)
        return nullptr;
    // The border and digits are set before the field opens, because the field is sized with 2 *
    // border_width.
    tui_slider_set_box(slider, boxed);
    tui_slider_set_digits(slider, digits);
    if (tui_range_field_open<float>(slider, form, x, y, title, label, field_width,
                                    2 * slider->border_width, shadow) != 0) {
        tui_widget_destroy(slider);
        return nullptr;
    }
    slider->filler = filler;
    slider->increment = increment;
    slider->fast_increment = fast_increment;
    // The bounds are set before the start value, so the value is placed within the new range.
    tui_range_set_bounds<float>(slider, low, high);
    tui_range_set_value<float>(slider, start);
    slider->focusable = 1;
    tui_range_bind_keys(TUI_KIND_SLIDER, slider);
    return tui_frame_register(form, slider) == 0 ? slider : nullptr;
}

float tui_slider_run(tui_slider_t *slider, const int *keys) {
    if (self(slider) == nullptr)
        return 0.0f;
    tui_slider_draw(slider, slider->boxed);
    int ended = tui_range_field_run(slider, &slider->exit_copy, keys);
    // Only an end code of 1 returns the chosen value. Any other end returns 0.0f.
    return ended == 1 ? slider->result_value.real : 0.0f;
}

void tui_slider_set(tui_slider_t *slider, float low, float high, float value, int boxed) {
    // This checks only for null, not for the widget's kind.
    if (slider == nullptr)
        return;
    tui_slider_set_range(slider, low, high);
    tui_slider_set_value(slider, value);
    tui_slider_set_box(slider, boxed);
}

void tui_slider_set_range(tui_slider_t *slider, float low, float high) {
    if (slider != nullptr)
        tui_range_set_bounds<float>(slider, low, high);
}

void tui_slider_set_value(tui_slider_t *slider, float value) {
    if (slider != nullptr)
        tui_range_set_value<float>(slider, value);
}

void tui_slider_clamp_value(tui_slider_t *slider) {
    // Beeps whenever tui_range_clamp reports true for the current value.
    if (slider != nullptr && tui_range_clamp<float>(slider))
        tui_beep();
}

float tui_slider_get_value(const tui_slider_t *slider) {
    return slider != nullptr ? slider->value : 0.0f;
}

float tui_slider_get_low(const tui_slider_t *slider) {
    return slider != nullptr ? slider->low : 0.0f;
}

float tui_slider_get_high(const tui_slider_t *slider) {
    return slider != nullptr ? slider->high : 0.0f;
}

void tui_slider_set_digits(tui_slider_t *slider, int digits) {
    // A negative digit count is stored as 0.
    if (slider != nullptr)
        slider->digits = std::max(digits, 0);
}

int tui_slider_get_digits(const tui_slider_t *slider) {
    return slider != nullptr ? slider->digits : 0;
}

void tui_slider_set_box(tui_slider_t *slider, int boxed) {
    tui_range_field_set_box(slider, boxed);
}

int tui_slider_get_box(const tui_slider_t *slider) {
    return slider != nullptr ? slider->boxed : 0;
}

int tui_slider_value_width(const tui_slider_t *slider, float value) {
    // This is the length of the value's text. For example, 12.5 with 2 digits is "12.50", which is
    // 5.
    return slider != nullptr ? static_cast<int>(value_text(slider, value).size()) : 0;
}

int tui_slider_place_cursor(tui_slider_t *slider, int position) {
    if (slider == nullptr || !slider->field_window)
        return 0;
    // position counts back from the end of the value's text, which follows field_width columns.
    // For example, with field_width 10, a 5-character text and position 3, the column is 12. long
    // long keeps the sum from overflowing.
    long long column = static_cast<long long>(slider->field_width) +
                       tui_slider_value_width(slider, slider->value) - position;
    // Columns outside the field window fail without moving the cursor.
    if (column < 0 || column >= getmaxx(slider->field_window.get()))
        return 0;
    return wmove(slider->field_window.get(), 0, static_cast<int>(column)) == OK;
}

int tui_slider_edit_position_ok(tui_slider_t *slider, int position) {
    // Only positions strictly between 0 and field_width can be edited.
    if (slider == nullptr || position <= 0 || position >= slider->field_width)
        return 0;
    // The cell at position, or the one one column to its right (position - 1), must hold a
    // character, so the edit stays at or just past the digits.
    return edit_cell_filled(slider, position) ||
           (position > 1 && edit_cell_filled(slider, position - 1));
}

void tui_slider_set_edit_position(tui_slider_t *slider, int position) {
    if (slider == nullptr)
        return;
    // 0 is always accepted. Negative positions, and positive ones that fail the check, only beep.
    if (position == 0 || (position > 0 && tui_slider_edit_position_ok(slider, position)))
        slider->edit_position = position;
    else
        tui_beep();
}

int tui_slider_remove_char(char *text, int index) { return tui_range_remove_char(text, index); }

int tui_slider_apply_edit(tui_slider_t *slider, int key) {
    if (slider == nullptr || slider->edit_position <= 0)
        return 0;
    // The value's text as the edit position addresses it: blanks in front
    // when the position lies left of it, and one blank after it.
    std::string number = value_text(slider, slider->value);
    int width = static_cast<int>(number.size());
    // For example, with "3.14" and edit_position 6, lead is 2 and the text is "  3.14 ", so index
    // 0 edits the first blank. edit_position 1 gives index 3, the '4'.
    int lead = std::max(0, slider->edit_position - width);
    std::string text = std::string(static_cast<size_t>(lead), ' ') + number + " ";
    int index = lead + width - slider->edit_position;
    // A key that the edit rejects changes nothing.
    if (!tui_range_edit_text(text.data(), index, key))
        return 0;
    float value = 0.0f;
    // Text that does not parse leaves the value unchanged.
    if (!tui_range_parse<float>(slider, text.c_str(), &value))
        return 0;
    tui_slider_set_value(slider, value);
    return 1;
}

void tui_slider_draw_bar(tui_slider_t *slider) {
    if (slider == nullptr || !slider->field_window)
        return;
    WINDOW *field = slider->field_window.get();
    werase(field);
    chtype cell = slider->filler;
    // A filler with no character gets a blank, so its attributes still paint the filled cells.
    if ((cell & A_CHARTEXT) == 0)
        cell |= ' ';
    int filled = filled_cells(slider);
    if (filled > 0)
        mvwhline(field, 0, 0, cell, filled);
    // The cursor is parked at the edit position after the bar is drawn, so the refresh leaves it
    // there.
    tui_slider_place_cursor(slider, slider->edit_position);
    tui_refresh(field);
}

void tui_slider_draw(tui_widget_t *widget, int boxed) {
    tui_slider_t *slider = self(widget);
    if (slider == nullptr)
        return;
    // The frame and label are drawn first, then the bar inside the field window.
    tui_range_field_draw<float>(slider, boxed);
    tui_slider_draw_bar(slider);
}

// Every click is reported the same way, whatever its position or buttons.
int tui_slider_on_mouse(tui_widget_t *, int, int, mmask_t) { return TUI_KEY_CLICK; }

void tui_slider_erase(tui_widget_t *widget) {
    if (tui_slider_t *slider = self(widget))
        tui_range_field_erase<float>(slider);
}

void tui_slider_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    tui_slider_t *slider = self(widget);
    if (slider == nullptr)
        return;
    tui_range_field_move<float>(slider, x, y, relative);
    if (refresh)
        tui_slider_draw(slider, slider->boxed);
}

int tui_slider_handle_key(tui_widget_t *widget, int key) {
    tui_slider_t *slider = self(widget);
    if (slider == nullptr)
        return 0;
    float result = tui_range_field_key<float>(slider, key, SLIDER_KEYS);
    // A result of 0.0f means the key did not end the slider. Any other value counts as ended, and
    // 1 is returned.
    slider->result_value.real = result;
    return result != 0.0f;
}

void tui_slider_focus(tui_widget_t *widget) {
    if (self(widget) == nullptr)
        return;
    // Hides the terminal cursor while the slider has the focus.
    curs_set(0);
    tui_slider_draw(widget, widget->boxed);
}

void tui_slider_unfocus(tui_widget_t *widget) {
    if (self(widget) != nullptr)
        tui_slider_draw(widget, widget->boxed);
}

void tui_slider_save_result(tui_widget_t *) {}

void tui_slider_load_result(tui_widget_t *) {}

void tui_slider_destroy(tui_widget_t *widget) {
    // The registry no longer holds the widget here: only its kind is checked.
    if (tui_widget_kind_valid(widget, TUI_KIND_SLIDER))
        tui_range_field_release<float>(static_cast<tui_slider_t *>(widget), TUI_KIND_SLIDER);
}

void tui_slider_set_background(tui_widget_t *widget, chtype attr) {
    // The attribute goes to the slider's windows through the range field helper.
    if (tui_slider_t *slider = self(widget))
        tui_range_field_background<float>(slider, attr);
}
