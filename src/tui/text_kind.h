// What the text field and the text area do alike: the order in which
// handle_key takes a key, the keys that act the same in both, the slots
// that only name other windows, the end of creation, the run loop, and how
// one character of the text is written. Kind is tui_field_t or
// tui_textarea_t: the fields used here have one name and meaning in both.
#pragma once

#include <cstddef>

#include "tui/display.h"
#include "tui/draw.h"
#include "tui/form.h"
#include "tui/frame.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/text_edit.h"
#include "tui/util.h"

// How one of the kind's own keys ended.
enum tui_text_step_t : int {
    TUI_TEXT_GO_ON = 0,  // the widget goes on
    TUI_TEXT_BELL = 1,   // refused: the bell, and the widget goes on
    TUI_TEXT_END = 2,    // the key ends the widget (Tab or Enter with a text, Escape)
};

inline tui_text_step_t tui_text_step(tui_edit_result_t result) {
    return result == TUI_EDIT_DONE ? TUI_TEXT_GO_ON : TUI_TEXT_BELL;
}

// One of the kind's own keys. A key that changes the text is refused in a
// view-only widget, whatever it would do.
template <class Kind>
struct tui_text_key_t {
    int key;
    tui_text_step_t (*act)(Kind *widget);
    bool changes;
};

template <class Kind>
tui_text_step_t tui_text_escape(Kind *) {
    return TUI_TEXT_END;
}

template <class Kind>
tui_text_step_t tui_text_bell(Kind *) {
    return TUI_TEXT_BELL;
}

// Ctrl-L: the whole form again.
template <class Kind>
tui_text_step_t tui_text_redraw_form(Kind *widget) {
    tui_form_repaint(widget->form);
    return TUI_TEXT_GO_ON;
}

template <class Kind>
int tui_text_hidden(const Kind *widget) {
    return tui_display_is_hidden(widget->display_type);
}

// Ctrl-U: empties a text that holds something.
template <class Kind, void (*Clear)(Kind *)>
tui_text_step_t tui_text_clear_key(Kind *widget) {
    if (widget->text[0] != '\0')
        Clear(widget);
    return TUI_TEXT_GO_ON;
}

// Ctrl-V: the paste buffer replaces the text.
template <class Kind, void (*Paste)(Kind *, const char *)>
tui_text_step_t tui_text_paste_key(Kind *widget) {
    if (g_tui_paste_buffer == nullptr)
        return TUI_TEXT_BELL;
    Paste(widget, g_tui_paste_buffer);
    return TUI_TEXT_GO_ON;
}

// Ctrl-X: the text into the paste buffer, then emptied.
template <class Kind, void (*Clear)(Kind *)>
tui_text_step_t tui_text_cut_key(Kind *widget) {
    if (tui_text_copy(widget->text, tui_text_hidden(widget)) != TUI_EDIT_DONE)
        return TUI_TEXT_BELL;
    Clear(widget);
    return TUI_TEXT_GO_ON;
}

// Ctrl-Y: the text into the paste buffer.
template <class Kind>
tui_text_step_t tui_text_copy_key(Kind *widget) {
    return tui_text_step(tui_text_copy(widget->text, tui_text_hidden(widget)));
}

// Typed characters go to the key filter, when there is one.
template <class Kind>
tui_text_step_t tui_text_typed(Kind *widget, int key) {
    if (widget->key_filter != nullptr)
        widget->key_filter(widget, key);
    return TUI_TEXT_GO_ON;
}

// Ends the widget with the key's exit reason: the text after Tab or Enter,
// none after Escape. 1 when the text is the result.
int tui_text_finish(tui_widget_t *widget, tui_exit_reason_t *exit_copy, char *text, int key);
// The post hook for a key that did not end the widget; no hook can end it.
void tui_text_go_on(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int key);

// handle_key of a text kind: the text drawn, the exit reason reset, the pre
// hook and the bindings, then the kind's key from its table (other keys go
// to other, which hands typed characters to the key filter), the bell for a
// refused key, the text drawn again and the post hook. 1 when the key ended
// the widget with its text (kept in result_value).
template <class Kind, size_t N>
int tui_text_handle_key(Kind *widget, int key, const tui_text_key_t<Kind> (&keys)[N],
                        tui_text_step_t (*other)(Kind *widget, int key),
                        void (*draw_text)(Kind *widget)) {
    draw_text(widget);
    widget->result_value.string = nullptr;
    if (tui_key_begin(widget, &widget->exit_copy, key) != TUI_KEY_OWN)
        return 0;
    tui_text_step_t step = TUI_TEXT_GO_ON;
    const tui_text_key_t<Kind> *entry = nullptr;
    for (const tui_text_key_t<Kind> &candidate : keys)
        if (candidate.key == key)
            entry = &candidate;
    if (entry == nullptr)
        step = other(widget, key);
    else if (entry->changes && widget->display_type == TUI_DISPLAY_VIEWONLY)
        step = TUI_TEXT_BELL;
    else
        step = entry->act(widget);
    if (step == TUI_TEXT_END)
        return tui_text_finish(widget, &widget->exit_copy, widget->text, key);
    if (step == TUI_TEXT_BELL)
        tui_beep();
    draw_text(widget);
    tui_text_go_on(widget, &widget->exit_copy, key);
    return 0;
}

// How a run over a list of keys ends when the list runs out.
enum tui_text_list_end_t : int {
    TUI_TEXT_LIST_KEEPS_NORMAL = 0,  // the text when the widget's exit copy is normal
    TUI_TEXT_LIST_UNDECIDED = 1,     // none, the exit reason undecided
};

// Draws the widget and hands it the keys of the list (zero-terminated) or,
// without a list, keys read from the terminal, until its exit copy is
// decided; its result then. The read loop passes by KEY_MOUSE and clicks
// (the router has already moved the focus) and follows the rule of every
// run (tui_run_read_key): none when it ends undecided.
char *tui_text_run(tui_widget_t *widget, tui_exit_reason_t *exit_copy, char *text,
                   const int *keys, tui_text_list_end_t list_end);

// Writes the character at the byte offset of text from row, column of the
// window on, as tui_text_char_shown gives it (in the columns it takes, and
// not at all when they do not fit), with attr ORed in.
void tui_text_put_char(WINDOW *window, int row, int column, const char *text, int offset,
                       chtype attr);

// The slots that act on the windows alone; the entry area first, the outer
// window after its subwindows.
template <class Kind>
void tui_text_erase(tui_widget_t *widget) {
    if (!tui_widget_exists(widget))
        return;
    Kind *w = static_cast<Kind *>(widget);
    tui_frame_erase(w, {w->field_window.get(), w->label_window.get(), w->window.get(),
                        w->shadow_window.get()});
}

template <class Kind>
void tui_text_move(tui_widget_t *widget, int x, int y, int relative, int refresh) {
    Kind *w = static_cast<Kind *>(widget);
    WINDOW *parent = w->form != nullptr ? w->form->window : w->parent_window;
    tui_frame_move(w, parent, x, y, relative,
                   {w->window.get(), w->field_window.get(), w->label_window.get(),
                    w->shadow_window.get()});
    if (refresh)
        w->ops->draw(w, w->boxed);
}

template <class Kind>
void tui_text_set_background(tui_widget_t *widget, chtype attr) {
    Kind *w = static_cast<Kind *>(widget);
    tui_frame_background({w->window.get(), w->field_window.get(), w->label_window.get()}, attr);
}

// The windows, label and text go with the record, subwindows first.
inline void tui_text_destroy(tui_widget_t *widget) {
    tui_clear_bindings(widget->ops->kind, widget);
    tui_form_unregister(widget->ops->kind, widget);
}

template <class Kind>
void tui_text_draw_label(Kind *widget) {
    if (WINDOW *label = widget->label_window.get()) {
        tui_put_cells(label, 0, 0, widget->label_cells, TUI_POS_HORIZONTAL, 0,
                      widget->label_length);
        tui_refresh(label);
    }
}

template <class Kind>
int tui_text_set_box(Kind *widget, int boxed) {
    if (widget == nullptr)
        return 0;
    widget->boxed = boxed;
    widget->border_width = boxed != 0 ? 1 : 0;
    return widget->border_width;
}

// What the two creations share once their windows and buffer are made:
// the fields of the arguments, the shadow (at x, y, a subwindow of the
// form's window or a window of its own) and the registration. The widget,
// or none when it could not be registered (it is destroyed then).
struct tui_text_setup_t {
    chtype field_attr;
    chtype filler;
    tui_display_t display_type;
    int min_length;
    int shadow;
    tui_frame_window_t shadow_window;
    tui_key_filter_fn_t key_filter;
};

template <class Kind>
Kind *tui_text_finish_create(Kind *widget, tui_form_t *form, int x, int y,
                             const tui_text_setup_t &setup) {
    widget->field_attr = setup.field_attr;
    widget->filler = setup.filler;
    widget->hidden_char = setup.filler;
    widget->display_type = setup.display_type;
    widget->min_length = setup.min_length;
    widget->key_filter = setup.key_filter;
    widget->focusable = 1;
    keypad(widget->field_window.get(), TRUE);
    tui_frame_make_shadow(widget, setup.shadow, x, y, setup.shadow_window);
    return tui_frame_register(form, widget) == 0 ? widget : nullptr;
}

// A filler or hidden character of 0 shows as a blank in its attributes.
inline chtype tui_text_shown_filler(chtype c) { return (c & A_CHARTEXT) != 0 ? c : c | ' '; }
