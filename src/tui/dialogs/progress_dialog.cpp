// The progress dialog: creation, the set operations, redraw, the move after
// a resize, and its release.
#include "tui/dialogs/progress_dialog.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/context.h"
#include "tui/button_group.h"
#include "tui/dialogs/cancel_question.h"
#include "tui/draw.h"
#include "tui/input.h"
#include "tui/kind.h"

namespace {

constexpr int W = UI_PROGRESS_WIDTH;
constexpr int BAR_WIDTH = W - 11;
const chtype BACKGROUND = COLOR_PAIR(57);
const chtype BAR_BACKGROUND = COLOR_PAIR(29);
const chtype BAR_FILLER = ' ' | A_REVERSE | COLOR_PAIR(29);
const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);
const char *const ABORT_BUTTON[] = {"[< Abort >]"};

// The title between line cells and tees, on the top border.
std::string title_row(const char *title) {
    return std::string("<C><#HL><#HL><#HL><#HL><#RT></9> ") + (title != nullptr ? title : "") +
           " <!9><#LT><#HL><#HL><#HL><#HL><#HL>";
}

void draw_frame(WINDOW *window) {
    wborder(window, ACS_VLINE, ACS_VLINE, ACS_HLINE, ACS_HLINE, 0, 0, 0, 0);
}

// A one-row label on the dialog's background.
tui_label_t *text_label(tui_form_t *form, int x, int y, const std::string &text) {
    const char *rows[] = {text.c_str()};
    tui_label_t *label = tui_label_create(form, x, y, rows, 1, 0, 0);
    if (label != nullptr)
        label->ops->set_background(label, BACKGROUND);
    return label;
}

tui_slider_t *progress_bar(tui_form_t *form, int x, int y) {
    tui_slider_t *bar = tui_slider_create(form, x, y, nullptr, nullptr, BAR_FILLER, BAR_WIDTH, 0, 0,
                                          3, 10, 20, 0, 0, 0);
    if (bar != nullptr) {
        bar->ops->set_background(bar, BAR_BACKGROUND);
        bar->focusable = 0;
    }
    return bar;
}

// The shadow one row down and one column right; none where the screen ends
// first, which leaves the dialog without one.
form_ptr make_shadow(int height, int y, int x) {
    WINDOW *window = tui_window_new(height, W, y + 1, x + 1);
    return form_ptr(window != nullptr ? tui_form_create_owned(window) : nullptr);
}

tui_label_t *title_label(tui_form_t *dialog) {
    return dialog->widget_count > 0 ? tui_kind_cast<tui_label_t>(dialog->widgets[0], TUI_KIND_LABEL)
                                    : nullptr;
}

void set_lines(tui_scrollbox_t *box, const ptr_vector_t *messages) {
    std::vector<const char *> texts;
    for (int i = 0; i < vec_count(messages); ++i)
        texts.push_back(vec_text(messages, i));
    tui_scrollbox_set_lines(box, texts.data(), static_cast<int>(texts.size()));
}

// The widgets top to bottom, each on the row after the one before; false
// when one can't be made.
bool make_widgets(tui_form_t *dialog, progress_dialog_t *progress, const char *title,
                  bool with_file_line, bool with_total, const ptr_vector_t *messages,
                  bool with_abort) {
    const int x0 = getbegx(dialog->window);
    int row = getbegy(dialog->window);
    tui_label_t *title_line = text_label(dialog, TUI_POS_CENTER, row, title_row(title));
    if (title_line == nullptr)
        return false;
    row += title_line->box_height;
    if (with_total) {
        progress->total_line = text_label(dialog, x0 + 2, row, std::string(W - 4, ' '));
        if (progress->total_line == nullptr)
            return false;
        row += progress->total_line->box_height;
        progress->total_bar = progress_bar(dialog, x0 + 9, row);
        if (text_label(dialog, x0 + 2, row, "Total :") == nullptr || progress->total_bar == nullptr)
            return false;
        row += progress->total_bar->box_height;
    }
    if (with_file_line) {
        progress->file_line = text_label(dialog, x0 + 13, row, std::string(W - 14, ' '));
        if (progress->file_line == nullptr)
            return false;
        row += progress->file_line->box_height;
    }
    progress->file_bar = progress_bar(dialog, x0 + 9, row);
    if (text_label(dialog, x0 + 2, row, "File  :") == nullptr || progress->file_bar == nullptr)
        return false;
    row += progress->file_bar->box_height;
    if (messages != nullptr) {
        // Two rows asked for show three lines.
        progress->message_box =
            tui_scrollbox_create(dialog, TUI_POS_CENTER, row, 2, W - 5, nullptr, 4, 0, 0);
        if (progress->message_box == nullptr)
            return false;
        progress->message_box->ops->set_background(progress->message_box, BACKGROUND);
        set_lines(progress->message_box, messages);
        row += progress->message_box->box_height;
    }
    if (with_abort) {
        tui_button_group_t *abort = tui_button_group_create(
            dialog, TUI_POS_CENTER, row, 1, W, nullptr, 1, 1, ABORT_BUTTON, 1, HIGHLIGHT, 1, 0);
        if (abort == nullptr)
            return false;
        abort->ops->set_background(abort, BACKGROUND);
        abort->current_button = 0;
        tui_form_set_focus(dialog, abort);
    }
    return true;
}

void set_row(tui_label_t *label, const char *text) {
    if (label == nullptr)
        return;
    const char *rows[] = {text};
    tui_label_set_lines(label, rows, 1);
}

void set_bar(tui_slider_t *bar, const float value[2]) {
    if (bar == nullptr || value == nullptr)
        return;
    tui_slider_set(bar, 0, value[0], value[1], tui_slider_get_box(bar));
    bar->ops->draw(bar, bar->boxed);
}

// The open question on top, else the focused widget shown focused.
void show_top(progress_dialog_t *progress, tui_form_t *dialog) {
    if (tui_msgbox_t *question = progress->cancel_question)
        question->ops->draw(question, question->boxed);
    else
        ui_progress_show_focus(dialog);
}

// A resize that came while nothing read the keyboard: the key reader takes
// it (it reads nothing then) and resizes the screen.
bool take_pending_resize(tui_form_t *dialog) {
    tui_widget_t *focused = tui_form_get_focus(dialog);
    return g_resize_pending && focused != nullptr && tui_read_key(focused) == KEY_RESIZE;
}

}  // namespace

tui_form_t *ui_progress_create(const ptr_vector_t *messages, const char *title, int with_file_line,
                               int with_total, int with_abort) {
    const bool with_messages = messages != nullptr;
    const int height = 3 + (with_file_line ? 1 : 0) + (with_total ? 2 : 0) +
                       (with_messages ? 3 : 0) + (with_abort ? 2 : 0);
    const int y0 = LINES / 2 - height / 2;
    const int x0 = COLS / 2 - W / 2;
    std::unique_ptr<progress_dialog_t> progress(new (std::nothrow) progress_dialog_t);
    WINDOW *window = tui_window_new(height, W, y0, x0);
    if (progress == nullptr || window == nullptr) {
        if (window != nullptr)
            delwin(window);
        return nullptr;
    }
    form_ptr dialog(tui_form_create_owned(window));
    if (!dialog)
        return nullptr;
    progress->height = height;
    progress->shadow_form = make_shadow(height, y0, x0);
    wbkgd(window, BACKGROUND);
    draw_frame(window);
    tui_refresh(window);
    if (!make_widgets(dialog.get(), progress.get(), title, with_file_line, with_total, messages,
                      with_abort))
        return nullptr;
    tui_form_refresh(progress->shadow_form.get());
    tui_form_refresh(dialog.get());
    title_label(dialog.get())->user_data = progress.release();
    ui_progress_show_focus(dialog.get());
    return dialog.release();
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

void ui_progress_set_title(tui_form_t *dialog, const char *text) {
    if (ui_progress_of(dialog) != nullptr)
        set_row(title_label(dialog), text);
}

void ui_progress_set_file_text(tui_form_t *dialog, const char *text) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        set_row(progress->file_line, text);
}

void ui_progress_set_total_text(tui_form_t *dialog, const char *text) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        set_row(progress->total_line, text);
}

void ui_progress_set_file_bar(tui_form_t *dialog, const float bar[2]) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        set_bar(progress->file_bar, bar);
}

void ui_progress_set_total_bar(tui_form_t *dialog, const float bar[2]) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        set_bar(progress->total_bar, bar);
}

void ui_progress_set_messages(tui_form_t *dialog, const ptr_vector_t *messages) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    tui_scrollbox_t *box = progress != nullptr ? progress->message_box : nullptr;
    if (box == nullptr || messages == nullptr)
        return;
    tui_scrollbox_clear(box);
    set_lines(box, messages);
    box->ops->draw(box, box->boxed);
}

void ui_progress_show_focus(tui_form_t *dialog) {
    tui_widget_take_focus(tui_form_get_focus(dialog));
}

void ui_progress_redraw(tui_form_t *dialog) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    if (progress == nullptr)
        return;
    if (take_pending_resize(dialog))
        ui_progress_place(dialog);
    else
        show_top(progress, dialog);
}

void ui_progress_place(tui_form_t *dialog) {
    progress_dialog_t *progress = ui_progress_of(dialog);
    if (progress == nullptr)
        return;
    WINDOW *window = dialog->window;
    const int height = progress->height;
    const int y0 = std::max(0, LINES / 2 - height / 2);
    const int x0 = std::max(0, COLS / 2 - W / 2);
    const int dx = x0 - getbegx(window);
    const int dy = y0 - getbegy(window);
    // A screen too small for the dialog leaves it where it is.
    if ((dx != 0 || dy != 0) && x0 + W <= COLS && y0 + height <= LINES) {
        tui_window_shift(window, dx, dy);
        draw_frame(window);
        progress->shadow_form = make_shadow(height, y0, x0);
        for (int i = 0; i < dialog->widget_count; ++i) {
            tui_widget_t *widget = dialog->widgets[i];
            widget->ops->move(widget, dx, dy, 1, 0);
        }
    }
    // The old place goes under the screen's background; the screen itself
    // is laid out anew by its owner once the dialog is gone.
    tui_window_refresh(stdscr);
    tui_form_refresh(progress->shadow_form.get());
    tui_form_refresh(dialog);
    show_top(progress, dialog);
}

void ui_progress_destroy(tui_form_t *dialog) {
    std::unique_ptr<progress_dialog_t> progress(ui_progress_of(dialog));
    if (!progress)
        return;
    cancel_question_release(progress.get());
    tui_form_destroy_all(dialog);
    progress->shadow_form.reset();
}
