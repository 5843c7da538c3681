/*
 * Builds the viewer the summary screen uses, a form holding one pager, and checks it through a
 * screen fixture. The checks cover its 24 by 80 window and where it is centred on terminals of
 * several sizes, and which button index Enter, hotkeys, Escape and clicks choose. They also check
 * that a terminal too small gets no form. summary_viewer creates the form from three vectors and
 * frees them at once, so every later check also shows the form works without them. pager_of finds
 * the pager, and run feeds the keys before running that pager inside a modal scope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/vector.h"
#include "dialog_screen.h"
#include "tui/pager.h"

namespace {

using dialogtest::Keys;
using dialogtest::letters;

// Copies each string into a new vector; the caller owns it and frees it with vec_free and
// vec_item_free.
ptr_vector_t *vector_of(const std::vector<std::string> &texts) {
    ptr_vector_t *vector = vec_new();
    for (const std::string &text : texts)
        vec_append_text(vector, text);
    return vector;
}

// A viewer as the summary screen makes it: three buttons, the third the
// default, and the vectors freed right after the call.
tui_form_t *summary_viewer(int lines = 30) {
    ptr_vector_t *buttons = vector_of({"[ Back ]", "[ Cancel ]", "[ Next ]"});
    // One hotkey string per button, in button order; Cancel's empty string binds no key, which the
    // "an empty string binds nothing" case relies on.
    ptr_vector_t *hotkeys = vector_of({"Bb", "", "Nn"});
    std::vector<std::string> texts;
    for (int i = 0; i < lines; ++i)
        texts.push_back("line " + std::to_string(i + 1));
    ptr_vector_t *rows = vector_of(texts);
    // The 2 makes the third button, Next, the default, as current_button and the Enter case check.
    tui_form_t *form = ui_viewer_create("<C></B>Summary<!B>", buttons, 2, hotkeys, rows);
    vec_free(buttons, vec_item_free);
    vec_free(hotkeys, vec_item_free);
    vec_free(rows, vec_item_free);
    return form;
}

// Gives the form's first widget only when it is a valid pager, else nullptr, also for a null form
// or one with no widgets.
tui_pager_t *pager_of(tui_form_t *form) {
    return form != nullptr && form->widget_count > 0 &&
                   tui_widget_kind_valid(form->widgets[0], TUI_KIND_PAGER)
               ? static_cast<tui_pager_t *>(form->widgets[0])
               : nullptr;
}

class ViewerTest : public dialogtest::DialogScreen {
protected:
    // The screen is 25 by 80 unless a subclass passes another size.
    explicit ViewerTest(int rows = 25, int columns = 80) : DialogScreen(rows, columns) {}

    // Runs the viewer's pager on the keys as the wizard's viewer loop does.
    int run(tui_form_t *viewer, const Keys &keys) {
        // The keys go into the queue before the run, so tui_pager_run reads them as if typed.
        feed(keys);
        tui_pager_t *pager = pager_of(viewer);
        tui_modal_scope modal(pager);
        // A null key list makes the pager read the screen's queue; the answer is the chosen
        // button's index, or -1 on Escape.
        return tui_pager_run(pager, nullptr);
    }
};

TEST_F(ViewerTest, AWindowOf24By80InTheMiddle) {
    form_ptr viewer(summary_viewer());
    ASSERT_NE(viewer, nullptr);
    // The window is 24 by 80 even for a short text: with five rows on the larger terminal the
    // buttons still stand 22 rows below the top.
    EXPECT_EQ(getmaxy(viewer->window), 24);
    EXPECT_EQ(getmaxx(viewer->window), 80);
    EXPECT_EQ(getbegy(viewer->window), 0);  // 25 / 2 - 12
    EXPECT_EQ(getbegx(viewer->window), 0);
    ASSERT_EQ(viewer->widget_count, 1);
    tui_pager_t *pager = pager_of(viewer.get());
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->current_button, 2);
    EXPECT_EQ(pager->view.line_count, 30);
    EXPECT_EQ(pager->box_height, 24);
    // Two columns fewer than the window's 80.
    EXPECT_EQ(pager->view_width, 78);
    tui_form_refresh(viewer.get());
    EXPECT_NE(screen.row(0).find("Summary"), std::string::npos) << screen.row(0);
    EXPECT_NE(screen.row(1).find("line 1"), std::string::npos) << screen.row(1);
    // The buttons stand on the window's second last row.
    EXPECT_NE(screen.row(22).find("[ Next ]"), std::string::npos) << screen.row(22);
    EXPECT_EQ(screen.cell(5, 40).pair, 57);
}

TEST_F(ViewerTest, HotkeysChooseTheirButtons) {
    const struct {
        const char *name;
        Keys keys;
        int answer;
        tui_exit_reason_t exit;
    } cases[] = {
        {"enter on the default", {KEY_ENTER}, 2, TUI_EXIT_NORMAL},
        // b also pages up in a pager; as a hotkey it chooses Back.
        {"b", {'b'}, 0, TUI_EXIT_NORMAL},
        {"B", {'B'}, 0, TUI_EXIT_NORMAL},
        {"n", {'n'}, 2, TUI_EXIT_NORMAL},
        {"escape", {27}, -1, TUI_EXIT_ESCAPE},
        {"an empty string binds nothing", {'c', KEY_ENTER}, 2, TUI_EXIT_NORMAL},
    };
    for (const auto &c : cases) {
        // A fresh viewer for each case, so no exit reason or current button carries over from the
        // last run.
        form_ptr viewer(summary_viewer());
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(run(viewer.get(), c.keys), c.answer) << c.name;
        EXPECT_EQ(pager_of(viewer.get())->exit_copy, c.exit) << c.name;
    }
}

TEST_F(ViewerTest, TheHotkeyBinding) {
    form_ptr viewer(summary_viewer());
    ASSERT_NE(viewer, nullptr);
    tui_pager_t *pager = pager_of(viewer.get());
    // Both reasons are reset so the checks see only what the callback sets.
    pager->exit_copy = pager->exit_reason = TUI_EXIT_UNDECIDED;
    // The callback's data is a button index carried in a pointer; 3 is one past the last of the
    // three buttons.
    void *past_the_last = reinterpret_cast<void *>(static_cast<intptr_t>(3));
    // Out of range it still answers 1 but leaves the current button and the exit reason as they
    // were.
    EXPECT_EQ(ui_viewer_hotkey_cb(TUI_KIND_PAGER, pager, past_the_last, 'x'), 1);
    EXPECT_EQ(pager->current_button, 2);
    EXPECT_EQ(pager->exit_copy, TUI_EXIT_UNDECIDED);
    void *cancel = reinterpret_cast<void *>(static_cast<intptr_t>(1));
    // In range the index, not the key ('c' is in no hotkey string), chooses Cancel and sets both
    // exit fields to normal.
    EXPECT_EQ(ui_viewer_hotkey_cb(TUI_KIND_PAGER, pager, cancel, 'c'), 1);
    EXPECT_EQ(pager->current_button, 1);
    EXPECT_EQ(pager->exit_copy, TUI_EXIT_NORMAL);
    EXPECT_EQ(pager->exit_reason, TUI_EXIT_NORMAL);
}

class LargeViewerTest : public ViewerTest {
protected:
    LargeViewerTest() : ViewerTest(30, 100) {}
};

TEST_F(LargeViewerTest, CentredOnALargerTerminal) {
    form_ptr viewer(summary_viewer(5));
    ASSERT_NE(viewer, nullptr);
    // Centred: (30 - 24) / 2 = 3 and (100 - 80) / 2 = 10.
    EXPECT_EQ(getbegy(viewer->window), 3);
    EXPECT_EQ(getbegx(viewer->window), 10);
    EXPECT_EQ(pager_of(viewer.get())->view.line_count, 5);
    tui_form_refresh(viewer.get());
    testkit::ScreenPos title = screen.find("Summary");
    EXPECT_EQ(title.y, 3);
    EXPECT_EQ(screen.find("line 1").y, 4);
    EXPECT_EQ(screen.find("[ Next ]").y, 25);
}

TEST_F(LargeViewerTest, AClickOnAButtonOfTheMovedWindowChoosesIt) {
    // The buttons stand on screen row 3 + 22; Back from column 10 + 13,
    // Cancel from 10 + 33, Next from 10 + 55.
    const struct {
        const char *name;
        int x;
        int answer;
    } cases[] = {{"back", 25, 0}, {"cancel", 45, 1}, {"next", 68, 2}};
    for (const auto &c : cases) {
        form_ptr viewer(summary_viewer(5));
        ASSERT_NE(viewer, nullptr);
        // Drawn first so the window stands on the terminal where the click lands.
        tui_form_refresh(viewer.get());
        screen.feed_click(25, c.x);
        // With no keys the run reads only the click queued on row 25.
        EXPECT_EQ(run(viewer.get(), {}), c.answer) << c.name;
    }
}

class SmallViewerTest : public ViewerTest {
protected:
    SmallViewerTest() : ViewerTest(20, 60) {}
};

TEST_F(SmallViewerTest, NoViewerOnATerminalTooSmall) {
    // 20 by 60 cannot hold the 24 by 80 window, so creation gives nullptr.
    EXPECT_EQ(summary_viewer(), nullptr);
    // Nothing is left behind (the screen's fixture checks the widgets and
    // forms at its end).
}

}  // namespace
