// The widget header: registry, life, box characters, hooks, exit reasons.
#include <cstdlib>

#include "tui/draw.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/widget.h"

// These are the heads of the registries of live widget records and of forms, and are null when the
// registries are empty.
tui_registry_node_t *g_tui_all_widgets = nullptr;
tui_registry_node_t *g_tui_all_forms = nullptr;

// Kind 26 lies inside the range but is refused.
int tui_kind_valid(int kind) {
    return (kind >= 1 && kind <= 25) || (kind >= 27 && kind <= 29);
}

// The new node becomes the head. When allocation fails, -1 is returned and the list is left
// unchanged.
int tui_registry_add(tui_registry_node_t **head, void *item) {
    auto *node = new (std::nothrow) tui_registry_node_t{*head, item};
    if (node == nullptr)
        return -1;
    *head = node;
    return 0;
}

// The walk goes over the links, not the nodes, so the head and inner nodes are unlinked the same
// way. Only the first match is removed. An item that is not there gives 0, so a second removal is
// harmless.
int tui_registry_remove(tui_registry_node_t **head, const void *item) {
    for (tui_registry_node_t **link = head; *link != nullptr; link = &(*link)->next) {
        if ((*link)->item == item) {
            tui_registry_node_t *node = *link;
            *link = node->next;
            delete node;
            return 1;
        }
    }
    return 0;
}

int tui_registry_contains(const tui_registry_node_t *head, const void *item) {
    for (; head != nullptr; head = head->next)
        if (head->item == item)
            return 1;
    return 0;
}

tui_widget_t::~tui_widget_t() {
    // Normally already done by tui_widget_destroy and the destroy slot; here
    // so that a record deleted any other way leaves nothing behind: no form
    // keeps it in its array. A widget already unregistered (form_index -1)
    // is not unregistered again.
    if (form != nullptr && form_index >= 0 && ops != nullptr)
        tui_form_unregister(ops->kind, this);
    // After tui_widget_destroy has already unlinked the record, this removal finds nothing and
    // returns 0.
    tui_registry_remove(&g_tui_all_widgets, this);
    if (g_current_modal == this)
        g_current_modal = nullptr;
    tui_widget_clear_title(this);
    std::free(bindings);
}

int tui_widget_exists(const tui_widget_t *widget) {
    // The pointer is compared before anything is read through it.
    return widget != nullptr && tui_registry_contains(g_tui_all_widgets, widget) &&
           widget->ops != nullptr && tui_kind_valid(widget->ops->kind);
}

// Only the kind is checked, not the registry, so a pointer to a freed record must not be passed
// here.
int tui_widget_kind_valid(const tui_widget_t *widget, int kind) {
    return widget != nullptr && widget->ops != nullptr && widget->ops->kind == kind &&
           tui_kind_valid(kind);
}

// The widget is unlinked before its destroy slot runs and before delete. The destructor then finds
// it gone and does not unlink it again.
void tui_widget_destroy(tui_widget_t *widget) {
    if (!tui_widget_exists(widget))
        return;
    tui_registry_remove(&g_tui_all_widgets, widget);
    if (g_current_modal == widget)
        g_current_modal = nullptr;
    if (widget->ops->destroy != nullptr)
        widget->ops->destroy(widget);
    delete widget;
}

namespace {

// One body serves all seven setters through a pointer to the member. A null widget is ignored.
template <chtype tui_widget_t::*Field>
void set_box_char(tui_widget_t *widget, chtype c) {
    if (widget != nullptr)
        widget->*Field = c;
}

}  // namespace

void tui_widget_set_corner_ul(tui_widget_t *w, chtype c) {
    set_box_char<&tui_widget_t::corner_ul>(w, c);
}

void tui_widget_set_corner_ur(tui_widget_t *w, chtype c) {
    set_box_char<&tui_widget_t::corner_ur>(w, c);
}

void tui_widget_set_corner_ll(tui_widget_t *w, chtype c) {
    set_box_char<&tui_widget_t::corner_ll>(w, c);
}

void tui_widget_set_corner_lr(tui_widget_t *w, chtype c) {
    set_box_char<&tui_widget_t::corner_lr>(w, c);
}

void tui_widget_set_line_vert(tui_widget_t *w, chtype c) {
    set_box_char<&tui_widget_t::line_vert>(w, c);
}

void tui_widget_set_line_horiz(tui_widget_t *w, chtype c) {
    set_box_char<&tui_widget_t::line_horiz>(w, c);
}

void tui_widget_set_box_attr(tui_widget_t *w, chtype c) {
    set_box_char<&tui_widget_t::box_attr>(w, c);
}

void tui_widget_set_pre_hook(tui_widget_t *widget, tui_hook_fn_t hook, void *data) {
    if (widget == nullptr)
        return;
    widget->pre_hook = hook;
    widget->pre_hook_data = data;
}

void tui_widget_set_post_hook(tui_widget_t *widget, tui_hook_fn_t hook, void *data) {
    if (widget == nullptr)
        return;
    widget->post_hook = hook;
    widget->post_hook_data = data;
}

// With no exit_copy, the widget's own exit_reason is the copy. A key other than the listed ones
// leaves the copy as it was, and the copy is still written to exit_reason. For example, 'x' with a
// copy holding ESCAPE sets exit_reason to ESCAPE.
void tui_set_exit_reason(tui_widget_t *widget, tui_exit_reason_t *exit_copy, int key) {
    if (widget == nullptr)
        return;
    tui_exit_reason_t *copy = exit_copy != nullptr ? exit_copy : &widget->exit_reason;
    if (key == 27)
        *copy = TUI_EXIT_ESCAPE;
    else if (key == 9 || key == 32 || key == KEY_ENTER)
        *copy = TUI_EXIT_NORMAL;
    else if (key == 0)
        *copy = TUI_EXIT_UNDECIDED;
    widget->exit_reason = *copy;
}
