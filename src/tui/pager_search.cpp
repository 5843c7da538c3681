// The pager's search, its questions and its popups. Each popup is the
// modal widget while it runs, so that clicks go to it; its run follows the
// rule of every run (tui_run_read_key): a terminal resize ends it, and the
// pager's run, whose watch sees the resize, ends with it.
#include <algorithm>
#include <cstring>
#include <string>

#include "tui/draw.h"
#include "tui/field.h"
#include "tui/input.h"
#include "tui/kind.h"
#include "tui/label.h"
#include "tui/markup.h"
#include "tui/pager.h"
#include "tui/spinbox.h"
#include "tui/util.h"

char *g_tui_search_pattern = nullptr;
int g_tui_search_backward = 0;

namespace {

bool live(tui_pager_t *pager) {
    return tui_kind_cast<tui_pager_t>(pager, TUI_KIND_PAGER) != nullptr;
}

// The index of the last character of the first match of pattern in the
// line's characters (attributes left out), or -1.
int match_end(const chtype *cells, int length, const char *pattern, int pattern_length) {
    if (cells == nullptr)
        return -1;
    for (int start = 0; start + pattern_length <= length; ++start) {
        int j = 0;
        while (j < pattern_length &&
               static_cast<unsigned char>(cells[start + j] & 0xff) ==
                   static_cast<unsigned char>(pattern[j]))
            ++j;
        if (j == pattern_length)
            return start + j - 1;
    }
    return -1;
}

}  // namespace

int tui_pager_search(tui_pager_t *pager, const char *pattern, int up) {
    if (!live(pager) || pattern == nullptr || *pattern == 0)
        return 0;
    int pattern_length = static_cast<int>(std::min<size_t>(std::strlen(pattern), 1 << 20));
    tui_line_view_t &view = pager->view;
    const tui_text_rows_t &lines = pager->lines;
    // The line on the first row is where the search starts, not a hit.
    int step = up ? -1 : 1;
    for (int n = view.top_line + step; n >= 0 && n < lines.count; n += step) {
        int last = match_end(lines.cells[n], lines.lengths[n], pattern, pattern_length);
        if (last < 0)
            continue;
        view.top_line = up ? n : std::min(n, view.max_top_line);
        // Scrolled fully right unless the match ends within the first view.
        bool seen = tui_cells_columns(lines.cells[n], last + 1) <= pager->view_width;
        view.left_offset = seen ? 0 : view.max_left_offset;
        return 1;
    }
    return 0;
}

int tui_pager_ask_pattern(tui_form_t *form) {
    const char *label =
        g_tui_search_backward == 1 ? "</5>Search Up  : <!5>" : "</5>Search Down: <!5>";
    const chtype look = A_BOLD | COLOR_PAIR(5);
    tui_field_t *field = tui_field_create(form, TUI_POS_CENTER, TUI_POS_CENTER, nullptr, label,
                                          look, '.' | look, TUI_DISPLAY_MIXED, 10, 0, 256, 1, 0);
    if (field == nullptr)
        return 0;
    if (g_tui_search_pattern != nullptr)
        tui_field_set(field, g_tui_search_pattern, field->min_length, field->max_length);
    const char *text = nullptr;
    {
        tui_modal_scope modal(field);
        text = tui_field_run(field, nullptr);
    }
    int given = text != nullptr ? 1 : 0;
    if (given) {
        // A copy: the text is the field's own buffer.
        char *pattern = tui_strdup(text);
        if (pattern == nullptr) {
            given = 0;
        } else {
            tui_free_chars(g_tui_search_pattern);
            g_tui_search_pattern = pattern;
        }
    }
    tui_widget_destroy(field);
    return given;
}

int tui_pager_ask_line(tui_pager_t *pager) {
    if (!live(pager))
        return 0;
    tui_line_view_t &view = pager->view;
    int line_count = std::max(view.line_count, 0);
    tui_spinbox_t *spinbox = tui_spinbox_create(
        pager->form, TUI_POS_CENTER, TUI_POS_CENTER, "<C>Jump To Line", "</5>Line :", A_BOLD,
        tui_digit_count(line_count) + 1, view.top_line + 1, 0, view.max_top_line + 1, 1, 10, 1, 1);
    if (spinbox == nullptr)
        return view.top_line;
    int value = -1;
    {
        tui_modal_scope modal(spinbox);
        value = tui_spinbox_run(spinbox, nullptr);
    }
    tui_widget_destroy(spinbox);
    // Escape keeps the line shown; the lines are counted from 1.
    if (value < 0)
        return view.top_line;
    return std::clamp(value - 1, 0, std::max(view.max_top_line, 0));
}

void tui_pager_popup(tui_pager_t *pager, const char *const *rows) {
    if (!live(pager) || rows == nullptr)
        return;
    int count = tui_string_list_len(const_cast<char *const *>(rows));
    tui_label_t *label =
        tui_label_create(pager->form, TUI_POS_CENTER, TUI_POS_CENTER, rows, count, 1, 0);
    if (label == nullptr)
        return;
    tui_label_run(label);
    {
        // Any key closes it, a resize too.
        tui_modal_scope modal(label);
        tui_label_wait_key(label, 0);
    }
    tui_widget_destroy(label);
}

void tui_pager_not_found(tui_pager_t *pager, const char *pattern) {
    // The pattern shows as typed, whatever markup it holds.
    std::string row = "</U/5>Pattern '" + tui_markup_escape(pattern != nullptr ? pattern : "") +
                      "' not found.<!U!5>";
    const char *const rows[] = {row.c_str(), nullptr};
    tui_pager_popup(pager, rows);
}
