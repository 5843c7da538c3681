// The progress dialog's layouts: the whole dialog, the notice that stands in
// its place on a terminal too small for it, and the question over either.
#include "tui/dialogs/progress_layout.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/util.h"
#include "tui/button_group.h"
#include "tui/dialogs/cancel_question.h"
#include "tui/draw.h"
#include "tui/markup.h"
#include "tui/text_rows.h"

namespace {

constexpr int W = UI_PROGRESS_WIDTH;
constexpr int BAR_WIDTH = W - 11;
const chtype BACKGROUND = COLOR_PAIR(57);
const chtype BAR_BACKGROUND = COLOR_PAIR(29);
const chtype BAR_FILLER = ' ' | A_REVERSE | COLOR_PAIR(29);
const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);
const char *const ABORT_BUTTON[] = {"[< Abort >]"};
// The Abort button's rows, and the columns its group needs for the button
// to stand off the group's sides.
constexpr int NOTICE_ABORT_LINES = 3;
constexpr int NOTICE_ABORT_COLUMNS = 14;
// What stands in the dialog's place on a terminal too small for it.
const char *const NO_ROOM = "Your screen is too narrow/short to show the progress.";

// A frame needs two columns. On a window one column wide curses' wborder
// reads the cell right of each row's only one and, when what lies there
// looks like the rest of a wide character, blanks it: a write past the row,
// into whatever the heap holds beside it.
void draw_frame(WINDOW *window) {
    if (getmaxx(window) < 2)
        return;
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

// The columns that a row of markup takes.
int columns_of(const std::string &markup) {
    tui_text_rows_t rows;
    const char *texts[] = {markup.c_str()};
    if (tui_text_rows_alloc(&rows, 1) != 0)
        return 0;
    tui_text_rows_set(&rows, texts, 1);
    return tui_text_rows_widest(&rows);
}

// The title centred on the top border, never wider than the room between
// its corners: a longer one is cut at its end there.
tui_label_t *title_label(tui_form_t *form, int width, const std::string &title) {
    const int room = std::max(1, std::min(columns_of(title), width - 2));
    tui_label_t *label =
        text_label(form, TUI_POS_CENTER, getbegy(form->window), std::string(room, ' '));
    if (label != nullptr)
        progress_show_row(label, title);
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

tui_button_group_t *abort_button(tui_form_t *dialog, int row, int width) {
    tui_button_group_t *abort = tui_button_group_create(
        dialog, TUI_POS_CENTER, row, 1, width, nullptr, 1, 1, ABORT_BUTTON, 1, HIGHLIGHT, 1, 0);
    if (abort == nullptr)
        return nullptr;
    abort->ops->set_background(abort, BACKGROUND);
    abort->current_button = 0;
    tui_form_set_focus(dialog, abort);
    return abort;
}

int whole_height(const progress_content_t &shown) {
    return 3 + (shown.with_file_line ? 1 : 0) + (shown.with_total ? 2 : 0) +
           (shown.with_messages ? 3 : 0) + (shown.with_abort ? 2 : 0);
}

struct box_size_t {
    int rows;
    int columns;
};

// The open question's box as this terminal would show it; none when it
// can't be made here at all.
std::optional<box_size_t> question_size(const progress_content_t &shown) {
    form_ptr screen(tui_form_create(stdscr));
    tui_msgbox_t *question = screen ? ui_cancel_question_make(screen.get(), shown.question.c_str(),
                                                              shown.question_button)
                                    : nullptr;
    if (question == nullptr)
        return std::nullopt;
    const box_size_t size = {.rows = question->box_height, .columns = question->box_width};
    tui_widget_destroy(question);  // never drawn: nothing to erase
    return size;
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
// terminal room for it) with its bottom line on the bottom border. With the
// question open it is as tall as the question needs inside its frame, where
// the terminal has the rows.
layout_place_t place_for(const progress_content_t &shown) {
    const int height = whole_height(shown);
    if (height <= LINES && W <= COLS)
        return {.height = height,
                .width = W,
                .y = LINES / 2 - height / 2,
                .x = COLS / 2 - W / 2,
                .whole = true,
                .notice = {},
                .with_abort = shown.with_abort};
    const int width = std::min(W, COLS);
    const bool with_abort =
        shown.with_abort && LINES >= NOTICE_ABORT_LINES + 1 && width >= NOTICE_ABORT_COLUMNS;
    const int bottom = with_abort ? NOTICE_ABORT_LINES : 1;
    std::vector<std::string> rows;
    const int inner = std::max(1, width - 2);
    for (const char *rest = NO_ROOM; *rest != '\0';) {
        size_t length = std::strlen(rest) > static_cast<size_t>(inner) ? util_wrap_len(rest, inner)
                                                                       : std::strlen(rest);
        std::string row(rest, length);
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        rows.push_back(tui_markup_escape(row));
        rest += length;
    }
    rows.resize(
        static_cast<size_t>(std::clamp(LINES - 1 - bottom, 0, static_cast<int>(rows.size()))));
    int notice_height = std::min(LINES, 1 + static_cast<int>(rows.size()) + bottom);
    // The frame, and the shadow's row and column inside it.
    constexpr int AROUND = 3;
    if (const std::optional<box_size_t> question =
            shown.asked ? question_size(shown) : std::nullopt)
        if (question->rows + AROUND <= LINES && question->columns + AROUND <= width)
            notice_height = std::max(notice_height, question->rows + AROUND);
    return {.height = notice_height,
            .width = width,
            .y = std::max(0, LINES / 2 - notice_height / 2),
            .x = std::max(0, COLS / 2 - width / 2),
            .whole = false,
            .notice = rows,
            .with_abort = with_abort};
}

// The widgets of the whole dialog top to bottom, each on the row after the
// one before, showing what the dialog showed; false when one can't be made.
bool make_parts(tui_form_t *dialog, progress_parts_t *parts, const progress_content_t &shown) {
    const int x0 = getbegx(dialog->window);
    int row = getbegy(dialog->window) + 1;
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
        progress_show_lines(parts->message_box, shown.messages);
        row += parts->message_box->box_height;
    }
    if (shown.with_abort && abort_button(dialog, row, W) == nullptr)
        return false;
    // What was set so far.
    if (!shown.total_text.empty())
        progress_show_row(parts->total_line, shown.total_text);
    if (!shown.file_text.empty())
        progress_show_row(parts->file_line, shown.file_text);
    if (shown.total_bar_set)
        progress_show_bar(parts->total_bar, shown.total_bar);
    if (shown.file_bar_set)
        progress_show_bar(parts->file_bar, shown.file_bar);
    return true;
}

// The notice's widgets below its title; false when one can't be made.
bool make_notice(tui_form_t *dialog, const layout_place_t &place) {
    const int x0 = getbegx(dialog->window);
    const int y0 = getbegy(dialog->window);
    if (!place.notice.empty()) {
        std::vector<const char *> rows;
        for (const std::string &text : place.notice)
            rows.push_back(text.c_str());
        tui_label_t *reason = tui_label_create(dialog, x0 + 1, y0 + 1, rows.data(),
                                               static_cast<int>(rows.size()), 0, 0);
        if (reason == nullptr)
            return false;
        reason->ops->set_background(reason, BACKGROUND);
    }
    // On the bottom rows, below the room that a question may take.
    return !place.with_abort ||
           abort_button(dialog, y0 + place.height - NOTICE_ABORT_LINES, place.width) != nullptr;
}

// Whether a window lies inside the frame of another, off its border.
bool inside_frame(WINDOW *frame, WINDOW *window) {
    return window == nullptr ||
           (getbegy(window) > getbegy(frame) && getbegx(window) > getbegx(frame) &&
            getbegy(window) + getmaxy(window) < getbegy(frame) + getmaxy(frame) &&
            getbegx(window) + getmaxx(window) < getbegx(frame) + getmaxx(frame));
}

progress_layout_t failed(const char *what) {
    progress_layout_t none;
    none.failure = what;
    return none;
}

}  // namespace

progress_lay_out_fn g_progress_lay_out = progress_lay_out;

progress_layout_t progress_lay_out(const progress_content_t &shown) {
    progress_layout_t layout;
    const layout_place_t place = place_for(shown);
    WINDOW *window = tui_window_new(place.height, place.width, place.y, place.x);
    if (window == nullptr)
        return failed("its window cannot be made");
    layout.form.reset(tui_form_create_owned(window));
    if (!layout.form)
        return failed("its form cannot be made");
    tui_form_t *dialog = layout.form.get();
    wbkgd(window, BACKGROUND);
    draw_frame(window);
    tui_refresh(window);
    layout.parts.whole = place.whole;
    layout.parts.title = title_label(dialog, place.width, shown.title);
    if (layout.parts.title == nullptr)
        return failed("its title cannot be made");
    if (place.whole ? !make_parts(dialog, &layout.parts, shown) : !make_notice(dialog, place))
        return failed(place.whole ? "its texts, bars or button cannot be made"
                                  : "its notice cannot be made");
    if (shown.asked)
        layout.parts.cancel_question = progress_place_question(dialog, shown, place.whole);
    layout.parts.shadow_form = make_shadow(place.height, place.width, place.y, place.x);
    return layout;
}

tui_msgbox_t *progress_place_question(tui_form_t *form, const progress_content_t &shown,
                                      bool whole) {
    tui_msgbox_t *question =
        ui_cancel_question_make(form, shown.question.c_str(), shown.question_button);
    if (question == nullptr || whole ||
        (inside_frame(form->window, question->window.get()) &&
         inside_frame(form->window, question->shadow_window.get())))
        return question;
    tui_widget_destroy(question);  // not drawn yet
    return nullptr;
}

void progress_show_row(tui_label_t *label, const std::string &text) {
    if (label == nullptr)
        return;
    const char *rows[] = {text.c_str()};
    tui_label_set_lines(label, rows, 1);
}

void progress_show_bar(tui_slider_t *bar, const float value[2]) {
    if (bar == nullptr)
        return;
    tui_slider_set(bar, 0, value[0], value[1], tui_slider_get_box(bar));
    bar->ops->draw(bar, bar->boxed);
}

void progress_show_lines(tui_scrollbox_t *box, const std::vector<std::string> &lines) {
    std::vector<const char *> texts;
    for (const std::string &line : lines)
        texts.push_back(line.c_str());
    tui_scrollbox_set_lines(box, texts.data(), static_cast<int>(texts.size()));
}
