// The pager's lines: texts rendered into cells (markup, or plain text shown
// as it is), held, freed, and the scroll limits they give.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "tui/kind.h"
#include "tui/pager.h"
#include "tui/util.h"

namespace {

tui_pager_t *self(tui_widget_t *widget) {
    return tui_kind_cast<tui_pager_t>(widget, TUI_KIND_PAGER);
}

// A text shown as it is: a tab goes to the next multiple of 8 columns, a
// control byte shows as a caret and a letter (^A for byte 1, ^? for
// DEL); other bytes stay, for the writers to show as characters in the
// locale's encoding (or "?" where they form none).
chtype *plain_cells(const char *text, int *length) {
    *length = 0;
    long long count = 0;
    auto walk = [&](chtype *out) {
        count = 0;
        auto put = [&](unsigned char c) {
            if (out != nullptr)
                out[count] = c;
            ++count;
        };
        for (const char *p = text; *p != 0 && count < INT_MAX - 16; ++p) {
            auto c = static_cast<unsigned char>(*p);
            if (c == '\t') {
                do
                    put(' ');
                while (count % 8 != 0);
            } else if (c < 0x20 || c == 0x7f) {
                put('^');
                put(c ^ 0x40);
            } else {
                put(c);
            }
        }
    };
    walk(nullptr);
    auto *cells =
        static_cast<chtype *>(std::calloc(static_cast<size_t>(count) + 3, sizeof(chtype)));
    if (cells == nullptr)
        return nullptr;
    walk(cells);
    *length = static_cast<int>(count);
    return cells;
}

// A rendered markup line with each control character in the printable
// form plain text gives it (a caret and a letter), in the character's
// attributes; the cells themselves when there is none. None when memory
// runs out (the cells are freed).
chtype *caret_controls(chtype *cells, int *length) {
    auto control = [](chtype cell) {
        unsigned c = cell & A_CHARTEXT;
        return (cell & A_ALTCHARSET) == 0 && c != 0 && (c < 0x20 || c == 0x7f);
    };
    long long count = *length;
    for (int i = 0; i < *length; ++i)
        count += control(cells[i]) ? 1 : 0;
    if (count == *length || count > INT_MAX - 16)
        return cells;
    auto *shown =
        static_cast<chtype *>(std::calloc(static_cast<size_t>(count) + 2, sizeof(chtype)));
    if (shown != nullptr) {
        int k = 0;
        for (int i = 0; i < *length; ++i) {
            if (!control(cells[i])) {
                shown[k++] = cells[i];
                continue;
            }
            chtype attrs = cells[i] & ~A_CHARTEXT;
            shown[k++] = '^' | attrs;
            shown[k++] = ((cells[i] & A_CHARTEXT) ^ 0x40) | attrs;
        }
    }
    tui_free_cells(cells);
    *length = shown != nullptr ? static_cast<int>(count) : 0;
    return shown;
}

// The scroll bars' limits and thumbs after the lines changed.
void fit_lines(tui_pager_t *pager, int total) {
    tui_line_view_t &view = pager->view;
    view.line_count = total;
    pager->lines.count = total;
    view.max_left_offset = tui_line_view_max_left(view.widest_line, pager->view_width, 1);
    // A pager narrower than its border has no view to scroll.
    pager->hscroll_shown = pager->view_width > 0 && view.widest_line > pager->view_width;
    pager->hscroll_thumb =
        pager->hscroll_shown ? static_cast<int>(1LL * pager->view_width * pager->view_width /
                                                view.widest_line)
                             : 0;
    view.max_top_line = tui_line_view_max_top(total, view.view_rows, 1);
    pager->vscroll_shown = total > view.view_rows;
    pager->vscroll_thumb =
        pager->vscroll_shown ? static_cast<int>(1LL * view.view_rows * view.view_rows / total)
                             : 0;
}

}  // namespace

int tui_pager_set_lines(tui_pager_t *pager, const char *const *texts, int count, int interpret) {
    if (self(pager) == nullptr)
        return -1;
    if (count < 0)
        count = texts != nullptr ? tui_string_list_len(const_cast<char *const *>(texts)) : 0;
    int total = count;
    if (interpret && texts != nullptr)
        for (int i = 0; i < count; ++i)
            if (texts[i] == nullptr) {
                total = i;
                break;
            }
    tui_pager_clear(pager);
    pager->interpret_markup = interpret ? 1 : 0;
    if (!tui_pager_alloc_lines(pager, total)) {
        pager->view.line_count = 0;
        return 0;
    }
    for (int n = 0; n < total; ++n) {
        const char *text = texts != nullptr ? texts[n] : nullptr;
        if (text == nullptr)
            continue;  // an empty line
        tui_pager_render_line(pager, interpret, text, n);
        pager->char_count += pager->lines.lengths[n];
    }
    fit_lines(pager, total);
    return pager->view.line_count;
}

void tui_pager_render_line(tui_pager_t *pager, int interpret, const char *text, int n) {
    if (self(pager) == nullptr || n < 0 || n >= pager->lines.capacity)
        return;
    tui_text_rows_t &lines = pager->lines;
    int length = 0;
    if (interpret) {
        int justification = TUI_POS_LEFT;
        chtype *cells = tui_markup_to_cells(text, &length, &justification);
        if (cells != nullptr)
            cells = caret_controls(cells, &length);
        tui_text_rows_put(&lines, n, cells, length);
        lines.justifications[n] = justification;
        lines.offsets[n] = tui_justify_offset(pager->view_width, lines.widths[n], justification);
    } else {
        chtype *cells = plain_cells(text != nullptr ? text : "", &length);
        tui_text_rows_put(&lines, n, cells, length);
    }
    pager->view.widest_line = std::max(pager->view.widest_line, lines.widths[n]);
}

chtype **tui_pager_get_lines(tui_pager_t *pager, int *count) {
    bool live = self(pager) != nullptr;
    if (count != nullptr)
        *count = live ? pager->view.line_count : 0;
    return live ? pager->lines.cells : nullptr;
}

void tui_pager_clear(tui_pager_t *pager) {
    if (self(pager) == nullptr)
        return;
    tui_text_rows_clear(&pager->lines);
    int left = pager->view.left_offset;
    int rows = pager->view.view_rows;
    pager->view = tui_line_view_t{};
    pager->view.view_rows = rows;
    pager->view.left_offset = left;
    pager->char_count = 0;
    pager->hscroll_shown = 0;
    pager->vscroll_shown = 0;
    tui_pager_draw(pager, pager->boxed);
}

void tui_pager_free_line(tui_pager_t *pager, int n) {
    if (self(pager) != nullptr && n >= 0 && n < pager->lines.count)
        tui_text_rows_free_row(&pager->lines, n);
}

void tui_pager_free_lines(tui_pager_t *pager) {
    if (self(pager) == nullptr)
        return;
    tui_text_rows_free(&pager->lines);
    pager->view.line_count = std::min(pager->view.line_count, 0);
}

int tui_pager_alloc_lines(tui_pager_t *pager, int n) {
    if (self(pager) == nullptr)
        return 0;
    if (n < 1) {
        tui_pager_free_lines(pager);
        return 0;
    }
    if (tui_text_rows_alloc(&pager->lines, n) != 0)
        return 0;
    pager->view.line_count = std::min(pager->view.line_count, 0);
    return 1;
}
