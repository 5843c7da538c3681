// Forms: life, registration, order, refresh and erase, results and exits.
#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "tui/draw.h"
#include "tui/form.h"

namespace {

// Widgets without ops or with an unknown kind are skipped by every loop that uses this test.
int valid_widget(const tui_widget_t *widget) {
    return widget != nullptr && widget->ops != nullptr && tui_kind_valid(widget->ops->kind);
}

// Growth for the next registration; capacity 2 x capacity + 4.
int reserve_slot(tui_form_t *form) {
    // Growth happens while count + 1 would reach capacity, so count stays below capacity after the
    // new widget is stored: capacity 2 and count 1 give 2 < 2 false, so it grows to 2 x 2 + 4 = 8.
    if (form->widget_count + 1 < form->widget_capacity)
        return 0;
    int capacity = 2 * form->widget_capacity + 4;
    // If realloc fails, the old array and capacity stay, and registration fails with -1.
    void *grown = std::realloc(form->widgets, sizeof(tui_widget_t *) * capacity);
    if (grown == nullptr)
        return -1;
    form->widgets = static_cast<tui_widget_t **>(grown);
    // New slots start null, so nothing beyond the count holds a stale pointer.
    for (int i = form->widget_count; i < capacity; ++i)
        form->widgets[i] = nullptr;
    form->widget_capacity = capacity;
    return 0;
}

using widget_slot_t = void (*tui_widget_ops_t::*)(tui_widget_t *);

// Calls the slot of every widget of a valid kind, in order.
void each_widget(tui_form_t *form, widget_slot_t slot) {
    if (form == nullptr)
        return;
    for (int i = 0; i < form->widget_count; ++i) {
        tui_widget_t *widget = form->widgets[i];
        // The member pointer picks the slot; a widget without that slot is passed over.
        if (valid_widget(widget) && widget->ops->*slot != nullptr)
            (widget->ops->*slot)(widget);
    }
}

}  // namespace

// Only the pointer array is freed; the widgets themselves are not destroyed here.
tui_form_t::~tui_form_t() { std::free(widgets); }

tui_form_t *tui_form_create(WINDOW *window) {
    // The registry being empty marks the first form, so locale and terminal modes are set once and
    // again only after all forms are gone.
    if (g_tui_all_forms == nullptr) {
        setlocale(LC_ALL, "");
        noecho();
        cbreak();
    }
    auto *form = new (std::nothrow) tui_form_t();
    if (form == nullptr)
        return nullptr;
    // Two zeroed slots, matching the capacity set below once registration succeeds.
    form->widgets = static_cast<tui_widget_t **>(std::calloc(2, sizeof(tui_widget_t *)));
    // On failure the destructor frees whatever array was allocated; free of nullptr does nothing.
    if (form->widgets == nullptr || tui_registry_add(&g_tui_all_forms, form) != 0) {
        delete form;
        return nullptr;
    }
    form->widget_capacity = 2;
    form->window = window;
    return form;
}

tui_form_t *tui_form_create_owned(WINDOW *window) {
    // The window is taken into ownership before creation, so a failed creation still deletes it
    // when owned goes out of scope.
    window_ptr owned(window);
    tui_form_t *form = tui_form_create(window);
    if (form != nullptr)
        form->owned_window = std::move(owned);
    return form;
}

void tui_form_swap_contents(tui_form_t *a, tui_form_t *b) {
    if (a == nullptr || b == nullptr || a == b)
        return;
    std::swap(a->window, b->window);
    std::swap(a->widgets, b->widgets);
    std::swap(a->widget_count, b->widget_count);
    std::swap(a->widget_capacity, b->widget_capacity);
    std::swap(a->exit_status, b->exit_status);
    std::swap(a->focus_index, b->focus_index);
    std::swap(a->owned_window, b->owned_window);
    // Each widget is put again at its own index, so its form pointer and form_index name the form
    // that now holds it.
    for (tui_form_t *form : {a, b})
        for (int i = 0; i < form->widget_count; ++i)
            tui_form_put(form, i, form->widgets[i]);
}

void tui_form_destroy_all(tui_form_t *form) {
    tui_form_destroy_widgets(form);
    tui_form_destroy(form);
}

void tui_form_destroy(tui_form_t *form) {
    // Only a form still in the registry goes further, so a second destroy of the same pointer
    // returns here.
    if (form == nullptr || !tui_registry_remove(&g_tui_all_forms, form))
        return;
    // Widgets left registered, and unregistered ones that still name the
    // form, must not keep a pointer to it.
    for (tui_registry_node_t *node = g_tui_all_widgets; node != nullptr; node = node->next) {
        auto *widget = static_cast<tui_widget_t *>(node->item);
        if (widget->form == form) {
            widget->form = nullptr;
            widget->form_index = -1;
        }
    }
    delete form;
}

int tui_form_register(tui_form_t *form, int kind, tui_widget_t *widget) {
    // The array may grow even when the kind check below then refuses the widget; the extra room
    // simply stays.
    if (form == nullptr || reserve_slot(form) != 0)
        return -1;
    if (!tui_widget_kind_valid(widget, kind))
        return -1;
    // Stored at the old count, which then grows by one, so the widget is drawn after all the
    // others.
    tui_form_put(form, form->widget_count, widget);
    form->widget_count++;
    return 0;
}

void tui_form_put(tui_form_t *form, int index, tui_widget_t *widget) {
    // The bound is the capacity, not the count, which lets registration write at index
    // widget_count.
    if (form == nullptr || index < 0 || index >= form->widget_capacity)
        return;
    form->widgets[index] = widget;
    if (widget != nullptr) {
        widget->form = form;
        widget->form_index = index;
    }
}

void tui_form_unregister(int kind, tui_widget_t *widget) {
    if (!tui_widget_kind_valid(widget, kind) || widget->form_index < 0 || widget->form == nullptr)
        return;
    tui_form_t *form = widget->form;
    int removed = widget->form_index;
    widget->form_index = -1;
    widget->form = nullptr;
    // A stale index detaches the widget but leaves the array untouched.
    if (removed >= form->widget_count || form->widgets[removed] != widget)
        return;
    // The widgets after the removed one shift down a place, and tui_form_put updates each one's
    // form_index.
    for (int i = removed; i + 1 < form->widget_count; ++i)
        tui_form_put(form, i, form->widgets[i + 1]);
    // Removing the last widget frees the array; the next registration grows it from capacity 0 to
    // 4.
    if (form->widget_count <= 1) {
        std::free(form->widgets);
        form->widgets = nullptr;
        form->widget_count = 0;
        form->widget_capacity = 0;
        return;
    }
    form->widget_count--;
    form->widgets[form->widget_count] = nullptr;
    if (form->focus_index == removed) {
        // The walk starts after focus_index, so it looks at the removed
        // position first and wraps from the end.
        form->focus_index = (removed - 1 + form->widget_count) % form->widget_count;
        tui_form_focus_next(form);
    } else if (form->focus_index > removed) {
        // The focused widget moved down one place with the shift, so its index follows it.
        form->focus_index--;
    }
}

void tui_form_swap(tui_form_t *form, int i, int j) {
    if (form == nullptr || i == j || i < 0 || j < 0 || i >= form->widget_count ||
        j >= form->widget_count)
        return;
    tui_widget_t *a = form->widgets[i];
    // Swapping through tui_form_put updates both widgets' form_index.
    tui_form_put(form, i, form->widgets[j]);
    tui_form_put(form, j, a);
    // Focus stays on the same widget, not on the same position.
    if (form->focus_index == i)
        form->focus_index = j;
    else if (form->focus_index == j)
        form->focus_index = i;
}

void tui_form_raise(int kind, tui_widget_t *widget) {
    if (!tui_widget_kind_valid(widget, kind) || widget->form == nullptr)
        return;
    // The last position is drawn last by tui_form_refresh, so the widget ends up on top.
    tui_form_swap(widget->form, widget->form_index, widget->form->widget_count - 1);
}

void tui_form_lower(int kind, tui_widget_t *widget) {
    if (!tui_widget_kind_valid(widget, kind) || widget->form == nullptr)
        return;
    tui_form_swap(widget->form, widget->form_index, 0);
}

void tui_form_destroy_widgets(tui_form_t *form) {
    if (form == nullptr)
        return;
    // Each destruction unregisters the widget, so the index stays while the
    // count drops; a widget that did not leave is stepped over.
    int i = 0;
    while (i < form->widget_count) {
        tui_widget_t *widget = form->widgets[i];
        int before = form->widget_count;
        if (valid_widget(widget) && widget->ops->erase != nullptr)
            widget->ops->erase(widget);
        tui_widget_destroy(widget);
        // Only when the count did not drop does the index advance; otherwise the next widget has
        // moved into position i.
        if (form->widget_count == before)
            ++i;
    }
}

void tui_window_refresh(WINDOW *window) {
    if (window == nullptr)
        return;
    // Marking every line changed makes the refresh send the whole window, not only what curses
    // thinks changed.
    wtouchln(window, 0, getmaxy(window), 1);
    tui_refresh(window);
}

void tui_form_refresh(tui_form_t *form) {
    if (form == nullptr)
        return;
    tui_window_refresh(form->window);
    // The first pass picks the widget to keep focus and erases the hidden ones; the second pass
    // sets the flags and draws.
    int first_visible = -1;
    int first_focused = -1;
    for (int i = 0; i < form->widget_count; ++i) {
        tui_widget_t *widget = form->widgets[i];
        if (!valid_widget(widget))
            continue;
        if (widget->visible) {
            if (first_visible < 0)
                first_visible = i;
            if (widget->focused && first_focused < 0)
                first_focused = i;
        } else if (widget->ops->erase != nullptr) {
            widget->ops->erase(widget);
        }
    }
    // Only one widget stays focused: the first visible focused one, else the first visible one;
    // with none visible chosen is -1 and no widget keeps focus.
    int chosen = first_focused >= 0 ? first_focused : first_visible;
    for (int i = 0; i < form->widget_count; ++i) {
        tui_widget_t *widget = form->widgets[i];
        if (!valid_widget(widget))
            continue;
        widget->focused = i == chosen;
        if (widget->visible && widget->ops->draw != nullptr)
            widget->ops->draw(widget, widget->boxed);
    }
}

void tui_form_draw(tui_form_t *form) { tui_form_refresh(form); }

void tui_form_erase(tui_form_t *form) {
    // The window is refreshed only after every widget has erased itself.
    each_widget(form, &tui_widget_ops_t::erase);
    if (form != nullptr && form->window != nullptr)
        tui_refresh(form->window);
}

void tui_repaint_terminal() { wrefresh(curscr); }

void tui_form_repaint(tui_form_t *form) {
    if (form == nullptr)
        return;
    // Erasing first clears widgets that moved or were hidden before everything is drawn again.
    tui_form_erase(form);
    tui_form_refresh(form);
    tui_repaint_terminal();
}

void tui_form_save_results(tui_form_t *form) { each_widget(form, &tui_widget_ops_t::save_result); }

void tui_form_load_results(tui_form_t *form) { each_widget(form, &tui_widget_ops_t::load_result); }

// Resetting restores each widget from its saved result through its load_result slot.
void tui_form_reset(tui_form_t *form) { tui_form_load_results(form); }

void tui_form_exit_ok(tui_form_t *form) {
    if (form != nullptr)
        form->exit_status = TUI_FORM_OK;
}

void tui_form_exit_cancel(tui_form_t *form) {
    if (form != nullptr)
        form->exit_status = TUI_FORM_CANCEL;
}

void tui_widget_exit_ok(tui_widget_t *widget) {
    if (widget != nullptr)
        tui_form_exit_ok(widget->form);
}

void tui_widget_exit_cancel(tui_widget_t *widget) {
    if (widget != nullptr)
        tui_form_exit_cancel(widget->form);
}

void tui_widget_reset_form(tui_widget_t *widget) {
    if (widget != nullptr)
        tui_form_reset(widget->form);
}
