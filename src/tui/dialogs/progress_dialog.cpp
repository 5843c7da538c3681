// The progress dialog: creation, the set operations, redraw, the layout
// made anew after a resize, and its release.
#include "tui/dialogs/progress_dialog.h"

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "tui/dialogs/cancel_question.h"
#include "tui/dialogs/dialog.h"
#include "tui/input.h"
#include "tui/kind.h"

namespace {

// The title between line cells and tees, on the top border.
std::string title_row(const char *title) {
    return std::string("<C><#HL><#HL><#HL><#HL><#RT></9> ") + (title != nullptr ? title : "") +
           " <!9><#LT><#HL><#HL><#HL><#HL><#HL>";
}

tui_label_t *title_label(tui_form_t *dialog) {
    return dialog->widget_count > 0 ? tui_kind_cast<tui_label_t>(dialog->widgets[0], TUI_KIND_LABEL)
                                    : nullptr;
}

std::vector<std::string> texts_of(const ptr_vector_t *messages) {
    std::vector<std::string> texts;
    for (int i = 0; i < vec_count(messages); ++i)
        texts.emplace_back(vec_text(messages, i));
    return texts;
}

// The open question on top, else the focused widget shown focused; nothing
// while no layout is shown.
void show_top(progress_dialog_t *progress, tui_form_t *dialog) {
    if (tui_msgbox_t *question = progress->parts.cancel_question)
        question->ops->draw(question, question->boxed);
    else if (ui_progress_shown(dialog))
        ui_progress_show_focus(dialog);
}

void report_failure(const progress_layout_t &layout) {
    log_message(LOG_WARN, "[general] the progress dialog cannot be laid out for %dx%d: %s", COLS,
                LINES, layout.failure != nullptr ? layout.failure : "unknown");
}

// Nothing stays on the screen of a layout made for another size: its
// widgets hidden, its window blank in the screen's background, no part
// left for the updates to draw on. The dialog keeps what it shows and its
// open question for the next layout, at the next resize.
void hide_layout(progress_dialog_t *progress, tui_form_t *dialog) {
    if (progress->parts.cancel_question != nullptr)
        tui_widget_destroy(progress->parts.cancel_question);
    progress->parts = {};
    for (int i = 0; i < dialog->widget_count; ++i) {
        tui_widget_t *widget = dialog->widgets[i];
        if (!tui_widget_exists(widget))
            continue;
        widget->visible = 0;
        if (widget->ops->erase != nullptr)
            widget->ops->erase(widget);
    }
    wbkgd(dialog->window, getbkgd(stdscr));
    tui_window_erase(dialog->window);
    curs_set(0);
}

void draw_dialog(progress_dialog_t *progress, tui_form_t *dialog) {
    if (progress->parts.title == nullptr)
        return;
    tui_form_refresh(progress->parts.shadow_form.get());
    tui_form_refresh(dialog);
    show_top(progress, dialog);
}

}  // namespace

tui_form_t *ui_progress_create(const ptr_vector_t *messages, const char *title, int with_file_line,
                               int with_total, int with_abort) {
    std::unique_ptr<progress_dialog_t> progress(new (std::nothrow) progress_dialog_t);
    if (progress == nullptr)
        return nullptr;
    progress_content_t &shown = progress->shown;
    try {
        shown.title = title_row(title);
        shown.messages = texts_of(messages);
    } catch (...) {
        return nullptr;
    }
    shown.with_file_line = with_file_line != 0;
    shown.with_total = with_total != 0;
    shown.with_messages = messages != nullptr;
    shown.with_abort = with_abort != 0;
    progress_layout_t layout = g_progress_lay_out(shown);
    if (!layout.form) {
        report_failure(layout);
        return nullptr;
    }
    progress->parts = std::move(layout.parts);
    title_label(layout.form.get())->user_data = progress.get();
    draw_dialog(progress.release(), layout.form.get());
    return layout.form.release();
}

tui_form_t *ui_progress_create_full(const ptr_vector_t *messages, const char *title) {
    return ui_progress_create(messages, title, 1, 1, 1);
}

tui_form_t *ui_progress_create_simple(const char *title) {
    return ui_progress_create(nullptr, title, 1, 0, 1);
}

progress_dialog_t *ui_progress_of(tui_form_t *dialog) {
    tui_label_t *title = dialog != nullptr ? title_label(dialog) : nullptr;
    return title != nullptr ? static_cast<progress_dialog_t *>(title->user_data) : nullptr;
}

namespace {

// Keeps the row as the dialog's (for its next layout), then shows it on the
// label when the layout has one.
void keep_row(std::string *kept, tui_label_t *label, const char *text) {
    try {
        *kept = text != nullptr ? text : "";
    } catch (...) {
        return;
    }
    progress_show_row(label, *kept);
}

void keep_bar(bool *set, float kept[2], tui_slider_t *bar, const float value[2]) {
    if (value == nullptr)
        return;
    *set = true;
    kept[0] = value[0];
    kept[1] = value[1];
    progress_show_bar(bar, kept);
}

}  // namespace

void ui_progress_set_title(tui_form_t *dialog, const char *text) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        keep_row(&progress->shown.title, progress->parts.title, text);
}

void ui_progress_set_file_text(tui_form_t *dialog, const char *text) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        if (progress->shown.with_file_line)
            keep_row(&progress->shown.file_text, progress->parts.file_line, text);
}

void ui_progress_set_total_text(tui_form_t *dialog, const char *text) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        if (progress->shown.with_total)
            keep_row(&progress->shown.total_text, progress->parts.total_line, text);
}

void ui_progress_set_file_bar(tui_form_t *dialog, const float bar[2]) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        keep_bar(&progress->shown.file_bar_set, progress->shown.file_bar, progress->parts.file_bar,
                 bar);
}

void ui_progress_set_total_bar(tui_form_t *dialog, const float bar[2]) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        if (progress->shown.with_total)
            keep_bar(&progress->shown.total_bar_set, progress->shown.total_bar,
                     progress->parts.total_bar, bar);
}

void ui_progress_set_messages(tui_form_t *dialog, const ptr_vector_t *messages) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    if (progress == nullptr || !progress->shown.with_messages || messages == nullptr)
        return;
    try {
        progress->shown.messages = texts_of(messages);
    } catch (...) {
        return;
    }
    if (tui_scrollbox_t *box = progress->parts.message_box) {
        tui_scrollbox_clear(box);
        progress_show_lines(box, progress->shown.messages);
        box->ops->draw(box, box->boxed);
    }
}

bool ui_progress_shown(tui_form_t *dialog) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    return progress != nullptr && progress->parts.title != nullptr;
}

void ui_progress_show_focus(tui_form_t *dialog) {
    tui_widget_take_focus(tui_form_get_focus(dialog));
}

void ui_progress_redraw(tui_form_t *dialog) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    if (progress == nullptr)
        return;
    // A resize that came while nothing read the keyboard.
    tui_take_resize();
    if (!ui_progress_follow_resize(dialog))
        show_top(progress, dialog);
}

bool ui_progress_follow_resize(tui_form_t *dialog) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    if (progress == nullptr || !progress->laid_out.renew())
        return false;
    ui_progress_place(dialog);
    return true;
}

void ui_progress_place(tui_form_t *dialog) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    if (progress == nullptr)
        return;
    progress->laid_out.renew();
    if (const tui_msgbox_t *question = progress->parts.cancel_question)
        progress->shown.question_button = question->current_button;
    progress_layout_t layout = g_progress_lay_out(progress->shown);
    if (!layout.form) {
        report_failure(layout);
        hide_layout(progress, dialog);
    } else {
        // The new layout takes the old one's place in the form that the
        // callers hold; the old one goes with the other form, and every
        // part of it with the record it is replaced by.
        tui_form_swap_contents(dialog, layout.form.get());
        progress->parts = std::move(layout.parts);
        title_label(dialog)->user_data = progress;
        layout.form.reset();
    }
    // The old place goes under the screen's background, then what lies
    // under the dialog is laid out anew by its owner.
    tui_window_refresh(stdscr);
    ui_dialog_lay_out_under();
    draw_dialog(progress, dialog);
}

void ui_progress_destroy(tui_form_t *dialog) {
    std::unique_ptr<progress_dialog_t> progress(ui_progress_of(dialog));
    if (!progress)
        return;
    // The question, when shown, is one of the form's widgets.
    tui_form_destroy_all(dialog);
    progress->parts.shadow_form.reset();
}
