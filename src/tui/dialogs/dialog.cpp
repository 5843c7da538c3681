// The dialog runner and the three standard dialogs.
#include "tui/dialogs/dialog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tui/dialogs/error_rows.h"
#include "tui/dialogs/hotkeys.h"
#include "tui/draw.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/markup.h"
#include "tui/msgbox.h"
#include "tui/util.h"

namespace {

const chtype HIGHLIGHT = A_REVERSE | COLOR_PAIR(2);
// Lines a box takes besides its rows: the border, the separator and the
// buttons.
constexpr int FRAME_LINES = 4;
constexpr int FRAME_COLUMNS = 2;

const char *const OK_BUTTON[] = {"[ OK ]"};
const char *const OK_KEYS[] = {"OKok", nullptr};

ui_dialog_resize_fn g_resize_hook = nullptr;

// The room a dialog over the window has: the window, within the screen.
void room(WINDOW *window, int *columns, int *lines) {
    *columns = std::min(getmaxx(window), COLS - getbegx(window));
    *lines = std::min(getmaxy(window), LINES - getbegy(window));
}

// The form a box is centred over: the caller's while the terminal holds its
// window whole, else one over the whole screen (a resize can leave a
// screen's window past the terminal's edge until its owner rebuilds it).
struct dialog_place_t {
    tui_form_t *form;
    form_ptr whole_screen;
};

dialog_place_t place_for(tui_form_t *form) {
    if (tui_window_on_screen(form->window))
        return {.form = form, .whole_screen = nullptr};
    form_ptr whole(tui_form_create(stdscr));
    tui_form_t *over = whole.get();
    return {.form = over, .whole_screen = std::move(whole)};
}

// The markup cut to width columns, whole characters only; unchanged when
// it fits.
std::string cut_row(const char *markup, int width) {
    std::string row = markup != nullptr ? markup : "";
    int length = 0;
    chtype *cells = tui_markup_to_cells(row.c_str(), &length, nullptr);
    if (cells != nullptr && tui_cells_columns(cells, length) > width) {
        cells[tui_cells_fit(cells, length, width)] = 0;
        if (char *cut = tui_cells_to_markup(cells)) {
            row = cut;
            tui_free_chars(cut);
        }
    }
    tui_free_cells(cells);
    return row;
}

// The rows that a box fits in columns x lines: rows past its height left
// out, each row cut to its width.
std::vector<std::string> fit_rows(const char *const *rows, int count, int columns, int lines) {
    int shown = std::min(count, std::max(1, lines - FRAME_LINES));
    int width = std::max(1, columns - FRAME_COLUMNS);
    std::vector<std::string> fitted;
    for (int i = 0; i < shown; ++i)
        fitted.push_back(cut_row(rows != nullptr ? rows[i] : nullptr, width));
    return fitted;
}

int hotkey_count(const char *const *hotkeys, int button_count) {
    int count = 0;
    while (hotkeys != nullptr && count < button_count && hotkeys[count] != nullptr)
        ++count;
    return count;
}

struct dialog_answer_t {
    int result;
    bool resized;
    int current;
};

// How the box's run ended: a button, Escape, or nothing answered (a read
// that failed).
int answer_of(const tui_msgbox_t *box, int result) {
    if (box->exit_reason == TUI_EXIT_ESCAPE)
        return UI_DIALOG_ESCAPE;
    if (box->exit_reason == TUI_EXIT_NORMAL)
        return box->current_button;
    return result >= 0 ? result : UI_DIALOG_UNANSWERED;
}

dialog_answer_t run_once(tui_form_t *caller, const char *const *rows, int row_count,
                         const char *const *buttons, int button_count, const char *title,
                         int current, const char *const *hotkeys) {
    dialog_place_t place = place_for(caller);
    tui_form_t *form = place.form;
    if (form == nullptr)
        return {.result = UI_DIALOG_UNANSWERED, .resized = false, .current = current};
    int columns = 0, lines = 0;
    room(form->window, &columns, &lines);
    std::vector<std::string> fitted = fit_rows(rows, row_count, columns, lines);
    std::vector<const char *> shown;
    for (const std::string &row : fitted)
        shown.push_back(row.c_str());
    tui_msgbox_t *box = tui_msgbox_create(form, TUI_POS_CENTER, TUI_POS_CENTER, title, shown.data(),
                                          static_cast<int>(shown.size()), buttons, button_count,
                                          HIGHLIGHT, 1, 1, 1);
    if (box == nullptr)
        return {.result = UI_DIALOG_UNANSWERED, .resized = false, .current = current};
    box->current_button = current;
    box->ops->set_background(box, COLOR_PAIR(57));
    ui_bind_hotkeys(TUI_KIND_MSGBOX, box, hotkeys, hotkey_count(hotkeys, button_count),
                    ui_dialog_hotkey_cb);
    box->ops->draw(box, 1);
    // A resize ends the box's run (the rule of every run); the runner makes
    // it again for the new size.
    tui_resize_watch resize;
    int result = answer_of(box, tui_msgbox_run(box, nullptr));
    dialog_answer_t answer = {
        .result = result, .resized = resize.resized(), .current = box->current_button};
    tui_clear_bindings(TUI_KIND_MSGBOX, box);
    tui_widget_destroy(box);
    return answer;
}

}  // namespace

void ui_set_dialog_resize_hook(ui_dialog_resize_fn hook) { g_resize_hook = hook; }

int ui_dialog_lay_out_under() { return g_resize_hook != nullptr ? g_resize_hook() : -1; }

int ui_dialog_run(tui_form_t *form, const char *const *rows, int row_count,
                  const char *const *buttons, int button_count, const char *title,
                  int default_button, const char *const *hotkeys) {
    if (form == nullptr || form->window == nullptr || row_count < 1 || button_count < 1)
        return UI_DIALOG_ESCAPE;
    int current = default_button;
    for (;;) {
        dialog_answer_t answer =
            run_once(form, rows, row_count, buttons, button_count, title, current, hotkeys);
        // What lay under the box is drawn again over it, unless a resize
        // left it to be rebuilt by its owner.
        if (answer.resized && ui_dialog_lay_out_under() == 0)
            return UI_DIALOG_RESIZED;
        tui_form_refresh(form);
        if (!answer.resized)
            return answer.result;
        current = answer.current;
    }
}

int ui_dialog_hotkey_cb(int, tui_widget_t *widget, void *data, int) {
    ui_hotkey_choose<tui_msgbox_t>(widget, TUI_KIND_MSGBOX, data);
    return 1;
}

int ui_confirm_exit(tui_form_t *form) {
    static const char *const rows[] = {"<C>     Exit now?     "};
    static const char *const buttons[] = {"[ Yes ]", "[ No ]"};
    static const char *const keys[] = {"Yy", "Nn", nullptr};
    int answer = ui_dialog_run(form, rows, 1, buttons, 2, "<C><#RT></33> Info <!33><#LT>", 1, keys);
    if (answer == UI_DIALOG_RESIZED || answer == UI_DIALOG_UNANSWERED)
        return answer;
    return answer == 0 ? 1 : 0;
}

int ui_error_dialog(tui_form_t *form, const char *text) {
    std::vector<std::string> rows = ui_error_rows(text);
    std::vector<const char *> shown;
    for (std::string &row : rows) {
        row = tui_markup_escape(row);
        shown.push_back(row.c_str());
    }
    return ui_dialog_run(form, shown.data(), static_cast<int>(shown.size()), OK_BUTTON, 1,
                         "<C><#RT></9> Error! <!9><#LT>", 0, OK_KEYS);
}

int ui_info_dialog(tui_form_t *form, const ptr_vector_t *lines) {
    std::vector<const char *> rows;
    for (int i = 0; i < vec_count(lines); ++i)
        rows.push_back(vec_text(lines, i));
    return ui_dialog_run(form, rows.data(), static_cast<int>(rows.size()), OK_BUTTON, 1,
                         "<C><#RT></9> Info <!9><#LT>", 0, OK_KEYS);
}
