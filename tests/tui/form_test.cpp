#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"
// After every other header: its capability names are macros.
#include <term.h>

namespace {

using testkit::sample_widget_create;
using testkit::sample_widget_t;

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { form = tui_form_create(stdscr); }
    void TearDown() override {
        tui_form_destroy_widgets(form);
        tui_form_destroy(form);
    }

    sample_widget_t *add(int focusable = 1, int x = 0, int y = 0) {
        std::string label = "w" + std::to_string(made++);
        return sample_widget_create(form, x, y, 6, 1, nullptr, label.c_str(), 0, focusable);
    }

    // Each widget's index in the form must be where the array holds it.
    void expect_consistent() {
        for (int i = 0; i < form->widget_count; ++i)
            EXPECT_EQ(form->widgets[i]->form_index, i);
        if (form->widget_count > 0) {
            EXPECT_LT(form->widget_count, form->widget_capacity);
        }
    }

    testkit::PtyScreen screen;
    tui_form_t *form = nullptr;
    int made = 0;
};

TEST_F(FormTest, RegistrationGrowsTheArray) {
    EXPECT_EQ(form->widget_capacity, 2);
    std::vector<int> capacities;
    for (int i = 0; i < 6; ++i) {
        add();
        capacities.push_back(form->widget_capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{2, 8, 8, 8, 8, 8}));
    EXPECT_EQ(form->widget_count, 6);
    expect_consistent();
    add();
    add();
    EXPECT_EQ(form->widget_capacity, 20);
    expect_consistent();
}

TEST_F(FormTest, UnregisterKeepsIndicesAndFocus) {
    sample_widget_t *w[5];
    for (auto &widget : w)
        widget = add();
    // Removing one before the focused widget lowers the focus index.
    form->focus_index = 3;
    tui_widget_destroy(w[1]);
    EXPECT_EQ(form->widget_count, 4);
    EXPECT_EQ(form->focus_index, 2);
    EXPECT_EQ(form->widgets[2], w[3]);
    expect_consistent();

    // Removing the focused widget: the first focusable at or after its place.
    w[4]->focusable = 0;
    tui_widget_destroy(w[3]);  // index 2; w[4] after it takes no focus: wraps to w[0]
    EXPECT_EQ(tui_form_get_focus(form), w[0]);
    expect_consistent();

    form->focus_index = 0;
    tui_widget_destroy(w[0]);  // the widget now at index 0 is w[2], focusable
    EXPECT_EQ(tui_form_get_focus(form), w[2]);
    EXPECT_EQ(w[2]->form_index, 0);
    expect_consistent();
}

TEST_F(FormTest, UnregisteredWidgetKnowsItIsOut) {
    sample_widget_t *a = add();
    sample_widget_t *b = add();
    sample_widget_t *c = add();
    tui_form_unregister(testkit::SAMPLE_KIND, b);
    EXPECT_EQ(b->form_index, -1);
    EXPECT_EQ(b->form, nullptr);
    EXPECT_EQ(c->form_index, 1);
    // A second unregistration, or one under another kind, does nothing.
    tui_form_unregister(testkit::SAMPLE_KIND, b);
    tui_form_unregister(TUI_KIND_FIELD, c);
    EXPECT_EQ(form->widget_count, 2);
    EXPECT_EQ(form->widgets[0], a);
    tui_widget_destroy(b);
}

TEST_F(FormTest, RecordDeletedDirectlyLeavesItsForm) {
    sample_widget_t *a = add();
    sample_widget_t *b = add();
    sample_widget_t *c = add();
    form->focus_index = 1;
    delete b;  // not through tui_widget_destroy: the form must not keep it
    EXPECT_EQ(form->widget_count, 2);
    EXPECT_EQ(form->widgets[0], a);
    EXPECT_EQ(form->widgets[1], c);
    EXPECT_EQ(tui_form_get_focus(form), c);
    expect_consistent();
    // Through tui_widget_destroy the destroy slot unregisters, the record's
    // own destruction then finds nothing left to do.
    tui_widget_destroy(a);
    EXPECT_EQ(form->widget_count, 1);
    EXPECT_EQ(form->widgets[0], c);
    expect_consistent();
}

TEST_F(FormTest, LastWidgetOutFreesTheArray) {
    sample_widget_t *only = add();
    form->focus_index = 5;
    tui_widget_destroy(only);
    EXPECT_EQ(form->widgets, nullptr);
    EXPECT_EQ(form->widget_count, 0);
    EXPECT_EQ(form->widget_capacity, 0);
    EXPECT_EQ(form->focus_index, 5);
    sample_widget_t *again = add();
    EXPECT_EQ(form->widget_capacity, 4);
    EXPECT_EQ(again->form_index, 0);
}

TEST_F(FormTest, SwapRaiseLowerFollowTheFocus) {
    sample_widget_t *a = add();
    sample_widget_t *b = add();
    sample_widget_t *c = add();
    form->focus_index = 0;
    tui_form_swap(form, 0, 2);
    EXPECT_EQ(form->widgets[0], c);
    EXPECT_EQ(form->widgets[2], a);
    EXPECT_EQ(tui_form_get_focus(form), a);
    tui_form_swap(form, 1, 1);
    tui_form_swap(form, 1, 3);  // out of range
    EXPECT_EQ(form->widgets[1], b);
    tui_form_lower(testkit::SAMPLE_KIND, a);
    EXPECT_EQ(form->widgets[0], a);
    tui_form_raise(testkit::SAMPLE_KIND, b);
    EXPECT_EQ(form->widgets[2], b);
    tui_form_raise(TUI_KIND_FIELD, a);  // another kind: nothing
    EXPECT_EQ(form->widgets[0], a);
    expect_consistent();
}

TEST_F(FormTest, DestroyWidgetsEmptiesTheForm) {
    std::vector<sample_widget_t *> widgets;
    for (int i = 0; i < 5; ++i)
        widgets.push_back(add());
    tui_form_destroy_widgets(form);
    EXPECT_EQ(form->widget_count, 0);
    for (sample_widget_t *w : widgets)
        EXPECT_FALSE(tui_widget_exists(w));
    EXPECT_EQ(g_tui_all_widgets, nullptr);
}

TEST_F(FormTest, DestroyedFormLeavesNoWidgetPointingAtIt) {
    tui_form_t *other = tui_form_create(stdscr);
    auto *kept = sample_widget_create(other, 0, 0, 4, 1, nullptr, "k", 0, 1);
    tui_form_destroy(other);
    EXPECT_EQ(kept->form, nullptr);
    EXPECT_EQ(kept->form_index, -1);
    tui_widget_destroy(kept);  // its unregistration finds no form
    EXPECT_FALSE(tui_widget_exists(kept));
}

TEST_F(FormTest, InvalidKindsAreNeverRegisteredDrawnOrDestroyed) {
    for (int kind : {0, 26, 30}) {
        tui_widget_ops_t ops = testkit::SAMPLE_OPS;
        ops.kind = static_cast<tui_kind_t>(kind);
        auto *bad = tui_widget_alloc<sample_widget_t>(&ops);
        bad->key_window = stdscr;
        EXPECT_NE(tui_form_register(form, kind, bad), 0) << kind;
        EXPECT_EQ(form->widget_count, 0) << kind;
        EXPECT_FALSE(tui_widget_exists(bad)) << kind;
        // Even forced into the array, a refresh does not draw it.
        tui_form_put(form, 0, bad);
        form->widget_count = 1;
        tui_form_refresh(form);
        EXPECT_EQ(bad->draw_calls, 0) << kind;
        form->widget_count = 0;
        tui_widget_destroy(bad);
        EXPECT_TRUE(tui_registry_contains(g_tui_all_widgets, bad)) << kind;
        delete bad;  // the record unlinks itself
        EXPECT_FALSE(tui_registry_contains(g_tui_all_widgets, bad)) << kind;
    }
    EXPECT_TRUE(tui_kind_valid(25));
    EXPECT_TRUE(tui_kind_valid(27));
    EXPECT_TRUE(tui_kind_valid(TUI_KIND_PAGER));
}

TEST_F(FormTest, RefreshMarksOneVisibleWidget) {
    sample_widget_t *label = add(0);
    sample_widget_t *a = add();
    sample_widget_t *b = add();
    struct Case {
        int visible[3];
        int focused[3];
        int marked[3];
    } cases[] = {
        {{1, 1, 1}, {0, 0, 1}, {0, 0, 1}},
        {{1, 1, 1}, {0, 1, 1}, {0, 1, 0}},
        {{1, 1, 1}, {0, 0, 0}, {1, 0, 0}},  // the first visible, even a label
        {{0, 1, 1}, {1, 0, 0}, {0, 1, 0}},  // an invisible one is never marked
        {{0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
    };
    sample_widget_t *widgets[] = {label, a, b};
    for (const Case &c : cases) {
        for (int i = 0; i < 3; ++i) {
            widgets[i]->visible = c.visible[i];
            widgets[i]->focused = c.focused[i];
            widgets[i]->draw_calls = widgets[i]->erase_calls = 0;
        }
        tui_form_refresh(form);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(widgets[i]->focused, c.marked[i]) << i;
            EXPECT_EQ(widgets[i]->draw_calls, c.visible[i]) << i;
            EXPECT_EQ(widgets[i]->erase_calls, 1 - c.visible[i]) << i;
        }
    }
}

TEST_F(FormTest, FirstRefreshOfANewFormShowsItsWidgets) {
    add(1, 0, 0);
    add(1, 10, 0);
    tui_form_refresh(form);
    EXPECT_EQ(screen.row(0), "w0        w1");
    // The first widget is shown focused: reversed in pair 2.
    testkit::ScreenCell c = screen.cell(0, 0);
    EXPECT_TRUE(c.attrs & A_REVERSE);
    EXPECT_EQ(c.pair, 2);
    EXPECT_FALSE(screen.cell(0, 10).attrs & A_REVERSE);
    tui_form_erase(form);
    EXPECT_EQ(screen.row(0), "");
}

TEST_F(FormTest, TraversalKeys) {
    sample_widget_t *a = add();
    sample_widget_t *b = add();
    add(0);
    auto *menu = sample_widget_create(form, 20, 0, 6, 1, nullptr, "menu", 0, 0,
                                      &testkit::SAMPLE_MENU_OPS);
    menu->key_answer = 1;
    // Tab, a key for the widget, back-tab, Escape into the menu ("x" chooses
    // there), then F10 ends with OK.
    screen.feed({9, 'k', KEY_BTAB, 27, 'x', KEY_F(10)});
    EXPECT_EQ(tui_form_traverse(form), 1);
    EXPECT_EQ(b->keys, (std::vector<int>{'k'}));
    EXPECT_EQ(menu->keys, (std::vector<int>{'x'}));
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(a->saves, 1);
    EXPECT_EQ(tui_form_get_focus(form), a);

    screen.feed({24});  // Ctrl-X: cancel, nothing saved
    EXPECT_EQ(tui_form_traverse(form), 0);
    EXPECT_EQ(form->exit_status, TUI_FORM_CANCEL);
    EXPECT_EQ(a->saves, 1);
    EXPECT_EQ(a->loads, 2);

    screen.feed({18, 27, 9, KEY_F(10)});  // Ctrl-R reloads; Tab leaves the menu
    EXPECT_EQ(tui_form_traverse(form), 1);
    EXPECT_EQ(a->loads, 4);
}

// Ctrl-L in a traversal paints the whole terminal again: curses clears it
// and writes every cell it holds.
TEST_F(FormTest, TraversalCtrlLPaintsTheTerminalAgain) {
    add();
    tui_form_refresh(form);
    const size_t before = screen.output().size();
    screen.feed({12, KEY_F(10)});
    EXPECT_EQ(tui_form_traverse(form), 1);
    const char *clear = tigetstr("clear");
    ASSERT_TRUE(clear != nullptr && clear != reinterpret_cast<char *>(-1));
    EXPECT_NE(screen.output().find(clear, before), std::string::npos);
}

TEST_F(FormTest, TraversalWithoutAFocusableWidgetEndsAtOnce) {
    add(0);
    EXPECT_EQ(tui_form_traverse(form), 0);
    EXPECT_EQ(tui_is_menu_key(27, 0), 1);
    EXPECT_EQ(tui_is_menu_key(27, 1), 0);
}

TEST_F(FormTest, ColourPairs) {
    ASSERT_TRUE(has_colors());
    ASSERT_GE(COLORS, 8);
    struct Case {
        short pair, fg, bg;
    } cases[] = {{1, COLOR_WHITE, COLOR_WHITE}, {2, COLOR_WHITE, COLOR_RED},
                 {5, COLOR_WHITE, COLOR_BLUE},  {9, COLOR_RED, COLOR_WHITE},
                 {29, COLOR_YELLOW, COLOR_BLUE}, {33, COLOR_BLUE, COLOR_WHITE},
                 {57, COLOR_BLACK, COLOR_WHITE}, {64, COLOR_BLACK, COLOR_BLACK}};
    for (const Case &c : cases) {
        short fg = -1, bg = -1;
        pair_content(c.pair, &fg, &bg);
        EXPECT_EQ(fg, c.fg) << c.pair;
        EXPECT_EQ(bg, c.bg) << c.pair;
    }
    short r, g, b;
    color_content(COLOR_YELLOW, &r, &g, &b);
    EXPECT_EQ(r, 900);
    EXPECT_EQ(g, 900);
    EXPECT_EQ(b, 0);
}

}  // namespace
