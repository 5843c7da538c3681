// The generic run of a whole form: the traversal keys and the menu run.
#include "tui/form.h"
#include "tui/input.h"
#include "tui/kind.h"

namespace {

// traverse_key searches this table first; a key found here never reaches the menu test or the
// focused widget's own handler.
struct traverse_key_t {
    int key;
    void (*act)(tui_form_t *form, tui_widget_t *widget);
};

// 9 is Tab, which moves focus forward, and KEY_BTAB moves it back. The redraw and reset entries
// hand focus back to the same widget afterwards.
const traverse_key_t TRAVERSE_KEYS[] = {
    {.key = 9,
     .act = [](tui_form_t *form, tui_widget_t *widget) {
         tui_change_focus(tui_form_focus_next(form), widget);
     }},
    {.key = KEY_BTAB,
     .act = [](tui_form_t *form, tui_widget_t *widget) {
         tui_change_focus(tui_form_focus_prev(form), widget);
     }},
    {.key = 12,  // Ctrl-L
     .act = [](tui_form_t *form, tui_widget_t *widget) {
         tui_form_refresh(form);
         tui_repaint_terminal();
         tui_widget_take_focus(widget);
     }},
    {.key = 18,  // Ctrl-R
     .act = [](tui_form_t *form, tui_widget_t *widget) {
         tui_form_reset(form);
         tui_widget_take_focus(widget);
     }},
    {.key = 24,  // Ctrl-X
     .act = [](tui_form_t *form, tui_widget_t *) { tui_form_exit_cancel(form); }},
    {.key = KEY_F(10),
     .act = [](tui_form_t *form, tui_widget_t *) { tui_form_exit_ok(form); }},
};

// Finds the first widget, in form order, whose kind is a valid menu; returns none when the form
// has none.
tui_widget_t *first_menu(const tui_form_t *form) {
    for (int i = 0; i < form->widget_count; ++i)
        if (tui_widget_kind_valid(form->widgets[i], TUI_KIND_MENU))
            return form->widgets[i];
    return nullptr;
}

// Returns 0 when the widget, its operations table or its handle_key slot is missing, so callers
// treat such a key as not handled.
int handle_key(tui_widget_t *widget, int key) {
    if (widget == nullptr || widget->ops == nullptr || widget->ops->handle_key == nullptr)
        return 0;
    return widget->ops->handle_key(widget, key);
}

// The menu run; *ended is set when its read ended it undecided (the input
// has gone, a resize), which ends the traversal around it too.
tui_widget_t *run_menu(tui_form_t *form, tui_widget_t *menu, tui_widget_t *current,
                       bool *ended) {
    tui_change_focus(menu, current);
    for (;;) {
        int function_key = 0;
        int key = tui_run_read_key(menu, nullptr, &function_key);
        if (key == TUI_RUN_ENDS_UNDECIDED) {
            *ended = true;
            break;
        }
        // Tab leaves the menu without passing the key to it.
        if (key == 9)
            break;
        // Escape goes to the menu first, so it can react, and then ends the run whatever the menu
        // did with it.
        if (key == 27) {
            handle_key(menu, key);
            break;
        }
        // Any other key ends the run only when the menu handled it and its result number is 0 or
        // more, that is, an entry was chosen.
        if (handle_key(menu, key) && menu->result_value.number >= 0)
            break;
    }
    // Focus goes back to whatever the form now has focused, or to the next widget when nothing is.
    tui_widget_t *back = tui_form_get_focus(form);
    if (back == nullptr)
        back = tui_form_focus_next(form);
    tui_change_focus(back, menu);
    return back;
}

void traverse_key(tui_form_t *form, tui_widget_t *widget, int key, int function_key,
                  tui_menu_test_fn_t menu_test, bool *ended) {
    for (const traverse_key_t &entry : TRAVERSE_KEYS) {
        if (entry.key == key) {
            entry.act(form, widget);
            return;
        }
    }
    // The menu test is asked only about keys missing from the table. A menu key is consumed even
    // when the form has no menu, so it never reaches the widget.
    if (menu_test != nullptr && menu_test(key, function_key)) {
        if (tui_widget_t *menu = first_menu(form))
            run_menu(form, menu, widget, ended);
        return;
    }
    handle_key(widget, key);
}

}  // namespace

// Escape opens the menu only when it arrived on its own, not as part of a function key sequence.
int tui_is_menu_key(int key, int function_key) { return key == 27 && !function_key; }

void tui_form_traverse_key(tui_form_t *form, tui_widget_t *widget, int key, int function_key,
                           tui_menu_test_fn_t menu_test) {
    bool ended = false;
    // A menu run started here that ends undecided has nowhere to report it, because nothing reads
    // ended after the call.
    traverse_key(form, widget, key, function_key, menu_test, &ended);
}

tui_widget_t *tui_form_run_menu(tui_form_t *form, tui_widget_t *menu, tui_widget_t *current) {
    bool ended = false;
    return run_menu(form, menu, current, &ended);
}

// Returns 1 only when the run ended with an OK exit, after saving the results. It returns 0 when
// nothing can take focus, when input ends or on cancel.
int tui_form_traverse(tui_form_t *form) {
    if (tui_form_focus_first(form) == nullptr)
        return 0;
    // Results are loaded before the first key is read, so the widgets start out showing the stored
    // values.
    tui_form_load_results(form);
    form->exit_status = TUI_FORM_ACTIVE;
    tui_widget_t *widget;
    bool ended = false;
    // The loop stops when a menu read ended undecided, when no widget holds focus, or when a table
    // action changed the exit status (Ctrl-X, F10).
    while (!ended && (widget = tui_form_get_focus(form)) != nullptr &&
           form->exit_status == TUI_FORM_ACTIVE) {
        int function_key = 0;
        int key = tui_run_read_key(widget, nullptr, &function_key);
        if (key == TUI_RUN_ENDS_UNDECIDED)
            break;
        traverse_key(form, widget, key, function_key, tui_is_menu_key, &ended);
    }
    if (form->exit_status == TUI_FORM_OK) {
        tui_form_save_results(form);
        return 1;
    }
    return 0;
}
