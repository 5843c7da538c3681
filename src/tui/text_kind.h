// What the text field and the text area do alike: the order in which
// handle_key takes a key, the keys that act the same in both, the run loop,
// and how one character of the text is written.
#pragma once

#include <cstddef>

#include "tui/display.h"
#include "tui/form.h"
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
    if (widget->form != nullptr) {
        tui_form_erase(widget->form);
        tui_form_refresh(widget->form);
    }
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
// (the router has already moved the focus); a resize ends it as Escape
// does and stays pending for the caller's next read.
char *tui_text_run(tui_widget_t *widget, tui_exit_reason_t *exit_copy, char *text,
                   const int *keys, tui_text_list_end_t list_end);

// Writes the character at the byte offset of text at row, column of the
// window, as tui_text_char_shown gives it, with attr ORed in.
void tui_text_put_char(WINDOW *window, int row, int column, const char *text, int offset,
                       chtype attr);

// A filler or hidden character of 0 shows as a blank in its attributes.
inline chtype tui_text_shown_filler(chtype c) { return (c & A_CHARTEXT) != 0 ? c : c | ' '; }
