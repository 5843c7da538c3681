// Widget texts: every kind that shows text built over arbitrary bytes (as
// titles, rows, items, pager lines of markup and plain text) and drawn on
// a terminal whose output goes nowhere, and the measures of the cells the
// markup gives, which must agree with one another.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tui/tui.h"

namespace {

// A terminal of 24 x 80 in UTF-8 over /dev/null, made once.
void open_terminal() {
    // The first form takes the locale from the environment.
    setenv("LC_ALL", "C.UTF-8", 1);
    // The empty name makes setlocale read the LC_ALL that was just set, so the width of every
    // character is measured under UTF-8 rules.
    setlocale(LC_ALL, "");
    FILE *out = std::fopen("/dev/null", "w");
    FILE *in = std::fopen("/dev/null", "r");
    // If either stream fails to open, the check stops before newterm is called; once newterm
    // succeeds, its screen is the current one and is the stdscr used by every later run.
    if (out == nullptr || in == nullptr || newterm("xterm-256color", out, in) == nullptr)
        fuzz_fail("no terminal to draw on");
    // A fixed 24 x 80 size keeps the widgets' positions the same whatever terminal the fuzzer runs
    // in.
    resize_term(24, 80);
}

// The measures of one text's cells hold together.
void check_measures(const std::string &text) {
    int length = 0;
    chtype *cells = tui_markup_to_cells(text.c_str(), &length, nullptr);
    // A text that gives no cells has nothing to measure and nothing to free.
    if (cells == nullptr)
        return;
    int columns = tui_cells_columns(cells, length);
    // A cell may take no column, but the text as a whole may never take more columns than it has
    // cells.
    if (columns < 0 || columns > length)
        fuzz_fail("a text takes more columns than it has cells");
    // Asked to fit the text's own width, the fit must take every cell.
    if (tui_cells_fit(cells, length, columns) != length)
        fuzz_fail("a text does not fit its own columns");
    // Each width from 0 up to the text's own is tried, capped at 64 to bound the work per input; a
    // text of 10 columns tries k = 0 to 10.
    for (int k = 0; k <= columns && k < 64; ++k) {
        int fit = tui_cells_fit(cells, length, k);
        if (fit < 0 || fit > length || tui_cells_columns(cells, fit) > k)
            fuzz_fail("the start that fits takes more columns than asked");
        int blank = -1;
        // The skip reports the first cell after k columns, plus in blank the overrun past k, which
        // may only be 0 or 1.
        int skip = tui_cells_skip(cells, length, k, &blank);
        if (skip < 0 || skip > length || blank < 0 || blank > 1)
            fuzz_fail("a cut row starts outside its cells");
        // When every cell is skipped there is no row left to start, so only the cells before a
        // real start are counted against k + blank.
        if (skip < length && tui_cells_columns(cells, skip) != k + blank)
            fuzz_fail("a cut row starts elsewhere than its columns say");
    }
    tui_free_cells(cells);
}

// The input as up to four texts, split at NUL bytes.
std::vector<std::string> texts_of(const uint8_t *data, size_t size) {
    // The list starts with one text, so even an empty input yields rows[0] and rows[n - 1] for
    // draw_kinds.
    std::vector<std::string> texts(1);
    for (size_t i = 0; i < size; ++i) {
        // Past four texts, further NUL bytes are dropped: "a\0b\0c\0d\0e" gives "a", "b", "c" and
        // "de".
        if (data[i] == 0 && texts.size() < 4)
            texts.emplace_back();
        else if (data[i] != 0)
            texts.back() += static_cast<char>(data[i]);
    }
    return texts;
}

void draw_kinds(tui_form_t *form, const std::vector<std::string> &texts) {
    // The pointers borrow from texts, which outlive every widget because the widgets are destroyed
    // at the end of this function.
    std::vector<const char *> rows;
    for (const std::string &t : texts)
        rows.push_back(t.c_str());
    const int n = static_cast<int>(rows.size());
    const char *title = rows[0];
    // The last text labels the second button; with a single text, the title and that label are the
    // same text.
    const char *buttons[] = {"[ OK ]", rows[n - 1]};
    const char *marks[] = {"[ ] ", "[x] "};
    // One key script, ending at 0, drives each run loop through moves, an end key and a page key
    // before 27 (Escape).
    const int keys[] = {KEY_RIGHT, KEY_END, KEY_LEFT, KEY_DOWN, KEY_NPAGE, 27, 0};

    if (tui_label_t *label = tui_label_create(form, TUI_POS_CENTER, TUI_POS_CENTER, rows.data(),
                                              n, 1, 1))
        label->ops->draw(label, 1);
    if (tui_msgbox_t *box = tui_msgbox_create(form, TUI_POS_CENTER, TUI_POS_CENTER, title,
                                              rows.data(), n, buttons, 2, A_REVERSE, 1, 1, 1))
        box->ops->draw(box, 1);
    if (tui_radiolist_t *radio =
            tui_radiolist_create(form, 0, 0, TUI_POS_RIGHT, 6, 30, title, rows.data(), n, '*', 0,
                                 A_REVERSE, 1, 1))
        tui_radiolist_run(radio, keys);
    if (tui_checklist_t *check = tui_checklist_create(form, 2, 2, TUI_POS_LEFT, 5, 20, title,
                                                      rows.data(), n, marks, 2, A_REVERSE, 1, 0))
        tui_checklist_run(check, keys);
    if (tui_scrollbox_t *scroll = tui_scrollbox_create(form, 1, 1, 6, 18, title, 8, 1, 0)) {
        tui_scrollbox_set_lines(scroll, rows.data(), n);
        tui_scrollbox_run(scroll, keys);
    }
    // The pager is built twice: once with its fifth argument 3 and markup not interpreted, once
    // with 40 and markup interpreted.
    for (int interpret = 0; interpret < 2; ++interpret)
        if (tui_pager_t *pager = tui_pager_create(form, TUI_POS_CENTER, TUI_POS_CENTER, 10,
                                                  interpret ? 40 : 3, buttons, 2, A_REVERSE, 1,
                                                  0)) {
            tui_pager_set(pager, title, rows.data(), n, A_REVERSE, interpret, 1, 1);
            tui_pager_run(pager, keys);
        }
    // The widgets go before the caller destroys the form itself.
    tui_form_destroy_widgets(form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The static initialiser opens the terminal on the first input only.
    static const bool opened = (open_terminal(), true);
    (void)opened;
    // Longer inputs are passed over to keep each drawing run short.
    if (size > 4096)
        return 0;
    const std::vector<std::string> texts = texts_of(data, size);
    for (const std::string &t : texts)
        check_measures(t);
    // The form is built on stdscr, the screen that newterm made.
    tui_form_t *form = tui_form_create(stdscr);
    if (form == nullptr)
        fuzz_fail("no form");
    draw_kinds(form, texts);
    tui_form_destroy(form);
    return 0;
}
