/*
 * Tests the program's dialogs on a pseudo-terminal: the exit question, the general runner with its
 * hotkeys, the error and information dialogs, and how a box is cut to a small terminal or made
 * again after a resize. Most tests queue keys with feed before calling a dialog that blocks
 * reading them. Others use shown or error_shown to look at the screen while the dialog waits, then
 * type the answer. A check that g_tui_all_widgets is null after a call asserts the dialog left no
 * widget behind on the form.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"
#include "fixtures/testkit.h"
#include "fixtures/tui/sample_widget.h"
#include "dialog_screen.h"

namespace {

using dialogtest::DialogScreen;
using dialogtest::Keys;
using dialogtest::letters;
using dialogtest::repeat;
using Texts = std::vector<const char *>;

// Packs a button index into the pointer argument that ui_dialog_hotkey_cb takes; button(2) is the
// pointer value 2, one past the last of two buttons.
void *button(int index) { return reinterpret_cast<void *>(static_cast<intptr_t>(index)); }

// Adds nothing to DialogScreen: a 25 x 80 screen with a form over the whole of it.
class DialogTest : public DialogScreen {};

// Each case lists keys in reading order (feed queues them so the first listed is read first) and
// the answer they should give.
TEST_F(DialogTest, TheExitQuestionAnswers) {
    const struct {
        Keys keys;
        int answer;
    } cases[] = {
        {{KEY_ENTER}, 0},  // No is the default
        {{' '}, 0},
        {{'y'}, 1},  // a hotkey answers at once
        {{'Y'}, 1},
        {{'n'}, 0},
        {{'N'}, 0},
        {{27}, 0},
        {{KEY_LEFT, KEY_ENTER}, 1},
        {{9, KEY_ENTER}, 1},  // the buttons wrap
        {{'x', 'q', KEY_ENTER}, 0},
    };
    // The same form serves every case, so each box must be gone before the next call.
    for (const auto &c : cases) {
        feed(c.keys);
        EXPECT_EQ(ui_confirm_exit(form), c.answer) << "first key " << c.keys[0];
        EXPECT_EQ(g_tui_all_widgets, nullptr) << "the box is gone";
    }
}

// The look step records the box's five rows and four cells while the question waits; the typed
// "\r" then takes the default, No.
TEST_F(DialogTest, TheExitQuestionLooks) {
    std::string rows[5];
    testkit::ScreenCell title, row, yes, no;
    int answer = shown([&] { return ui_confirm_exit(form); },
                       [&] {
                           for (int i = 0; i < 5; ++i)
                               rows[i] = screen.row(10 + i);
                           title = screen.cell(10, 37);
                           row = screen.cell(11, 30);
                           yes = screen.cell(13, 32);
                           no = screen.cell(13, 40);
                       },
                       "\r");
    EXPECT_EQ(answer, 0);
    // A box of 21 columns by 5 rows centred on 80 x 25: (80 - 21) / 2 = 29 columns to its left,
    // (25 - 5) / 2 = 10 rows above it.
    std::string left(29, ' ');
    EXPECT_EQ(rows[0], left + "┌" + repeat("─", 5) + "┤ Info ├" + repeat("─", 6) + "┐");
    EXPECT_EQ(rows[1], left + "│     Exit now?     │");
    EXPECT_EQ(rows[2], left + "├" + repeat("─", 19) + "┤");
    EXPECT_EQ(rows[3], left + "│  [ Yes ] [ No ]   │");
    EXPECT_EQ(rows[4], left + "└" + repeat("─", 19) + "┘");
    EXPECT_EQ(title.pair, 33);
    EXPECT_EQ(row.pair, 57);
    // highlighted() means reverse video in pair 2. Only No, the default, has it.
    EXPECT_FALSE(highlighted(yes));
    EXPECT_TRUE(highlighted(no));
    // Nothing of it stays after the answer.
    EXPECT_FALSE(screen.contains("Exit now?"));
}

// The default button is 2 (C), so Enter alone answers 2 and Tab from it wraps to 0. In "case
// counts", neither 'C' nor 'B' is listed, so only the Enter answers. In the short list, 'b' has no
// string and the following 'a' answers 0.
TEST_F(DialogTest, HotkeysEscapeAndTheDefault) {
    const Texts rows = {"<C>Pick one"};
    const Texts buttons = {"[ A ]", "[ B ]", "[ C ]"};
    // x is listed for B and C: the first wins.
    const Texts hotkeys = {"aA", "bx", "xc", nullptr};
    const Texts short_list = {"aA", nullptr};
    const struct {
        const char *name;
        const Texts *hotkeys;
        Keys keys;
        int answer;
    } cases[] = {
        {"a", &hotkeys, {'a'}, 0},
        {"A", &hotkeys, {'A'}, 0},
        {"b", &hotkeys, {'b'}, 1},
        {"x", &hotkeys, {'x'}, 1},
        {"c", &hotkeys, {'c'}, 2},
        {"case counts", &hotkeys, {'C', 'B', KEY_ENTER}, 2},
        {"escape", &hotkeys, {27}, -1},
        {"enter on the default", &hotkeys, {KEY_ENTER}, 2},
        {"tab wraps", &hotkeys, {9, KEY_ENTER}, 0},
        {"no hotkeys", nullptr, {'a', KEY_ENTER}, 2},
        {"fewer strings than buttons", &short_list, {'b', 'a'}, 0},
    };
    for (const auto &c : cases) {
        feed(c.keys);
        // The 2 before the hotkeys is the current button at start; Escape answers -1 instead of an
        // index.
        EXPECT_EQ(ui_dialog_run(form, rows.data(), 1, buttons.data(), 3, "<C>Choose", 2,
                                c.hotkeys != nullptr ? c.hotkeys->data() : nullptr),
                  c.answer)
            << c.name;
    }
    // More strings than buttons: the extra ones choose nothing.
    const Texts extra = {"o", "p", nullptr};
    const Texts ok = {"[ OK ]"};
    // 'p' is listed for a second button that does not exist, so it is read and ignored, and the
    // Escape after it answers -1.
    feed({'p', 27});
    EXPECT_EQ(ui_dialog_run(form, rows.data(), 1, ok.data(), 1, nullptr, 0, extra.data()), -1);
}

// Calls the hotkey callback directly on a box that is not running; exit_reason is set to undecided
// first so that any change it makes shows.
TEST_F(DialogTest, TheHotkeyBinding) {
    const Texts rows = {"row"};
    const Texts buttons = {"[ A ]", "[ B ]"};
    tui_msgbox_t *box = tui_msgbox_create(form, TUI_POS_CENTER, TUI_POS_CENTER, nullptr,
                                          rows.data(), 1, buttons.data(), 2, A_REVERSE, 1, 1, 0);
    ASSERT_NE(box, nullptr);
    box->exit_copy = box->exit_reason = TUI_EXIT_UNDECIDED;
    // A button past the last changes nothing.
    EXPECT_EQ(ui_dialog_hotkey_cb(TUI_KIND_MSGBOX, box, button(2), 'z'), 1);
    EXPECT_EQ(box->current_button, 0);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_UNDECIDED);
    EXPECT_EQ(ui_dialog_hotkey_cb(TUI_KIND_MSGBOX, box, button(1), 'b'), 1);
    EXPECT_EQ(box->current_button, 1);
    EXPECT_EQ(box->exit_reason, TUI_EXIT_NORMAL);
    EXPECT_EQ(box->exit_copy, TUI_EXIT_NORMAL);
    // Another kind is left alone.
    testkit::sample_widget_t *other =
        testkit::sample_widget_create(form, 0, 0, 5, 1, nullptr, "w", 0, 1);
    EXPECT_EQ(ui_dialog_hotkey_cb(TUI_KIND_MSGBOX, other, button(0), 'a'), 1);
    EXPECT_EQ(other->exit_copy, TUI_EXIT_NONE);
    tui_widget_destroy(other);
    tui_widget_destroy(box);
}

// The click is queued after the keys in then and is read before them. The keys answer only when
// the click chooses nothing.
TEST_F(DialogTest, AClickOnAButtonChoosesIt) {
    // The exit question lies at rows 10 to 14, columns 29 to 49; its buttons
    // are on row 13, Yes from column 32, No from column 40.
    const struct {
        const char *name;
        int y, x;
        Keys then;
        int answer;
    } cases[] = {
        {"yes", 13, 32, {}, 1},
        {"just after yes", 13, 39, {}, 1},
        {"no", 13, 42, {}, 0},
        {"the message row", 11, 35, {'y'}, 1},
        {"outside the box", 0, 0, {'y'}, 1},
    };
    // Yes spans columns 32 to 38 and No 40 to 45. Column 39, the blank after Yes, still chooses
    // Yes.
    for (const auto &c : cases) {
        feed(c.then);
        screen.feed_click(c.y, c.x);
        EXPECT_EQ(ui_confirm_exit(form), c.answer) << c.name;
    }
}

// Stands a sample widget in for a modal screen below the dialog. During the question the modal is
// something else; afterwards the old one is back. The reset at the end keeps it from leaking into
// later tests.
TEST_F(DialogTest, TheModalWidgetBeforeIsPutBack) {
    testkit::sample_widget_t *pager_like =
        testkit::sample_widget_create(form, 0, 0, 10, 3, nullptr, "under", 1, 1);
    g_current_modal = pager_like;
    tui_widget_t *during = nullptr;
    shown([&] { return ui_confirm_exit(form); }, [&] { during = g_current_modal; }, "n");
    EXPECT_NE(during, pager_like);
    EXPECT_EQ(g_current_modal, pager_like);
    g_current_modal = nullptr;
}

// Each input with nothing to show or no form answers -1 and draws no box.
TEST_F(DialogTest, NothingToShow) {
    const Texts buttons = {"[ OK ]"};
    EXPECT_EQ(ui_dialog_run(form, nullptr, 0, buttons.data(), 1, nullptr, 0, nullptr), -1);
    EXPECT_EQ(ui_dialog_run(nullptr, buttons.data(), 1, buttons.data(), 1, nullptr, 0, nullptr),
              -1);
    ptr_vector_t *none = vec_new();
    EXPECT_EQ(ui_info_dialog(form, none), -1);
    EXPECT_EQ(ui_info_dialog(form, nullptr), -1);
    vec_free(none, vec_item_free);
    EXPECT_FALSE(screen.contains("OK"));
}

// The first Enter is queued for the empty error dialog, which must take it before error_shown
// runs.
TEST_F(DialogTest, TheErrorDialogShowsTheTextAsWritten) {
    const char *text = "[http] </B>not bold<!B> <C> a<b \\<x";
    std::string top, middle;
    testkit::ScreenCell word, title;
    feed({KEY_ENTER});
    ui_error_dialog(form, "");  // an empty text still has its row
    error_shown(
        text,
        [&] {
            testkit::ScreenPos at = screen.find("not bold");
            top = screen.row(at.y - 1);
            middle = screen.row(at.y);
            word = screen.cell(at.y, at.x);
            testkit::ScreenPos error = screen.find("Error!");
            title = screen.cell(error.y, error.x);
        },
        "o");
    EXPECT_NE(middle.find("│[http] </B>not bold<!B> <C> a<b \\<x│"), std::string::npos) << middle;
    EXPECT_NE(top.find("┤ Error! ├"), std::string::npos) << top;
    EXPECT_FALSE(word.attrs & A_BOLD);
    EXPECT_EQ(title.pair, 9);
    EXPECT_EQ(g_tui_all_widgets, nullptr);
}

// Breaking at the blank gives rows of 41 (40 a's and the blank) and 59. The box is 59 + 2 = 61
// wide, so (80 - 61) / 2 = 9 columns sit to its left; (25 - 6) / 2 = 9 puts its top on row 9. "[
// OK ]" starts at 9 + 1 + (59 - 6) / 2 = 36.
TEST_F(DialogTest, TheErrorDialogsRows) {
    // Rows of 41 and 59 characters: a box of 61 columns and 6 rows, centred.
    std::string text = letters(40, 'a') + " " + letters(59, 'b');
    std::vector<std::string> rows;
    testkit::ScreenPos ok;
    error_shown(
        text,
        [&] {
            for (int y = 9; y < 15; ++y)
                rows.push_back(screen.row(y));
            ok = screen.find("[ OK ]");
        },
        "\r");
    std::string left(9, ' ');
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[1], left + "│" + letters(40, 'a') + letters(19, ' ') + "│");
    EXPECT_EQ(rows[2], left + "│" + letters(59, 'b') + "│");
    EXPECT_EQ(rows[5], left + "└" + repeat("─", 59) + "┘");
    EXPECT_EQ(ok.y, 13);
    EXPECT_EQ(ok.x, 9 + 27);
}

// A box of 81 columns on 80 keeps the border on both sides and loses one inner column: 78 a's
// between the borders.
TEST_F(DialogTest, ABoxOneColumnTooWideIsCutToTheTerminal) {
    // The blank at index 78 makes a first row of 79: a box of 81 columns on
    // a terminal of 80.
    std::string text = letters(78, 'a') + " " + letters(30, 'c');
    std::string top, first;
    testkit::ScreenPos ok;
    error_shown(
        text,
        [&] {
            testkit::ScreenPos row = screen.find(letters(78, 'a'));
            top = screen.row(row.y - 1);
            first = screen.row(row.y);
            ok = screen.find("[ OK ]");
        },
        "\r");
    EXPECT_EQ(first, "│" + letters(78, 'a') + "│");
    // Each box-drawing character is three bytes in UTF-8, so the corners are compared as
    // three-byte substrings.
    EXPECT_EQ(top.substr(0, 3), "┌");
    EXPECT_EQ(top.substr(top.size() - 3), "┐");
    EXPECT_TRUE(ok.found());
}

// The path, 22 characters, sets the inner width. "Downloaded to" is 13, so it gets (22 - 13) / 2 =
// 4 blanks before and 5 after. Escape on the same lines answers -1.
TEST_F(DialogTest, TheInformationDialog) {
    ptr_vector_t *lines = vec_new();
    vec_append_text(lines, "<C>Downloaded to");
    vec_append_text(lines, "</B>/srv/calivane/download<!B>");
    std::string centred;
    testkit::ScreenCell bold, title;
    int answer = shown([&] { return ui_info_dialog(form, lines); },
                       [&] {
                           centred = screen.row(screen.find("Downloaded to").y);
                           testkit::ScreenPos path = screen.find("/srv/calivane");
                           bold = screen.cell(path.y, path.x);
                           testkit::ScreenPos info = screen.find("Info");
                           title = screen.cell(info.y, info.x);
                       },
                       "k");
    EXPECT_EQ(answer, 0);
    // The box is 22 wide inside: the shorter row is centred in it.
    EXPECT_NE(centred.find("│    Downloaded to     │"), std::string::npos) << centred;
    EXPECT_TRUE(bold.attrs & A_BOLD);
    EXPECT_EQ(title.pair, 9);
    feed({27});
    EXPECT_EQ(ui_info_dialog(form, lines), -1);
    vec_free(lines, vec_item_free);
}

// On 30 x 100 the 21 x 5 box starts at row (30 - 5) / 2 = 12 and column (100 - 21) / 2 = 39, so
// Yes starts at 42. The resize is taken first, then the click, and the queued Escape is left as
// the fallback.
TEST_F(DialogTest, AResizeDrawsTheDialogForTheNewSize) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    // On 30 x 100 the exit question lies at rows 12 to 16, columns 39 to 59,
    // its Yes button on row 15 from column 42: a click there chooses Yes
    // only when the box was made again for the new size. The Escape after
    // it answers No when it was not.
    unsigned long before = tui_resize_count();
    feed({27});
    screen.feed_click(15, 42);
    screen.resize_now(30, 100);
    EXPECT_EQ(ui_confirm_exit(form), 1);
    EXPECT_EQ(tui_resize_count(), before + 1) << "the caller learns of the resize";
    // The box made again keeps its current button.
    feed({KEY_LEFT, KEY_RESIZE, KEY_ENTER});
    EXPECT_EQ(ui_confirm_exit(form), 1);
}

TEST_F(DialogTest, TheResizeHookSaysWhetherTheDialogIsMadeAgain) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    // Static, so the captureless lambda given as the hook can reach them.
    static int calls;
    static int again;
    const struct {
        int again;
        Keys after;  // read once the resize is taken
        int answer;
    } cases[] = {
        // What lies under it is rebuilt by its owner first: no answer.
        {0, {}, UI_DIALOG_RESIZED},
        // Laid out again under it: the new box takes the answer.
        {1, {'y'}, 1},
    };
    int rows = 30;
    for (const auto &c : cases) {
        calls = 0;
        again = c.again;
        ui_set_dialog_resize_hook([]() -> int {
            ++calls;
            return again;
        });
        feed(c.after);
        screen.resize_now(rows, 100);
        // Two more rows on each case, so every resize_now is a real change of size.
        rows += 2;
        EXPECT_EQ(ui_confirm_exit(form), c.answer) << c.again;
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(g_tui_all_widgets, nullptr) << "the box is gone";
        EXPECT_FALSE(screen.contains("Exit now?"));
    }
}

// A screen's window of 76 columns from column 54 of 184: a shrink to 80 x 24
// leaves it past the right edge until its owner rebuilds it.
class ShrunkScreenTest : public ::testing::Test {
protected:
    // The stale form draws its text before the pseudo-terminal and curses both shrink to 80 x 24.
    void SetUp() override {
        mvwaddstr(stale->window, 1, 1, "old screen");
        screen.set_size(24, 80);
        resize_term(24, 80);
    }
    testkit::PtyScreen screen{33, 184};
    // 19 rows by 76 columns from row 7, column 54: it reaches column 130, well past 80.
    form_ptr stale{tui_form_create_owned(newwin(19, 76, 7, 54))};
};

TEST_F(ShrunkScreenTest, ADialogOverItIsCentredOnTheScreenAndTheOldScreenIsNotDrawn) {
    testkit::ScreenPos question;
    int answer = screen.while_blocked(
        [&] {
            question = screen.find("Exit now?");
            screen.type("y");
        },
        [&] { return ui_confirm_exit(stale.get()); });
    EXPECT_EQ(answer, 1);
    // Rows 9 to 13, columns 29 to 49: as over the whole screen.
    EXPECT_EQ(question.y, 10) << screen.text();
    EXPECT_EQ(question.x, 35) << screen.text();
    EXPECT_FALSE(screen.contains("old screen")) << screen.text();
}

class SmallTerminalTest : public DialogScreen {
protected:
    SmallTerminalTest() : DialogScreen(10, 40) {}
};

// On 10 x 40 the box keeps 38 inner columns and 10 rows: the top border, six text rows, the
// separator, the buttons and the bottom border. Row 6 is the sixth line, made of 'f'. The "x<y"
// stays as written.
TEST_F(SmallTerminalTest, ADialogLargerThanTheTerminalIsCutToIt) {
    // 20 rows of 60 characters; the terminal holds 6 rows of 38 in a box.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text +=
            (i == 0 ? "x<y" + letters(57, 'a') : letters(60, static_cast<char>('a' + i))) + "\n";
    std::vector<std::string> rows;
    error_shown(
        text,
        [&] {
            for (int y = 0; y < 10; ++y)
                rows.push_back(screen.row(y));
        },
        "\x1b");
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].substr(0, 3), "┌");
    EXPECT_EQ(rows[0].substr(rows[0].size() - 3), "┐");
    EXPECT_EQ(rows[1], "│x<y" + letters(35, 'a') + "│");
    EXPECT_EQ(rows[6], "│" + letters(38, 'f') + "│");
    EXPECT_NE(rows[8].find("[ OK ]"), std::string::npos) << rows[8];
    EXPECT_EQ(rows[9], "└" + repeat("─", 38) + "┘");
    EXPECT_EQ(g_tui_all_widgets, nullptr);
}

// Fifty bold x's are cut to the 38 inner columns, and the first kept cell is still bold.
TEST_F(SmallTerminalTest, ACutRowKeepsItsLook) {
    ptr_vector_t *lines = vec_new();
    vec_append_text(lines, "<C></B>" + letters(50, 'x') + "<!B>");
    std::string row;
    testkit::ScreenCell first;
    int answer = shown([&] { return ui_info_dialog(form, lines); },
                       [&] {
                           testkit::ScreenPos at = screen.find("xxxx");
                           row = screen.row(at.y);
                           first = screen.cell(at.y, at.x);
                       },
                       "\r");
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(row, "│" + letters(38, 'x') + "│");
    EXPECT_TRUE(first.attrs & A_BOLD);
    vec_free(lines, vec_item_free);
}

// "Downloaded to /srv/" takes 19 of the 38 columns; each two-byte é takes one column, so 19 of
// them fill the rest and no character is split.
TEST_F(SmallTerminalTest, ARowIsCutToTheColumnsWithWholeCharacters) {
    // 19 columns of ASCII, then 40 of two-byte characters: 19 of them fit.
    const std::string e = "\xc3\xa9";
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += e;
    ptr_vector_t *lines = vec_new();
    vec_append_text(lines, "Downloaded to /srv/" + accented);
    std::string row;
    shown([&] { return ui_info_dialog(form, lines); },
          [&] { row = screen.row(screen.find("Downloaded").y); }, "\r");
    std::string kept;
    for (int i = 0; i < 19; ++i)
        kept += e;
    EXPECT_EQ(row, "│Downloaded to /srv/" + kept + "│");
    vec_free(lines, vec_item_free);
}

class TinyTerminalTest : public DialogScreen {
protected:
    TinyTerminalTest() : DialogScreen(4, 40) {}
};

// read_unblocked types the Escape in case a box is made anyway; otherwise each call returns
// UI_DIALOG_UNANSWERED without drawing.
TEST_F(TinyTerminalTest, ABoxWithoutRoomIsNotMadeAndNothingIsAnswered) {
    // Four rows hold no box of one row with its buttons; should one be made
    // all the same, Escape ends its wait.
    EXPECT_EQ(screen.read_unblocked([&] { return ui_confirm_exit(form); }, "\x1b"),
              UI_DIALOG_UNANSWERED);
    EXPECT_EQ(screen.read_unblocked([&] { return ui_error_dialog(form, "[x] failed"); }, "\x1b"),
              UI_DIALOG_UNANSWERED);
    EXPECT_EQ(g_tui_all_widgets, nullptr);
    EXPECT_FALSE(screen.contains("failed"));
}

}  // namespace
