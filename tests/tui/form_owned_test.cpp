// A form that owns its window: the teardown order and that every window
// goes. Linked with delwin wrapped, so that each deletion is seen with what
// was still alive at that moment.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/tui/pty_screen.h"
#include "fixtures/tui/sample_widget.h"

namespace {

struct deletion_t {
    WINDOW *window;
    int result;        // what delwin gave: ERR while a subwindow is left
    bool form_alive;   // the watched form was still registered
    int live_widgets;  // widgets not yet destroyed
};
std::vector<deletion_t> g_deletions;
const tui_form_t *g_watched = nullptr;

int live_widgets() {
    int n = 0;
    for (const tui_registry_node_t *node = g_tui_all_widgets; node != nullptr; node = node->next)
        ++n;
    return n;
}

}  // namespace

extern "C" int __real_delwin(WINDOW *window);
extern "C" int __wrap_delwin(WINDOW *window) {
    const bool alive = tui_registry_contains(g_tui_all_forms, g_watched) != 0;
    const int widgets = live_widgets();
    const int result = __real_delwin(window);
    g_deletions.push_back({window, result, alive, widgets});
    return result;
}

namespace {

using testkit::sample_widget_create;

class OwnedFormTest : public ::testing::Test {
protected:
    // A window with text on it, and a form over it (owning it or not) holding
    // two widgets whose windows are subwindows of it, as the frames of the
    // kinds make them. Deletions are recorded from here on.
    tui_form_t *make_form(bool owned) {
        window = newwin(8, 40, 3, 10);
        mvwaddstr(window, 6, 2, "the screen's own window");
        wrefresh(window);
        tui_form_t *form = owned ? tui_form_create_owned(window) : tui_form_create(window);
        if (form == nullptr)
            return nullptr;
        for (int row : {4, 6}) {
            auto *w = sample_widget_create(form, 12, row, 20, 1, nullptr, "label", 0, 1);
            if (w == nullptr)
                return form;
            w->window.reset(subwin(window, 1, 20, row, 12));
            w->key_window = w->window.get();
            subwindows.push_back(w->window.get());
        }
        tui_form_refresh(form);
        g_deletions.clear();
        g_watched = form;
        return form;
    }
    // Subwindows first, while the form still stands; its window last, after
    // the form and every widget; each one really freed.
    void expect_torn_down_in_order() {
        ASSERT_EQ(subwindows.size(), 2u);
        ASSERT_EQ(g_deletions.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(g_deletions[i].window, subwindows[i]) << i;
            EXPECT_EQ(g_deletions[i].result, OK) << i;
            EXPECT_TRUE(g_deletions[i].form_alive) << i;
        }
        const deletion_t &last = g_deletions[2];
        EXPECT_EQ(last.window, window);
        EXPECT_EQ(last.result, OK) << "a subwindow kept the window alive";
        EXPECT_FALSE(last.form_alive);
        EXPECT_EQ(last.live_widgets, 0);
        EXPECT_FALSE(screen.contains("the screen's own window")) << screen.text();
    }
    void TearDown() override { g_watched = nullptr; }

    testkit::PtyScreen screen;
    WINDOW *window = nullptr;
    std::vector<WINDOW *> subwindows;
};

TEST_F(OwnedFormTest, DestroyAllGoesWidgetsThenFormThenWindow) {
    tui_form_t *form = make_form(true);
    ASSERT_NE(form, nullptr);
    tui_form_destroy_all(form);
    expect_torn_down_in_order();
}

TEST_F(OwnedFormTest, TheOwnerTearsDownTheSameWay) {
    {
        form_ptr form(make_form(true));
        ASSERT_NE(form, nullptr);
    }
    expect_torn_down_in_order();
}

TEST_F(OwnedFormTest, ABorrowedWindowStaysTheCallers) {
    tui_form_t *form = make_form(false);
    ASSERT_NE(form, nullptr);
    tui_form_destroy_all(form);
    ASSERT_EQ(g_deletions.size(), 2u);
    EXPECT_EQ(g_deletions[0].window, subwindows[0]);
    EXPECT_EQ(g_deletions[1].window, subwindows[1]);
    EXPECT_EQ(live_widgets(), 0);
    EXPECT_EQ(tui_registry_contains(g_tui_all_forms, form), 0);
    EXPECT_EQ(delwin(window), OK);
}

}  // namespace
