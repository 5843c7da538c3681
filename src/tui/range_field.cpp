// The labelled field of the slider and the spin box.
#include "tui/range_field.h"

#include <algorithm>

#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/markup.h"
#include "tui/util.h"

int tui_range_field_set_box(tui_widget_t *widget, int boxed) {
    return tui_kind_set_box(widget, boxed);
}

template <class T>
int tui_range_field_open(tui_range_field_t<T> *widget, tui_form_t *form, int x, int y,
                         const char *title, const char *label, int field_width,
                         int label_padding, int shadow) {
    WINDOW *parent = form->window;
    int border = widget->border_width;
    widget->box_height = 2 * border + 1;
    // A form without a window gives -1 as the parent width to tui_resolve_size.
    int parent_width = parent != nullptr ? getmaxx(parent) : -1;
    widget->field_width = tui_resolve_size(parent_width, field_width, 0);
    int padding = 2 * border;
    // With a label, label_padding replaces the border padding around the content.
    if (label != nullptr) {
        widget->label_cells.reset(tui_markup_to_cells(label, &widget->label_length, nullptr));
        if (!widget->label_cells)
            return -1;
        padding = label_padding;
    }
    int content = widget->field_width + widget->label_length + padding;
    widget->box_width = tui_widget_set_title(widget, title, content);
    widget->box_height += widget->title_count;
    // The cut may shrink the box to fit the parent, so the field is fitted again to what is left.
    tui_frame_cut(parent, &widget->box_width, &widget->box_height);
    // Label and both borders come off the box width: a 20-wide box with a 6-cell label and border
    // 1 leaves at most 12 field cells.
    widget->field_width =
        std::min(widget->field_width, widget->box_width - widget->label_length - 2 * border);
    if (widget->field_width <= 0)
        return -1;
    // Centred under a wider title, within what the cut left.
    content = std::min(content, widget->field_width + widget->label_length + padding);
    // Example: field 10, label 6, padding 2 give content 18; a title that widens the box to 24
    // gives shift (24 - 18) / 2 = 3.
    int shift = std::max(0, (widget->box_width - content) / 2);
    // tui_frame_make takes x and y by address and leaves the placed position there; subwin takes
    // screen coordinates, so the rows and columns below are offsets from it.
    if (tui_frame_make(widget, parent, &x, &y, widget->box_width, widget->box_height,
                       TUI_FRAME_WINDOW) != 0)
        return -1;
    WINDOW *window = widget->window.get();
    int row = y + widget->title_count + border;
    if (widget->label_length > 0) {
        widget->label_window.reset(
            subwin(window, 1, widget->label_length, row, x + shift + border));
        if (!widget->label_window)
            return -1;
    }
    widget->field_window.reset(subwin(window, 1, widget->field_width, row,
                                      x + widget->label_length + shift + border));
    if (!widget->field_window)
        return -1;
    // Keypad mode lets arrow and page keys read on the field window arrive as single KEY_ codes.
    keypad(widget->field_window.get(), TRUE);
    // The shadow's result is the function's result, so a failed shadow also gives -1.
    return tui_frame_make_shadow(widget, shadow, x, y, TUI_FRAME_WINDOW);
}

template <class T>
void tui_range_field_draw(tui_range_field_t<T> *widget, int boxed) {
    WINDOW *window = widget->window.get();
    // The shadow is refreshed first so that the box drawn next is not covered by it.
    if (widget->shadow_window)
        tui_refresh_shadow(widget->shadow_window.get());
    if (boxed)
        tui_widget_draw_box(window, widget);
    tui_widget_draw_title(window, widget);
    if (widget->label_window) {
        tui_put_cells(widget->label_window.get(), 0, 0, widget->label_cells.get(),
                      TUI_POS_HORIZONTAL, 0, widget->label_length);
        tui_refresh(widget->label_window.get());
    }
    tui_refresh(window);
}

template <class T>
void tui_range_field_erase(tui_range_field_t<T> *widget) {
    tui_frame_erase(widget, {widget->label_window.get(), widget->field_window.get(),
                             widget->window.get(), widget->shadow_window.get()});
}

template <class T>
void tui_range_field_move(tui_range_field_t<T> *widget, int x, int y, int relative) {
    tui_frame_move(widget, widget->parent_window, x, y, relative,
                   {widget->window.get(), widget->label_window.get(), widget->field_window.get(),
                    widget->shadow_window.get()});
}

template <class T>
void tui_range_field_background(tui_range_field_t<T> *widget, chtype attr) {
    tui_frame_background(
        {widget->window.get(), widget->field_window.get(), widget->label_window.get()}, attr);
}

template <class T>
void tui_range_field_release(tui_range_field_t<T> *widget, int kind) {
    // Subwindows are deleted before the window they were made in, as curses requires; key_window
    // is cleared because it may point into the freed windows.
    tui_widget_clear_title(widget);
    widget->label_cells.reset();
    widget->field_window.reset();
    widget->label_window.reset();
    widget->shadow_window.reset();
    widget->window.reset();
    widget->key_window = nullptr;
    tui_clear_bindings(kind, widget);
    tui_form_unregister(kind, widget);
}

template <class T>
T tui_range_field_key(tui_range_field_t<T> *widget, int key,
                      const tui_range_field_keys_t<T> &own) {
    own.draw_field(widget);
    // tui_key_begin resets the exit reason and runs the pre hook and bindings; its step says
    // whether the key is swallowed, bound or left to this function.
    tui_key_step_t step = tui_key_begin(widget, &widget->exit_copy, key);
    if (step == TUI_KEY_SWALLOWED) {
        own.draw_field(widget);
        return own.no_result;
    }
    T result = own.no_result;
    bool ended = false;
    if (step == TUI_KEY_OWN) {
        if (tui_range_move_t move = tui_range_key_move(key); move != TUI_RANGE_NO_MOVE) {
            // The move is applied unclamped; the clamp below brings it back and rings the bell.
            tui_range_apply<T>(widget, move);
        } else if (key == 9 || key == KEY_ENTER || key == 27) {
            tui_set_exit_reason(widget, &widget->exit_copy, key);
            if (key != 27)
                result = widget->value;
            ended = true;
        } else if (key == KEY_LEFT || key == KEY_RIGHT) {
            // The edit position counts from the right, so Left adds one and Right subtracts one.
            own.set_edit_position(widget, widget->edit_position + (key == KEY_LEFT ? 1 : -1));
        } else if (key == 12) {
            tui_form_repaint(widget->form);
        } else if (widget->edit_position != 0) {
            if (!own.apply_edit(widget, key))
                tui_beep();
        } else if (int alias = tui_range_alias_key(key); alias != 0) {
            // The alias is handled afresh, with a new draw and tui_key_begin call; aliases are all
            // navigation keys, so this recursion goes one level deep.
            return tui_range_field_key(widget, alias, own);
        } else {
            tui_beep();
        }
    }
    // The clamp runs after every key that was not swallowed, Escape and bound keys included.
    if (tui_range_clamp<T>(widget))
        tui_beep();
    // Ending and bound keys skip the post hook and the redraw and keep the exit reason they set.
    if (ended || step == TUI_KEY_BOUND)
        return result;
    tui_key_end(widget, key);
    own.draw_field(widget);
    tui_set_exit_reason(widget, &widget->exit_copy, 0);
    return own.no_result;
}

#define KR_RANGE_FIELD(T)                                                                      \
    template int tui_range_field_open(tui_range_field_t<T> *, tui_form_t *, int, int,          \
                                      const char *, const char *, int, int, int);              \
    template void tui_range_field_draw(tui_range_field_t<T> *, int);                           \
    template void tui_range_field_erase(tui_range_field_t<T> *);                               \
    template void tui_range_field_move(tui_range_field_t<T> *, int, int, int);                 \
    template void tui_range_field_background(tui_range_field_t<T> *, chtype);                  \
    template void tui_range_field_release(tui_range_field_t<T> *, int);                        \
    template T tui_range_field_key(tui_range_field_t<T> *, int,                                \
                                   const tui_range_field_keys_t<T> &);
KR_RANGE_FIELD(float)
KR_RANGE_FIELD(int)
#undef KR_RANGE_FIELD

int tui_range_field_run(tui_widget_t *widget, tui_exit_reason_t *exit_copy, const int *keys) {
    // Holds the latest handle_key result, which becomes the return value once the exit reason is
    // decided.
    int ended = 0;
    for (int i = 0;; ++i) {
        int key;
        if (keys != nullptr) {
            key = keys[i];
            if (key == 0) {
                // A list that runs out undecided resets the exit reason and returns -1 without any
                // end key.
                tui_set_exit_reason(widget, exit_copy, 0);
                return -1;
            }
        } else {
            key = tui_run_read_key(widget, exit_copy);
            // A read that fails for good has already set the exit reason, so the loop ends at once
            // with 0.
            if (key == TUI_RUN_ENDS_UNDECIDED)
                return 0;
        }
        ended = widget->ops->handle_key(widget, key) != 0;
        // The loop goes on only while handle_key has left the exit copy undecided.
        if (*exit_copy != TUI_EXIT_UNDECIDED)
            return ended;
    }
}
