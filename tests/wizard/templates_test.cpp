// The templates screen of the install road and the template dialog of the
// download-only road on a pseudo-terminal: their rows and descriptions,
// when the marks are stored, the set that Ok derives, the ways out, a
// version without templates, a click and a resize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/testkit.h"
#include "tui/checklist.h"
#include "tui/form.h"
#include "wizard/look.h"
#include "wizard/screen_templates.h"
#include "versions_fixture.h"

namespace {

using namespace wizard_test;

class TemplatesTest : public CatalogueTest {
protected:
    // The version worked on is the selection's first.
    tui_form_t *open(version_t *v, int download_only) {
        // The road is set before scr_templates_create because the same call builds either the
        // install screen (20 rows, Back and Next) or the download-only dialog (19 rows, Ok and
        // Cancel) from it; the selection is emptied first so that v is its only, and so first,
        // entry.
        ctx_->download_only = download_only;
        vec_resize(ctx_->selected_versions, 0);
        vec_append(ctx_->selected_versions, v);
        tui_form_t *form = scr_templates_create(ctx_.get());
        // EXPECT rather than ASSERT, since gtest's ASSERT macros can only return from a void
        // function; a null form is handed back and the caller's ASSERT stops the test.
        EXPECT_NE(form, nullptr);
        // Refreshing draws the form onto the pseudo-terminal, so screen_ holds its rows before any
        // key is sent.
        if (form != nullptr)
            tui_form_refresh(form);
        return form;
    }
    // The tests rely on the order of the form's widgets: the checklist is the third, and the fifth
    // is the button that gets focus when the list has no rows.
    tui_widget_t *list(tui_form_t *form) const { return form->widgets[2]; }
    // Web marked alone, as the index's own defaults show it; the dialog cases reset these because
    // an Ok in an earlier case writes its marks back.
    void default_marks() {
        web_->selected = 1;
        mail_->selected = 0;
        docs_->selected = 0;
    }
    // The text area's rows under the list: the description of the current
    // row.
    std::string description(tui_form_t *form) const {
        scr_place_t place = scr_place(form);
        // The area starts three rows into the box plus the list's height, which is one row less in
        // the dialog. For example, with place.y at 2 on the screen the rows 14 to 18 are read and
        // joined without separators.
        int first = place.y + 3 + (ctx_->download_only ? 8 : 9);
        std::string text;
        for (int y = first; y < first + 5; ++y)
            text += squeezed(screen_.row(y));
        return text;
    }
};

// On the install road each toggle is written to the version's template flags at once, not when the
// screen closes.
TEST_F(TemplatesTest, TheScreenShowsTheDefaultMarksAndStoresEachAtOnce) {
    v47_->components_set = COMPONENTS_CUSTOM;
    tui_form_t *form = open(v47_, 0);
    ASSERT_NE(form, nullptr);
    scr_place_t place = scr_place(form);
    EXPECT_EQ(place.height, 20);
    EXPECT_EQ(place.width, 74);
    // A 74-column box on 80 columns is centred at column 3.
    EXPECT_EQ(place.x, 80 / 2 - 37);
    EXPECT_EQ(screen_.find("┤ Select templates ├").y, place.y);
    EXPECT_EQ(screen_.find("Select the Plume templates groups for downloading and installing.").x,
              place.x + 2);
    // Nested templates count in their parent's row.
    EXPECT_EQ(shown_row("Web server"), "[x] Web server 15MB");
    EXPECT_EQ(shown_row("Mail server"), "[ ] Mail server 20MB");
    EXPECT_EQ(shown_row("Docs"), "[ ] Docs 0KB");
    EXPECT_FALSE(screen_.contains("Web modules"));
    EXPECT_EQ(description(form), "Serves web pages");
    EXPECT_EQ(screen_.find("[ Quit ]").y, place.y + place.height - 2);
    EXPECT_LT(screen_.find("[ Back ]").x, screen_.find("[< Next >]").x);
    EXPECT_EQ(tui_form_get_focus(form), list(form));

    // stored holds the version's selected flags in the order Web, Mail, Docs after the key.
    struct step_t {
        int key;
        const char *name;
        const char *row;
        const char *shown;
        std::vector<int> stored;
    };
    const step_t steps[] = {
        {KEY_DOWN, "Mail", "[ ] Mail server 20MB", "Delivers mail", {1, 0, 0}},
        {' ', "Mail", "[x] Mail server 20MB", "Delivers mail", {1, 1, 0}},
        {KEY_UP, "Web", "[x] Web server 15MB", "Serves web pages", {1, 1, 0}},
        {' ', "Web", "[ ] Web server 15MB", "Serves web pages", {0, 1, 0}},
        // A template without a description leaves the area empty.
        {KEY_END, "Docs", "[ ] Docs 0KB", "", {0, 1, 0}},
    };
    // Keys go straight to the handler with no run loop; each must keep the screen open.
    for (const step_t &s : steps) {
        EXPECT_EQ(scr_templates_handle_key(list(form), s.key, ctx_.get()), SCR_STAY);
        EXPECT_EQ(shown_row(s.name), s.row);
        EXPECT_EQ(description(form), s.shown) << s.row;
        EXPECT_EQ(selected(v47_), s.stored) << s.row;
    }
    // The screen never touches the version's set.
    EXPECT_EQ(v47_->components_set, COMPONENTS_CUSTOM);
    scr_screen_close(form);
    // Closing drops the screen's buttons and hotkeys, so the next open starts without them.
    EXPECT_EQ(g_templates.buttons, nullptr);
    EXPECT_EQ(g_templates.hotkeys, nullptr);
}

TEST_F(TemplatesTest, TemplateNamesFromTheIndexAreShownAsWritten) {
    mail_->name = "Mail </B>server<C>";
    tui_form_t *form = open(v47_, 0);
    ASSERT_NE(form, nullptr);
    testkit::ScreenPos row = screen_.find("Mail </B>server<C>");
    ASSERT_TRUE(row.found()) << screen_.text();
    // Column 9 of the row is the "s" of "server", which would be bold if "</B>" were read as
    // markup.
    EXPECT_FALSE(screen_.cell(row.y, row.x + 9).attrs & A_BOLD);
    scr_screen_close(form);
}

TEST_F(TemplatesTest, TheScreensWaysOut) {
    struct way_t {
        std::vector<int> keys;
        screen_result_t result;
        // Each way is a queue of keys: Tab moves focus from the list to the buttons, where letters
        // work as hotkeys.
        int state;  // after the leave function
    };
    const way_t ways[] = {
        {{KEY_ENTER}, SCR_NEXT, WIZ_SUMMARY},  // Enter on the list
        {{'\t', 'b'}, SCR_BACK, WIZ_COMPONENTS},
        {{'\t', 'N'}, SCR_NEXT, WIZ_SUMMARY},
        // Escape and Quit ask; No goes on.
        {{27, 'n', '\t', 'q', 'n', 'B'}, SCR_BACK, WIZ_COMPONENTS},
    };
    for (const way_t &w : ways) {
        tui_form_t *form = open(v47_, 0);
        ASSERT_NE(form, nullptr);
        for (int k : w.keys)
            key(k);
        EXPECT_EQ(run(form, scr_templates_handle_key), w.result);
        // The state is reset before every leave so that the state each way ends in comes from its
        // result alone; on the install road Next leads to the summary and Back to the components.
        ctx_->wizard_state = WIZ_TEMPLATES;
        scr_templates_leave(w.result, ctx_.get());
        EXPECT_EQ(ctx_->wizard_state, w.state);
        // Enter went to no list row.
        EXPECT_EQ(selected(v47_), (std::vector<int>{1, 0, 0}));
        EXPECT_EQ(g_templates.hotkeys, nullptr);
    }
    // Escape and q each put up the exit question before n declined it.
    EXPECT_TRUE(screen_.wait_for_output("Exit now?"));
    // On the download-only road Back leads to the versions.
    ctx_->download_only = 1;
    scr_templates_leave(SCR_BACK, ctx_.get());
    EXPECT_EQ(ctx_->wizard_state, WIZ_VERSIONS);
}

TEST_F(TemplatesTest, TheDialogStoresOnlyOnOkAndDerivesTheSet) {
    struct dialog_case_t {
        const char *what;
        int set_before;
        std::vector<int> keys;
        int set_after;
        std::vector<int> marks_after;
    };
    // Each case toggles or moves from the default marks; Cancel, Escape and c drop the toggles. On
    // Ok, all marked gives the full set and any other marks give the custom set, except that none
    // marked keeps a set that was already none.
    const dialog_case_t cases[] = {
        {"Cancel is current", COMPONENTS_DEFAULT, {' ', '\t', '\t', KEY_ENTER},
         COMPONENTS_DEFAULT, {1, 0, 0}},
        {"Escape", COMPONENTS_DEFAULT, {' ', 27}, COMPONENTS_DEFAULT, {1, 0, 0}},
        {"c", COMPONENTS_DEFAULT, {' ', '\t', 'C'}, COMPONENTS_DEFAULT, {1, 0, 0}},
        {"all marked", COMPONENTS_DEFAULT, {KEY_DOWN, ' ', KEY_DOWN, ' ', KEY_ENTER},
         COMPONENTS_FULL, {1, 1, 1}},
        {"some marked", COMPONENTS_NONE, {KEY_DOWN, ' ', '\t', 'o'}, COMPONENTS_CUSTOM,
         {1, 1, 0}},
        {"none marked, to be downloaded", COMPONENTS_DEFAULT, {' ', '\t', 'K'},
         COMPONENTS_CUSTOM, {0, 0, 0}},
        {"none marked, not to be downloaded", COMPONENTS_NONE, {' ', KEY_ENTER},
         COMPONENTS_NONE, {0, 0, 0}},
        {"the default marks by Ok", COMPONENTS_DEFAULT, {'\t', 'o'}, COMPONENTS_CUSTOM,
         {1, 0, 0}},
    };
    for (const dialog_case_t &c : cases) {
        default_marks();
        v47_->components_set = c.set_before;
        tui_form_t *form = open(v47_, 1);
        ASSERT_NE(form, nullptr);
        for (int k : c.keys)
            key(k);
        // Every way out of the dialog ends in SCR_BACK, Ok included.
        EXPECT_EQ(run(form, scr_templates_handle_key), SCR_BACK) << c.what;
        EXPECT_EQ(v47_->components_set, c.set_after) << c.what;
        EXPECT_EQ(selected(v47_), c.marks_after) << c.what;
        // The dialog closes its own form on each way out, unlike the screen, which the caller
        // closes.
        EXPECT_EQ(scr_screen_open_count(), 0);
    }
}

TEST_F(TemplatesTest, TheDialogLooksItsOwn) {
    tui_form_t *form = open(v47_, 1);
    ASSERT_NE(form, nullptr);
    scr_place_t place = scr_place(form);
    EXPECT_EQ(place.height, 19);
    EXPECT_EQ(place.width, 74);
    // 25 / 2 - 19 / 2 = 12 - 9 = 3, the top row of the centred dialog.
    EXPECT_EQ(place.y, 25 / 2 - 19 / 2);
    EXPECT_TRUE(screen_.contains("┤ Select templates ├"));
    EXPECT_TRUE(screen_.contains("Select the Plume templates groups for downloading."));
    EXPECT_FALSE(screen_.contains("downloading and installing"));
    EXPECT_EQ(shown_row("Web server"), "[x] Web server 15MB");
    EXPECT_EQ(description(form), "Serves web pages");
    EXPECT_EQ(screen_.find("[< Ok >]").y, place.y + place.height - 2);
    EXPECT_LT(screen_.find("[< Ok >]").x, screen_.find("[ Cancel ]").x);
    // The dialog toggles without storing.
    EXPECT_EQ(scr_templates_handle_key(list(form), ' ', ctx_.get()), SCR_STAY);
    EXPECT_EQ(shown_row("Web server"), "[ ] Web server 15MB");
    // Only the row changes; the version's flag waits for Ok.
    EXPECT_EQ(web_->selected, 1);
    scr_screen_close(form);
}

TEST_F(TemplatesTest, AVersionWithoutTemplatesOffersOnlyTheButtons) {
    // With an empty list the focus starts on a button, so Enter takes Cancel in the dialog and
    // Next on the screen, and neither changes the set.
    for (int download_only : {1, 0}) {
        v46_->components_set = COMPONENTS_NONE;
        tui_form_t *form = open(v46_, download_only);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(tui_checklist_get_items(static_cast<tui_checklist_t *>(list(form)), nullptr),
                  0);
        EXPECT_FALSE(list(form)->focusable);
        EXPECT_EQ(tui_form_get_focus(form), form->widgets[4]);
        EXPECT_EQ(description(form), "");
        // The dialog's Cancel and the screen's Next are current: Enter takes
        // them; a second round takes Ok in the dialog.
        key(KEY_ENTER);
        EXPECT_EQ(run(form, scr_templates_handle_key), download_only ? SCR_BACK : SCR_NEXT);
        EXPECT_EQ(v46_->components_set, COMPONENTS_NONE);
    }
    tui_form_t *form = open(v46_, 1);
    ASSERT_NE(form, nullptr);
    key('O');
    EXPECT_EQ(run(form, scr_templates_handle_key), SCR_BACK);
    // Ok on a version without templates gives the custom set even from none, where a version whose
    // templates are all unmarked keeps none.
    EXPECT_EQ(v46_->components_set, COMPONENTS_CUSTOM);
}

TEST_F(TemplatesTest, AClickOnARowTogglesAndTheScreenStoresIt) {
    tui_form_t *form = open(v47_, 0);
    ASSERT_NE(form, nullptr);
    // The click on Mail's row toggles it; on the install road the flag is stored before Back is
    // taken.
    ASSERT_TRUE(click_on("Mail server", 0));
    ASSERT_TRUE(click_on("[ Back ]"));
    EXPECT_EQ(run(form, scr_templates_handle_key), SCR_BACK);
    EXPECT_EQ(selected(v47_), (std::vector<int>{1, 1, 0}));
}

TEST_F(TemplatesTest, AResizeRebuildsTheScreenWithTheMarksStored) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    tui_form_t *form = open(v47_, 0);
    ASSERT_NE(form, nullptr);
    // Two steps down reach Docs, and the space marks it, storing the flag at once.
    keys({KEY_DOWN, KEY_DOWN, ' '});
    // The resize to 30 rows and 100 columns ends the screen with SCR_REBUILD, and the caller
    // builds it again.
    EXPECT_EQ(run_resized(form, scr_templates_handle_key, 30, 100), SCR_REBUILD);
    EXPECT_EQ(g_templates.hotkeys, nullptr);
    form = open(v47_, 0);
    ASSERT_NE(form, nullptr);
    // Reopened on 100 columns, the box is centred at 50 - 37 = 13, and the Docs mark comes back
    // from the stored flags.
    EXPECT_EQ(scr_place(form).x, 100 / 2 - 37);
    EXPECT_EQ(shown_row("Docs"), "[x] Docs 0KB");
    EXPECT_EQ(selected(v47_), (std::vector<int>{1, 0, 1}));
    scr_screen_close(form);
}

}  // namespace
