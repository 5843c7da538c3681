// Mouse routing: to the modal widget, or to the focusable widget under the
// click, which takes the focus.
#include "tui/form.h"
#include "tui/input.h"

namespace {

// The widget's answer to a click inside its key window (0 from a widget
// without an on_mouse slot), or -1 when the click lies outside it. x and y
// come in screen coordinates.
int ask(tui_widget_t *widget, int y, int x, mmask_t state) {
    if (!tui_widget_exists(widget) || widget->key_window == nullptr)
        return -1;
    if (!wmouse_trafo(widget->key_window, &y, &x, FALSE))
        return -1;
    if (widget->ops->on_mouse == nullptr)
        return 0;
    return widget->ops->on_mouse(widget, x, y, state);
}

}  // namespace

int tui_route_mouse(tui_widget_t *widget, int y, int x, mmask_t state) {
    if (g_current_modal != nullptr) {
        int key = ask(g_current_modal, y, x, state);
        return key > 0 ? key : KEY_MOUSE;
    }
    tui_form_t *form = widget != nullptr ? widget->form : nullptr;
    if (form == nullptr)
        return KEY_MOUSE;
    for (int i = 0; i < form->widget_count; ++i) {
        tui_widget_t *target = form->widgets[i];
        if (target == nullptr || !target->focusable)
            continue;
        int key = ask(target, y, x, state);
        if (key < 0)
            continue;
        if (key == 0)
            return KEY_MOUSE;
        tui_form_focus_index_set(form, i);
        tui_change_focus(target, widget);
        return key;
    }
    return KEY_MOUSE;
}
