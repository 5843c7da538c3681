// The view of a form kept across its rebuild.
#include "tui/form_view.h"

#include "tui/kind.h"

// Keeps one entry per widget slot, in slot order, so that the vector's index matches the form's
// widget index even for a slot whose widget is gone or whose kind has no keep_view; a null form
// gives an empty view with focus -1.
tui_form_view_t tui_form_keep_view(const tui_form_t *form) {
    tui_form_view_t kept;
    if (form == nullptr)
        return kept;
    kept.focus_index = form->focus_index;
    for (int i = 0; i < form->widget_count; ++i) {
        const tui_widget_t *widget = form->widgets[i];
        tui_form_view_t::widget_view_t entry;
        // A dead widget leaves the entry's ops null, which same_kind_at never matches.
        if (tui_widget_exists(widget)) {
            entry.ops = widget->ops;
            if (widget->ops->keep_view != nullptr)
                widget->ops->keep_view(widget, &entry.view);
        }
        kept.widgets.push_back(std::move(entry));
    }
    return kept;
}

namespace {

// The widget at the place, when one of the kind that was there.
tui_widget_t *same_kind_at(tui_form_t *form, const tui_form_view_t &view, int index) {
    // Out of range on either side gives none, e.g. a rebuilt form with more widgets than were
    // kept, or a kept focus_index of -1.
    if (index < 0 || index >= form->widget_count ||
        index >= static_cast<int>(view.widgets.size()))
        return nullptr;
    tui_widget_t *widget = form->widgets[index];
    const tui_widget_ops_t *ops = view.widgets[static_cast<size_t>(index)].ops;
    // The kind is matched by comparing ops pointers, so a widget of another kind at that place
    // keeps its fresh view.
    return ops != nullptr && tui_widget_exists(widget) && widget->ops == ops ? widget : nullptr;
}

}  // namespace

void tui_form_show_view(tui_form_t *form, const tui_form_view_t &view) {
    if (form == nullptr)
        return;
    for (int i = 0; i < form->widget_count; ++i) {
        tui_widget_t *widget = same_kind_at(form, view, i);
        if (widget == nullptr || widget->ops->show_view == nullptr)
            continue;
        widget->ops->show_view(widget, view.widgets[static_cast<size_t>(i)].view);
        // Key 0 goes through the post hook only for a widget whose view was restored.
        tui_key_end(widget, 0);
    }
    // Focus moves only to a live, focusable widget of the same kind; otherwise the new form's own
    // focus_index stays.
    if (tui_widget_t *focus = same_kind_at(form, view, view.focus_index);
        focus != nullptr && focus->focusable)
        form->focus_index = view.focus_index;
}
