// The pager's run: the keys it reads and what each does.
#include <cstdio>
#include <string>

#include "tui/button_row.h"
#include "tui/form.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/pager.h"
#include "tui/util.h"

namespace {

// What is left to do after a key.
enum outcome_t : int {
    KEPT = 0,  // nothing (the run ended, or the key drew what it changed)
    VIEW,      // the content is drawn again
    BUTTONS,   // the button row is drawn again
    BELL,      // refused: the bell, nothing changed
};

using act_fn_t = outcome_t (*)(tui_pager_t *pager, int key);

void end_run(tui_pager_t *pager, int result) {
    pager->run_state = TUI_EXIT_NORMAL;
    pager->run_result = result;
}

outcome_t step_buttons(tui_pager_t *pager, int step) {
    if (pager->button_count < 2)
        return KEPT;
    pager->current_button =
        tui_button_row_step(pager->current_button, pager->button_count, step, 1);
    return BUTTONS;
}

outcome_t view_move(tui_pager_t *pager, tui_view_move_t move) {
    return tui_line_view_move(&pager->view, move) ? VIEW : BELL;
}

outcome_t escape(tui_pager_t *pager, int key) {
    tui_set_exit_reason(pager, &pager->exit_copy, key);
    end_run(pager, -1);
    return KEPT;
}

outcome_t choose(tui_pager_t *pager, int key) {
    tui_set_exit_reason(pager, &pager->exit_copy, key);
    end_run(pager, pager->current_button);
    return KEPT;
}

outcome_t next_button(tui_pager_t *pager, int) { return step_buttons(pager, 1); }

outcome_t previous_button(tui_pager_t *pager, int) { return step_buttons(pager, -1); }

// Up and Down scroll when there is something to scroll, else they move
// through the buttons (Up forward, Down back).
outcome_t vertical(tui_pager_t *pager, int key) {
    bool up = key == KEY_UP;
    if (pager->view.line_count > pager->view.view_rows)
        return view_move(pager, up ? TUI_VIEW_LINE_UP : TUI_VIEW_LINE_DOWN);
    return step_buttons(pager, up ? 1 : -1);
}

// Left and Right the same across (Right forward, Left back).
outcome_t horizontal(tui_pager_t *pager, int key) {
    bool left = key == KEY_LEFT;
    if (pager->view.widest_line > pager->view_width)
        return view_move(pager, left ? TUI_VIEW_COLUMN_LEFT : TUI_VIEW_COLUMN_RIGHT);
    return step_buttons(pager, left ? -1 : 1);
}

outcome_t scroll(tui_pager_t *pager, int key) {
    if (key == 'L')
        return view_move(pager, TUI_VIEW_HALF_DOWN);
    if (key == 'l')
        return view_move(pager, TUI_VIEW_HALF_UP);
    return view_move(pager, tui_line_view_key_move(key));
}

void search_or_report(tui_pager_t *pager, int up) {
    if (!tui_pager_search(pager, g_tui_search_pattern, up))
        tui_pager_not_found(pager, g_tui_search_pattern);
}

// '/' asks for a pattern to search down for, '?' up; Escape leaves the
// pattern, its direction and the view as they were.
outcome_t ask_and_search(tui_pager_t *pager, int key) {
    int before = g_tui_search_backward;
    g_tui_search_backward = key == '?' ? 1 : 0;
    if (tui_pager_ask_pattern(pager->form))
        search_or_report(pager, g_tui_search_backward);
    else
        g_tui_search_backward = before;
    return VIEW;
}

// 'n' searches again the same way, 'N' the other way.
outcome_t search_again(tui_pager_t *pager, int key) {
    if (g_tui_search_pattern == nullptr) {
        const char *const rows[] = {"</5>There is no pattern in the buffer.<!5>", nullptr};
        tui_pager_popup(pager, rows);
        return VIEW;
    }
    search_or_report(pager, key == 'n' ? g_tui_search_backward : !g_tui_search_backward);
    return VIEW;
}

outcome_t jump(tui_pager_t *pager, int) {
    pager->view.top_line = tui_pager_ask_line(pager);
    return VIEW;
}

outcome_t statistics(tui_pager_t *pager, int) {
    std::vector<const char *> rows;
    for (const std::string &row : pager->statistics)
        rows.push_back(row.c_str());
    rows.push_back(nullptr);
    tui_pager_popup(pager, rows.data());
    return VIEW;
}

// A resize in a list of keys; one that the terminal gives ends the run
// before its key comes here (the rule of every run).
outcome_t resized(tui_pager_t *pager, int) {
    end_run(pager, KEY_RESIZE);
    return KEPT;
}

outcome_t redraw_form(tui_pager_t *pager, int) {
    tui_form_repaint(pager->form);
    return KEPT;
}

const struct {
    int key;
    act_fn_t act;
} PAGER_KEYS[] = {
    {27, escape},
    {' ', choose},
    {KEY_ENTER, choose},
    {9, next_button},
    {KEY_BTAB, previous_button},
    {16, previous_button},
    {KEY_UP, vertical},
    {KEY_DOWN, vertical},
    {KEY_LEFT, horizontal},
    {KEY_RIGHT, horizontal},
    {KEY_HOME, scroll},
    {KEY_END, scroll},
    {KEY_PPAGE, scroll},
    {KEY_NPAGE, scroll},
    {'g', scroll},
    {'1', scroll},
    {'<', scroll},
    {'G', scroll},
    {'>', scroll},
    {'L', scroll},
    {'l', scroll},
    {'/', ask_and_search},
    {'?', ask_and_search},
    {'n', search_again},
    {'N', search_again},
    {':', jump},
    {'i', statistics},
    {'s', statistics},
    {'S', statistics},
    {12, redraw_form},
    {KEY_RESIZE, resized},
};

int run_key(tui_widget_t *widget, int key) {
    auto *pager = static_cast<tui_pager_t *>(widget);
    // The program's hotkeys: the callback makes its button current and sets
    // the exit reason itself.
    if (tui_run_binding(TUI_KIND_PAGER, pager, key) != 0) {
        end_run(pager, pager->current_button);
        return 0;
    }
    outcome_t outcome = BELL;
    // A resize that a popup took ends the run as one read here would.
    tui_resize_watch resize;
    for (const auto &entry : PAGER_KEYS)
        if (entry.key == key) {
            outcome = entry.act(pager, key);
            break;
        }
    if (resize.resized()) {
        end_run(pager, KEY_RESIZE);
        return 0;
    }
    if (outcome == VIEW)
        tui_pager_draw_lines(pager);
    else if (outcome == BUTTONS)
        tui_pager_draw_buttons(pager);
    else if (outcome == BELL)
        tui_beep();
    return 0;
}

std::string statistics_row(const char *format, long value) {
    char row[128];
    std::snprintf(row, sizeof row, format, value);
    return row;
}

}  // namespace

int tui_pager_run(tui_pager_t *pager, const int *keys) {
    if (tui_kind_cast<tui_pager_t>(pager, TUI_KIND_PAGER) == nullptr)
        return -1;
    // The counts of the run's start, whatever it scrolls to.
    const std::string blank = "</5>                          <!5>";
    pager->statistics = {
        "</5>      </U>File Statistics<!U>     <!5>",
        blank,
        statistics_row("</5/R>Character Count:<!R> %-4ld     <!5>", pager->char_count),
        statistics_row("</5/R>Line Count     :<!R> %-4ld     <!5>", pager->view.line_count),
        blank,
        "<C></5>Press Any Key To Continue.<!5>",
    };
    tui_pager_draw(pager, pager->boxed);
    pager->run_state = TUI_EXIT_UNDECIDED;
    pager->run_result = -1;
    tui_resize_watch resize;
    tui_kind_run_keys(pager, &pager->run_state, keys, tui_modal_run_filter, run_key);
    return resize.resized() ? KEY_RESIZE : pager->run_result;
}
