// Texts that are not ASCII in every kind that measures them: widths,
// justification, cuts and sideways scrolling count the columns a
// character takes on the terminal, not its bytes. Each table runs the same
// case over four texts of four columns: ASCII, accented (five bytes), wide
// (six bytes) and with a combining accent (six bytes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_char.h"
#include "fixtures/sample_text.h"
#include "fixtures/tui/pty_screen.h"
#include "tui/lines_fixture.h"
#include "tui/tui.h"

namespace {

using linestest::pointers;
using linestest::Texts;

// One of the four texts the tables share: each takes four columns on the terminal whatever its
// byte count, so one expected width serves all four.
struct FourColumns {
    const char *name;
    std::string text;
    // As the screen reads back: a wide character in each of its two
    // columns, a character without its combining accent.
    std::string shown;
};

using testkit::COMBINING_ACUTE;
using testkit::E_ACUTE;
using testkit::JI;
using testkit::KAN;

// Built once, on the first call. The wide entry is two characters of two columns each, KAN and JI,
// which make four columns from six bytes.
const std::vector<FourColumns> &texts() {
    static const std::vector<FourColumns> all = {
        {"ascii", "cafe", "cafe"},
        {"accented", "caf" + E_ACUTE, "caf" + E_ACUTE},
        {"wide", KAN + JI, KAN + KAN + JI + JI},
        {"combining", "cafe" + COMBINING_ACUTE, "cafe"},
    };
    return all;
}

// Joins n copies of text, and gives an empty string when n is 0 or less. Five copies of a
// four-column text make the 20-column lines below, and nineteen make the 76-column one.
std::string repeat(const std::string &text, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// Each test gets a fresh form on stdscr of the pty screen. TearDown destroys the widgets before
// their form and resets the global g_current_modal, so the next test starts with none.
class ColumnsTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
        g_current_modal = nullptr;
    }

    // 25 rows by 80 columns: the pager tests count on a 78-column view inside the pager's two
    // border columns.
    testkit::PtyScreen screen{25, 80};
    tui_form_t *form = nullptr;
};

// Cells here follow bytes, not characters. In the wide case KAN, JI and x are 7 cells in 5
// columns. Fitting 3 columns takes only KAN's 3 cells, since JI would reach column 4. Cutting 3
// columns drops KAN and half of JI, so the skip lands on x at cell 6 and reports 1 blank column
// for the lost half.
TEST_F(ColumnsTest, CellMeasuresAgreeWithWhatTheWritersDraw) {
    const struct {
        const char *name;
        std::string text;
        int columns;
        int fit3;                 // cells of the start that fits in 3 columns
        int skip3, blank3;        // the first cell after cutting 3 columns off
        std::string shown;        // the text drawn, then a bar at its columns (as read back)
    } cases[] = {
        {"ascii", "cafe", 4, 3, 3, 0, "cafe|"},
        {"accented", "caf" + E_ACUTE + "s", 5, 3, 3, 0, "caf" + E_ACUTE + "s|"},
        {"wide: never half a character", KAN + JI + "x", 5, 3, 6, 1, KAN + KAN + JI + JI + "x|"},
        {"combining: kept with its character", "cafe" + COMBINING_ACUTE + "s", 5, 3, 3, 0,
         "cafes|"},
        {"a control shows as ?", "a\x1b" "bc", 4, 3, 3, 0, "a?bc|"},
        {"a broken byte shows as ?", "a\xe9" "bc", 4, 3, 3, 0, "a?bc|"},
        {"an encoded C1 control is one ?", "a\xc2\x85" "bc", 4, 4, 4, 0, "a?bc|"},
        {"the fit stops before a wide character", "ab" + KAN, 4, 2, 5, 0, "ab" + KAN + KAN + "|"},
    };
    int y = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int length = 0;
        chtype *cells = tui_markup_to_cells(c.text.c_str(), &length, nullptr);
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(tui_cells_columns(cells, length), c.columns);
        EXPECT_EQ(tui_cells_fit(cells, length, 3), c.fit3);
        // Measuring at the text's full width must take every cell, so a trailing accent or the
        // second half of a wide character is not left out.
        EXPECT_EQ(tui_cells_fit(cells, length, c.columns), length);
        // Starts at -1 so that a skip which never writes the blank count fails the check below.
        int blank = -1;
        EXPECT_EQ(tui_cells_skip(cells, length, 3, &blank), c.skip3);
        EXPECT_EQ(blank, c.blank3);
        EXPECT_EQ(tui_cells_skip(cells, length, c.columns, &blank), length);
        // What the writers draw ends where the measure says.
        tui_put_cells(stdscr, 0, y, cells, TUI_POS_HORIZONTAL, 0, length);
        // The bar goes at the measured column. It reads back right after the text only if the
        // writer advanced exactly that many screen columns, as in "a?bc|", where the escape byte
        // drew one ?.
        mvwaddch(stdscr, y, c.columns, '|');
        wrefresh(stdscr);
        EXPECT_EQ(screen.row(y), c.shown);
        tui_free_cells(cells);
        // Each case draws on its own row, so one screen holds all eight.
        ++y;
    }
}

// The widest row, four columns in each of the four texts, sets the box: 4 plus two border columns
// is 6. "<R>ab" is pushed 2 columns right, and "<C>x" gets (4 - 1) / 2 = 1 column before it and 2
// after.
TEST_F(ColumnsTest, ABoxedLabelIsAsWideAsItsTextsColumns) {
    int y = 0;
    for (const FourColumns &t : texts()) {
        SCOPED_TRACE(t.name);
        const std::string rows[] = {t.text, "<R>ab", "<C>x"};
        const char *texts[] = {rows[0].c_str(), rows[1].c_str(), rows[2].c_str()};
        tui_label_t *label = tui_label_create(form, 0, y, texts, 3, 1, 0);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->box_width, 6);
        label->ops->draw(label, 1);
        EXPECT_EQ(screen.row(y), "┌────┐");
        EXPECT_EQ(screen.row(y + 1), "│" + t.shown + "│");
        EXPECT_EQ(screen.row(y + 2), "│  ab│");
        EXPECT_EQ(screen.row(y + 3), "│ x  │");
        EXPECT_EQ(screen.row(y + 4), "└────┘");
        // Five rows per label: the two borders and its three text rows.
        y += 5;
    }
}

// The 12-column second row sets the width, which is 14 with the borders. The four-column title and
// first row are centred with (12 - 4) / 2 = 4 columns on each side, and the title sits in the top
// border's line.
TEST_F(ColumnsTest, MessageRowsAndTitlesAreCentredByColumns) {
    for (const FourColumns &t : texts()) {
        SCOPED_TRACE(t.name);
        const std::string centred = "<C>" + t.text;
        const char *rows[] = {centred.c_str(), "0123456789ab"};
        const char *buttons[] = {"[ OK ]"};
        tui_msgbox_t *box = tui_msgbox_create(form, 0, 0, centred.c_str(), rows, 2, buttons, 1,
                                              A_REVERSE, 0, 1, 0);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->box_width, 14);
        box->ops->draw(box, 1);
        EXPECT_EQ(screen.row(0), "┌────" + t.shown + "────┐");
        EXPECT_EQ(screen.row(1), "│    " + t.shown + "    │");
        EXPECT_EQ(screen.row(2), "│0123456789ab│");
        // Destroyed inside the loop because every pass draws its box over the same rows at 0, 0.
        tui_widget_destroy(box);
    }
}

// The centred item starts (16 - 4) / 2 = 6 columns after the 3-column "(*)", and the
// right-justified one 16 - 4 = 12 after it. The 20-column item, five copies, can scroll 20 - 16 =
// 4 columns.
TEST_F(ColumnsTest, ListItemsAreJustifiedAndScrolledByColumns) {
    for (const FourColumns &t : texts()) {
        SCOPED_TRACE(t.name);
        // Unboxed, 14 + 5 columns: 16 for the texts after the braces.
        const std::string centred = "<C>" + t.text;
        const std::string right = "<R>" + t.text;
        const std::string wide = repeat(t.text, 5);
        const char *items[] = {centred.c_str(), right.c_str(), wide.c_str()};
        tui_radiolist_t *list = tui_radiolist_create(form, 0, 0, 0, 3, 14, nullptr, items, 3, '*',
                                                     0, A_REVERSE, 0, 0);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->item_columns[0], 3 + 6);
        EXPECT_EQ(list->item_columns[1], 3 + 12);
        EXPECT_EQ(list->max_left_offset, 20 - 16);
        list->ops->draw(list, 0);
        EXPECT_EQ(screen.row(0), "(*)" + std::string(6, ' ') + t.shown);
        EXPECT_EQ(screen.row(1), "( )" + std::string(12, ' ') + t.shown);
        tui_widget_destroy(list);
    }
}

// A combining mark that opens a text has no character to sit on: a label,
// a table's row and a field measure it and show it alike, as one "?".
TEST_F(ColumnsTest, AMarkThatOpensATextIsOneQuestionMarkInEveryKind) {
    // The opening mark counts as one column in all three measures (the cells, util_text_columns
    // and the sum over tui_text_chars), so the mark plus "ab" is 3.
    const std::string text = COMBINING_ACUTE + "ab";
    int length = 0;
    chtype *cells = tui_markup_to_cells(text.c_str(), &length, nullptr);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(tui_cells_columns(cells, length), 3);
    tui_free_cells(cells);
    EXPECT_EQ(util_text_columns(text), 3);
    int field_columns = 0;
    for (const tui_text_char_t &c : tui_text_chars(text.c_str()))
        field_columns += c.columns;
    EXPECT_EQ(field_columns, 3);

    const char *rows[] = {text.c_str()};
    tui_label_t *label = tui_label_create(form, 0, 0, rows, 1, 0, 0);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->box_width, 3);
    label->ops->draw(label, 0);
    // A table's cell, padded to its column after the one before it.
    const std::string row = "x " + util_text_pad(text, 4) + "|";
    const char *table[] = {row.c_str()};
    tui_label_t *line = tui_label_create(form, 0, 1, table, 1, 0, 0);
    ASSERT_NE(line, nullptr);
    line->ops->draw(line, 0);
    // Six columns wide with '.' as filler: after the 3 columns of text, three dots remain.
    tui_field_t *field = tui_field_create(form, 0, 2, nullptr, nullptr, 0, '.',
                                          TUI_DISPLAY_MIXED, 6, 0, 20, 0, 0);
    ASSERT_NE(field, nullptr);
    tui_field_set_text(field, text.c_str());
    field->ops->draw(field, 0);
    EXPECT_EQ(screen.row(0), "?ab");
    EXPECT_EQ(screen.row(1), "x ?ab |");
    EXPECT_EQ(screen.row(2), "?ab...");
}

// The width is read from the box, not assumed. The widest line is five copies, 20 columns. The
// centred line starts (width - 4) / 2 in and the right-justified one width - 4 in, and row 1 shows
// the second of these.
TEST_F(ColumnsTest, ScrollBoxLinesAreJustifiedByColumns) {
    for (const FourColumns &t : texts()) {
        SCOPED_TRACE(t.name);
        tui_scrollbox_t *box = tui_scrollbox_create(form, 0, 0, 4, 12, nullptr, 8, 0, 0);
        ASSERT_NE(box, nullptr);
        int width = box->box_width;
        const std::vector<std::string> lines = {"<C>" + t.text, "<R>" + t.text,
                                                repeat(t.text, 5)};
        Texts texts = pointers(lines);
        tui_scrollbox_set_lines(box, texts.data(), 3);
        EXPECT_EQ(box->view.widest_line, 20);
        EXPECT_EQ(box->lines.offsets[0], (width - 4) / 2);
        EXPECT_EQ(box->lines.offsets[1], width - 4);
        box->ops->draw(box, 0);
        EXPECT_EQ(screen.row(1), std::string(static_cast<size_t>(width - 4), ' ') + t.shown);
        tui_widget_destroy(box);
    }
}

class PagerColumnsTest : public ColumnsTest {
protected:
    // Builds a centred pager titled "<C>Notes" over the lines. It returns nullptr when creation
    // fails, so that the caller's ASSERT stops the case. The default width of 0 is used by every
    // test except the narrow one.
    tui_pager_t *pager_of(const std::vector<std::string> &lines, int width = 0) {
        tui_pager_t *pager = tui_pager_create(form, TUI_POS_CENTER, TUI_POS_CENTER, 0, width,
                                              nullptr, 0, A_REVERSE, 1, 0);
        if (pager == nullptr)
            return nullptr;
        Texts texts = pointers(lines);
        tui_pager_set(pager, "<C>Notes", texts.data(), static_cast<int>(texts.size()), A_REVERSE,
                      1, 1, 1);
        return pager;
    }
    // The pager drawn after the keys (Escape ends the run).
    static void run(tui_pager_t *pager, std::vector<int> keys) {
        // keys is a copy, so appending Escape and then 0 leaves the caller's list alone. The run
        // is given only the array's start, with no count, and the 0 goes after the closing Escape.
        keys.push_back(27);
        keys.push_back(0);
        tui_pager_run(pager, keys.data());
    }
};

// Nineteen copies make 76 columns, under the 78 of the view, so there is no bar and no sideways
// offset. The centred line gets (78 - 4) / 2 = 37 columns on each side, and the right-justified
// one gets 74 before it.
TEST_F(PagerColumnsTest, LinesThatFitTheViewGetNoScrollBarAndAreJustifiedByColumns) {
    for (const FourColumns &t : texts()) {
        SCOPED_TRACE(t.name);
        // 76 columns of text in the 78 of the view.
        tui_pager_t *pager = pager_of({repeat(t.text, 19), "<C>" + t.text, "<R>" + t.text});
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->view.widest_line, 76);
        EXPECT_EQ(pager->hscroll_shown, 0);
        EXPECT_EQ(pager->view.max_left_offset, 0);
        run(pager, {});
        EXPECT_EQ(screen.row(2), "│" + std::string(37, ' ') + t.shown +
                                     std::string(37, ' ') + "│");
        EXPECT_EQ(screen.row(3), "│" + std::string(74, ' ') + t.shown + "│");
        // No bar under the lines (its row is the one after the view's).
        EXPECT_EQ(screen.row(1 + pager->view.view_rows), "│" + std::string(78, ' ') + "│");
        tui_widget_destroy(pager);
    }
}

// Twenty copies make 80 columns against the 78 of the view, giving a largest left offset of 3.
// Cutting 3 columns from the ascii line leaves "e" and then whole copies. From the wide line it
// removes KAN and the left half of JI, whose right half shows as a blank, not as a ?.
TEST_F(PagerColumnsTest, ScrollingSidewaysMovesByColumnsAndNeverShowsHalfACharacter) {
    const struct {
        const char *name;
        std::string unit;     // the line is 20 of them: 80 columns
        std::string after3;   // the start of the row scrolled 3 columns, as read back
    } cases[] = {
        {"ascii", "cafe", "ecafecafe"},
        {"accented", "caf" + E_ACUTE, E_ACUTE + "caf" + E_ACUTE + "caf"},
        {"wide: the half cut off leaves a blank", KAN + JI, " " + KAN + KAN + JI + JI + KAN},
        {"combining", "cafe" + COMBINING_ACUTE, "ecafecafe"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tui_pager_t *pager = pager_of({repeat(c.unit, 20)});
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->hscroll_shown, 1);
        EXPECT_EQ(pager->view.max_left_offset, 80 - 78 + 1);
        // A fourth step right goes nowhere.
        run(pager, {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT});
        EXPECT_EQ(pager->view.left_offset, 3);
        std::string row = screen.row(1);
        // rfind from position 0 checks that the row starts with the border and then the expected
        // text.
        EXPECT_EQ(row.rfind("│" + c.after3, 0), 0u) << row;
        EXPECT_EQ(row.find('?'), std::string::npos) << row;
        tui_widget_destroy(pager);
    }
}

// The escape shows as ^[, the carriage return as ^M and DEL as ^?, each two columns wide. So
// "bold^[[0m end^M" is 15 columns and 63 blanks fill the 78, while "tab^?del" is 8 and 70. Column
// 5 of row 1 is the ^ of ^[, which lies inside the bold span.
TEST_F(PagerColumnsTest, ControlCharactersShowInTheirPrintableForm) {
    tui_pager_t *pager = pager_of({"</B>bold\x1b[0m<!B> end\r", "tab\x7f" "del"});
    ASSERT_NE(pager, nullptr);
    run(pager, {});
    EXPECT_EQ(screen.row(1), "│bold^[[0m end^M" + std::string(63, ' ') + "│");
    EXPECT_EQ(screen.row(2), "│tab^?del" + std::string(70, ' ') + "│");
    EXPECT_TRUE(screen.cell(1, 5).attrs & A_BOLD) << "the caret keeps the attributes";
    tui_widget_destroy(pager);
}

// Widths 1 and 2 leave no room inside the two border columns. The cases include an empty line and
// a line longer than any view. The sideways keys are sent even with no bar, and the run must still
// end on the Escape.
TEST_F(PagerColumnsTest, APagerNarrowerThanItsBorderHasNoScrollBar) {
    const struct {
        int width;
        std::vector<std::string> lines;
    } cases[] = {{1, {""}}, {1, {"", "a line"}}, {2, {"a line"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        tui_pager_t *pager = pager_of(c.lines, c.width);
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->hscroll_shown, 0);
        run(pager, {KEY_RIGHT, KEY_LEFT});
        tui_widget_destroy(pager);
    }
}

}  // namespace
