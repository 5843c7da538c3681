// The progress dialog: creation, the set operations, redraw, the layout
// made anew after a resize, and its release.
#include "tui/dialogs/progress_dialog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/util.h"
#include "tui/button_group.h"
#include "tui/dialogs/cancel_question.h"
#include "tui/dialogs/dialog.h"
#include "tui/draw.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/markup.h"

namespace {

constexpr int W = UI_PROGRESS_WIDTH;
constexpr int BAR_WIDTH = W - 11;
const chtype BACKGROUND = COLOR_PAIR(57);
const chtype BAR_BACKGROUND = COLOR_PAIR(29);
const chtype BAR_FILLER = ' ' | A_REVERSE | COLOR_PAIR(29);
const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);
const char *const ABORT_BUTTON[] = {"[< Abort >]"};
// The Abort button's rows, and the columns it needs inside a border.
constexpr int NOTICE_ABORT_LINES = 3;
constexpr int NOTICE_ABORT_COLUMNS = 13;
// What stands in the dialog's place on a terminal too small for it.
const char *const NO_ROOM = "Your screen is too narrow/short to show the progress.";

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
form_ptr make_shadow(int height, int width, int y, int x) {
    WINDOW *window = tui_window_new(height, width, y + 1, x + 1);
    return form_ptr(window != nullptr ? tui_form_create_owned(window) : nullptr);
}

tui_label_t *title_label(tui_form_t *dialog) {
    return dialog->widget_count > 0 ? tui_kind_cast<tui_label_t>(dialog->widgets[0], TUI_KIND_LABEL)
                                    : nullptr;
}

void set_lines(tui_scrollbox_t *box, const std::vector<std::string> &messages) {
    std::vector<const char *> texts;
    for (const std::string &message : messages)
        texts.push_back(message.c_str());
    tui_scrollbox_set_lines(box, texts.data(), static_cast<int>(texts.size()));
}

std::vector<std::string> texts_of(const ptr_vector_t *messages) {
    std::vector<std::string> texts;
    for (int i = 0; i < vec_count(messages); ++i)
        texts.emplace_back(vec_text(messages, i));
    return texts;
}

void set_row(tui_label_t *label, const std::string &text) {
    if (label == nullptr)
        return;
    const char *rows[] = {text.c_str()};
    tui_label_set_lines(label, rows, 1);
}

void set_bar(tui_slider_t *bar, const float value[2]) {
    if (bar == nullptr)
        return;
    tui_slider_set(bar, 0, value[0], value[1], tui_slider_get_box(bar));
    bar->ops->draw(bar, bar->boxed);
}

tui_button_group_t *abort_button(tui_form_t *dialog, int row, int width) {
    tui_button_group_t *abort = tui_button_group_create(dialog, TUI_POS_CENTER, row, 1, width,
                                                        nullptr, 1, 1, ABORT_BUTTON, 1, HIGHLIGHT, 1, 0);
    if (abort == nullptr)
        return nullptr;
    abort->ops->set_background(abort, BACKGROUND);
    abort->current_button = 0;
    tui_form_set_focus(dialog, abort);
    return abort;
}

// Where a layout stands: the whole dialog, or on a terminal too small for it
// the notice that stands in its place.
struct layout_place_t {
    int height;
    int width;
    int y;
    int x;
    bool whole;
    std::vector<std::string> notice;  // the rows of the notice
    bool with_abort;
};

// The notice: the title on the top border, the reason in as many rows as
// there is room for, and the Abort button (when the dialog has one and the
// terminal room for it) with its bottom line on the bottom border.
layout_place_t place_for(const progress_dialog_t &progress) {
    const progress_content_t &shown = progress.shown;
    if (progress.height <= LINES && W <= COLS)
        return {.height = progress.height,
                .width = W,
                .y = LINES / 2 - progress.height / 2,
                .x = COLS / 2 - W / 2,
                .whole = true,
                .notice = {},
                .with_abort = shown.with_abort};
    const int width = std::min(W, COLS);
    const bool with_abort = shown.with_abort && LINES >= NOTICE_ABORT_LINES + 1 &&
                            width >= NOTICE_ABORT_COLUMNS;
    const int bottom = with_abort ? NOTICE_ABORT_LINES : 1;
    std::vector<std::string> rows;
    const int inner = std::max(1, width - 2);
    for (const char *rest = NO_ROOM; *rest != '\0';) {
        size_t length = std::strlen(rest) > static_cast<size_t>(inner)
                            ? util_wrap_len(rest, inner)
                            : std::strlen(rest);
        std::string row(rest, length);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        rows.push_back(tui_markup_escape(row));
        rest += length;
    }
    rows.resize(static_cast<size_t>(std::clamp(LINES - 1 - bottom, 0, static_cast<int>(rows.size()))));
    const int height = std::min(LINES, 1 + static_cast<int>(rows.size()) + bottom);
    return {.height = height,
            .width = width,
            .y = std::max(0, LINES / 2 - height / 2),
            .x = std::max(0, COLS / 2 - width / 2),
            .whole = false,
            .notice = rows,
            .with_abort = with_abort};
}

// The widgets of the whole dialog top to bottom, each on the row after the
// one before, showing what the dialog showed; false when one can't be made.
bool make_parts(tui_form_t *dialog, progress_dialog_t *parts, const progress_content_t &shown) {
    const int x0 = getbegx(dialog->window);
    int row = getbegy(dialog->window);
    tui_label_t *title_line = text_label(dialog, TUI_POS_CENTER, row, shown.title);
    if (title_line == nullptr)
        return false;
    row += title_line->box_height;
    if (shown.with_total) {
        parts->total_line = text_label(dialog, x0 + 2, row, std::string(W - 4, ' '));
        if (parts->total_line == nullptr)
            return false;
        row += parts->total_line->box_height;
        parts->total_bar = progress_bar(dialog, x0 + 9, row);
        if (text_label(dialog, x0 + 2, row, "Total :") == nullptr || parts->total_bar == nullptr)
            return false;
        row += parts->total_bar->box_height;
    }
    if (shown.with_file_line) {
        parts->file_line = text_label(dialog, x0 + 13, row, std::string(W - 14, ' '));
        if (parts->file_line == nullptr)
            return false;
        row += parts->file_line->box_height;
    }
    parts->file_bar = progress_bar(dialog, x0 + 9, row);
    if (text_label(dialog, x0 + 2, row, "File  :") == nullptr || parts->file_bar == nullptr)
        return false;
    row += parts->file_bar->box_height;
    if (shown.with_messages) {
        // Two rows asked for show three lines.
        parts->message_box =
            tui_scrollbox_create(dialog, TUI_POS_CENTER, row, 2, W - 5, nullptr, 4, 0, 0);
        if (parts->message_box == nullptr)
            return false;
        parts->message_box->ops->set_background(parts->message_box, BACKGROUND);
        set_lines(parts->message_box, shown.messages);
        row += parts->message_box->box_height;
    }
    if (shown.with_abort && abort_button(dialog, row, W) == nullptr)
        return false;
    // What was set so far.
    if (!shown.total_text.empty())
        set_row(parts->total_line, shown.total_text);
    if (!shown.file_text.empty())
        set_row(parts->file_line, shown.file_text);
    if (shown.total_bar_set)
        set_bar(parts->total_bar, shown.total_bar);
    if (shown.file_bar_set)
        set_bar(parts->file_bar, shown.file_bar);
    return true;
}

// The notice's widgets; false when one can't be made.
bool make_notice(tui_form_t *dialog, const layout_place_t &place, const progress_content_t &shown) {
    const int x0 = getbegx(dialog->window);
    int row = getbegy(dialog->window);
    // A title wider than the notice is cut at its end by the window.
    if (text_label(dialog, TUI_POS_CENTER, row, shown.title) == nullptr)
        return false;
    ++row;
    if (!place.notice.empty()) {
        std::vector<const char *> rows;
        for (const std::string &text : place.notice)
            rows.push_back(text.c_str());
        tui_label_t *reason =
            tui_label_create(dialog, x0 + 1, row, rows.data(), static_cast<int>(rows.size()), 0, 0);
        if (reason == nullptr)
            return false;
        reason->ops->set_background(reason, BACKGROUND);
        row += static_cast<int>(rows.size());
    }
    return !place.with_abort || abort_button(dialog, row, place.width) != nullptr;
}

// A layout of the dialog for the terminal as it is now, on a form of its own,
// with its parts (and the open question, with the button it had current)
// in parts; none when something can't be made.
form_ptr lay_out(const progress_dialog_t &progress, const tui_msgbox_t *question,
                 progress_dialog_t *parts) {
    const layout_place_t place = place_for(progress);
    WINDOW *window = tui_window_new(place.height, place.width, place.y, place.x);
    if (window == nullptr)
        return nullptr;
    form_ptr dialog(tui_form_create_owned(window));
    if (!dialog)
        return nullptr;
    wbkgd(window, BACKGROUND);
    draw_frame(window);
    tui_refresh(window);
    const bool made = place.whole ? make_parts(dialog.get(), parts, progress.shown)
                                  : make_notice(dialog.get(), place, progress.shown);
    if (!made)
        return nullptr;
    if (question != nullptr) {
        parts->cancel_question = ui_cancel_question_create(
            dialog.get(), progress.shown.question.c_str(), question->current_button);
        if (parts->cancel_question == nullptr)
            return nullptr;
    }
    parts->shadow_form = make_shadow(place.height, place.width, place.y, place.x);
    return dialog;
}

// The layout's parts become the dialog's.
void take_parts(progress_dialog_t *progress, progress_dialog_t *parts) {
    progress->file_line = parts->file_line;
    progress->total_line = parts->total_line;
    progress->total_bar = parts->total_bar;
    progress->file_bar = parts->file_bar;
    progress->message_box = parts->message_box;
    progress->shadow_form = std::move(parts->shadow_form);
    progress->cancel_question = parts->cancel_question;
}

// The open question on top, else the focused widget shown focused.
void show_top(progress_dialog_t *progress, tui_form_t *dialog) {
    if (tui_msgbox_t *question = progress->cancel_question)
        question->ops->draw(question, question->boxed);
    else
        ui_progress_show_focus(dialog);
}

void draw_dialog(progress_dialog_t *progress, tui_form_t *dialog) {
    tui_form_refresh(progress->shadow_form.get());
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
    progress->height = 3 + (shown.with_file_line ? 1 : 0) + (shown.with_total ? 2 : 0) +
                       (shown.with_messages ? 3 : 0) + (shown.with_abort ? 2 : 0);
    form_ptr dialog = lay_out(*progress, nullptr, progress.get());
    if (!dialog)
        return nullptr;
    title_label(dialog.get())->user_data = progress.get();
    draw_dialog(progress.release(), dialog.get());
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

namespace {

// Keeps the row as the dialog's (for its next layout), then shows it on the
// label when the layout has one.
void keep_row(std::string *kept, tui_label_t *label, const char *text) {
    try {
        *kept = text != nullptr ? text : "";
    } catch (...) {
        return;
    }
    set_row(label, *kept);
}

void keep_bar(bool *set, float kept[2], tui_slider_t *bar, const float value[2]) {
    if (value == nullptr)
        return;
    *set = true;
    kept[0] = value[0];
    kept[1] = value[1];
    set_bar(bar, kept);
}

}  // namespace

void ui_progress_set_title(tui_form_t *dialog, const char *text) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        keep_row(&progress->shown.title, title_label(dialog), text);
}

void ui_progress_set_file_text(tui_form_t *dialog, const char *text) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        if (progress->shown.with_file_line)
            keep_row(&progress->shown.file_text, progress->file_line, text);
}

void ui_progress_set_total_text(tui_form_t *dialog, const char *text) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        if (progress->shown.with_total)
            keep_row(&progress->shown.total_text, progress->total_line, text);
}

void ui_progress_set_file_bar(tui_form_t *dialog, const float bar[2]) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        keep_bar(&progress->shown.file_bar_set, progress->shown.file_bar, progress->file_bar, bar);
}

void ui_progress_set_total_bar(tui_form_t *dialog, const float bar[2]) {
    if (progress_dialog_t *progress = ui_progress_of(dialog))
        if (progress->shown.with_total)
            keep_bar(&progress->shown.total_bar_set, progress->shown.total_bar,
                     progress->total_bar, bar);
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
    if (tui_scrollbox_t *box = progress->message_box) {
        tui_scrollbox_clear(box);
        set_lines(box, progress->shown.messages);
        box->ops->draw(box, box->boxed);
    }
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
    progress_dialog_t parts;
    form_ptr laid_out = lay_out(*progress, progress->cancel_question, &parts);
    if (laid_out) {
        // The new layout takes the old one's place in the form that the
        // callers hold; the old one goes with the other form.
        cancel_question_release(progress);
        tui_form_swap_contents(dialog, laid_out.get());
        take_parts(progress, &parts);
        title_label(dialog)->user_data = progress;
        laid_out.reset();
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
    cancel_question_release(progress.get());
    tui_form_destroy_all(dialog);
    progress->shadow_form.reset();
}
