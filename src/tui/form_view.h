// What the user has set on a form, kept across the form's rebuild for
// another size of the terminal: which widget has the focus, and what each
// widget shows of its own (its current button or item, its scroll, its
// cursor, the text typed in it). A form made anew from the same program
// state has the same widgets in the same places: each one there of the same
// kind takes back the view of the one it replaces.
#pragma once

#include <vector>

#include "tui/form.h"

struct tui_form_view_t {
    struct widget_view_t {
        const tui_widget_ops_t *ops = nullptr;  // the kind of the widget at that place
        tui_widget_view_t view;
    };
    int focus_index = -1;  // none
    std::vector<widget_view_t> widgets;
};

tui_form_view_t tui_form_keep_view(const tui_form_t *form);
// Gives each widget of the form the view kept from the widget of the same
// kind at its place, then runs its post hook (with key 0, no key) as after
// a key that moved it, so that what the program shows of the current item
// follows; the focus goes to the same place when the widget there takes it.
// Calls no focus slot and draws only what the hooks draw: the run that
// follows draws the form.
void tui_form_show_view(tui_form_t *form, const tui_form_view_t &view);
