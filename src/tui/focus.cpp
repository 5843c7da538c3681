// The focus of a form: index, focus and unfocus, the next and previous walks.
#include "tui/form.h"

namespace {

// True only for a widget that tui_widget_exists accepts and whose focusable flag is set; hidden or
// disabled state is not looked at here.
int takes_focus(const tui_widget_t *widget) {
    return tui_widget_exists(widget) && widget->focusable;
}

// Walks from the focused index in steps of +1 or -1, wrapping, and ends with
// the start index itself.
tui_widget_t *focus_walk(tui_form_t *form, int step, tui_focus_entry_t entry) {
    // An empty form returns nullptr at once, which also keeps the modulo below from dividing by
    // zero.
    if (form == nullptr || form->widget_count <= 0)
        return nullptr;
    int count = form->widget_count;
    int start = tui_form_focus_index_get(form);
    for (int k = 1; k <= count; ++k) {
        // The double modulo keeps negative steps in range, since C++ % keeps the sign: with count
        // 5, start 3 and step -1, k 4 gives ((3 - 4) % 5 + 5) % 5 = (-1 + 5) % 5 = 4. The last
        // try, k = count, is the start index itself.
        int i = ((start + step * k) % count + count) % count;
        tui_widget_t *widget = form->widgets[i];
        if (takes_focus(widget)) {
            // The entry tells the widget whether it was reached going forward or backward, so it
            // can reset its own inner position.
            if (widget->ops->focus_enter != nullptr)
                widget->ops->focus_enter(widget, entry);
            form->focus_index = i;
            return widget;
        }
    }
    // No widget takes focus: the index falls back to 0 and the caller gets nullptr.
    form->focus_index = 0;
    return nullptr;
}

}  // namespace

// An index out of range reads as 0, so a walk from a stale index starts as if widget 0 held focus.
int tui_form_focus_index_get(const tui_form_t *form) {
    if (form == nullptr || form->focus_index < 0 || form->focus_index >= form->widget_count)
        return 0;
    return form->focus_index;
}

void tui_form_focus_index_set(tui_form_t *form, int index) {
    if (form == nullptr)
        return;
    // Any index outside 0..widget_count-1, including every index on an empty form, is stored as 0.
    form->focus_index = index >= 0 && index < form->widget_count ? index : 0;
}

// Unlike tui_form_focus_index_get, an index out of range gives nullptr here rather than widget 0.
tui_widget_t *tui_form_get_focus(const tui_form_t *form) {
    if (form == nullptr || form->focus_index < 0 || form->focus_index >= form->widget_count)
        return nullptr;
    return form->widgets[form->focus_index];
}

void tui_widget_lose_focus(tui_widget_t *widget) {
    // The cursor is hidden before the unfocus slot runs, and it is hidden even when widget is
    // null.
    curs_set(0);
    if (widget == nullptr)
        return;
    widget->focused = 0;
    if (widget->ops != nullptr && widget->ops->unfocus != nullptr)
        widget->ops->unfocus(widget);
}

void tui_widget_take_focus(tui_widget_t *widget) {
    if (widget != nullptr) {
        widget->focused = 1;
        if (widget->ops != nullptr && widget->ops->focus != nullptr)
            widget->ops->focus(widget);
    }
    // The cursor is shown after the focus slot, so a slot that hides it is overridden; this also
    // happens for a null widget.
    curs_set(1);
}

tui_widget_t *tui_change_focus(tui_widget_t *new_widget, tui_widget_t *old_widget) {
    // Passing the same widget twice calls no slot and leaves its focused flag and the cursor as
    // they are.
    if (new_widget != old_widget) {
        tui_widget_lose_focus(old_widget);
        tui_widget_take_focus(new_widget);
    }
    return new_widget;
}

tui_widget_t *tui_form_focus_next(tui_form_t *form) { return focus_walk(form, 1, TUI_ENTER_FIRST); }

tui_widget_t *tui_form_focus_prev(tui_form_t *form) { return focus_walk(form, -1, TUI_ENTER_LAST); }

tui_widget_t *tui_form_set_focus(tui_form_t *form, tui_widget_t *widget) {
    if (form == nullptr)
        return nullptr;
    int count = form->widget_count;
    int start = tui_form_focus_index_get(form);
    for (int k = 1; k <= count; ++k) {
        // The search starts just after the focused index and wraps, so it tries the focused index
        // last; start + k is never negative, so one modulo is enough.
        int i = (start + k) % count;
        // A null widget never matches. A widget not in this form leaves the index at 0 and returns
        // nullptr; neither case calls a focus slot.
        if (form->widgets[i] == widget && widget != nullptr) {
            form->focus_index = i;
            return widget;
        }
    }
    form->focus_index = 0;
    return nullptr;
}

tui_widget_t *tui_form_focus_first(tui_form_t *form) {
    if (form == nullptr)
        return nullptr;
    // From index count - 1, the forward walk first tries ((count - 1) + 1) % count = 0, so it
    // begins at the first widget: with count 4, index 3, it tries 0.
    tui_form_focus_index_set(form, form->widget_count - 1);
    // Passing nullptr as the old widget means nothing loses focus here; only the widget found gets
    // the focus slot.
    return tui_change_focus(tui_form_focus_next(form), nullptr);
}

tui_widget_t *tui_form_focus_last(tui_form_t *form) {
    if (form == nullptr)
        return nullptr;
    // From index 0, the backward walk first tries count - 1, the last widget.
    tui_form_focus_index_set(form, 0);
    return tui_change_focus(tui_form_focus_prev(form), nullptr);
}
