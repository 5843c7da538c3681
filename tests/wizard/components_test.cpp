// The components screen: its text and size lines, and on a pseudo-terminal
// the set list with its hotkeys, the buttons, the marks it leaves on the
// version and where it leads.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "checks_screen_fixture.h"
#include "fixtures/testkit.h"
#include "tui/markup.h"
#include "tui/radiolist.h"
#include "wizard/look.h"
#include "wizard/screen_components.h"

namespace {

using namespace wizard_test;

// A version with templates: two top-level default ones (one with a nested
// template) and one that only the full set takes.
version_t *version_with_templates() {
    // Sizes are in bytes, written as MiB shifted by 20. Judging by the size test, each template
    // takes a name, a default flag, a download size and an install size. Web and Mail are flagged
    // 1, so they are the default pair; the nested "Web modules" template hangs under Web server.
    version_t *v = testkit::make_version("Linux", "x86_64", "4.7.0", "Calivane Orvelle 4.7");
    v->disk_usage.archive_size = 100 << 20;
    v->disk_usage.distribution_size = 300 << 20;
    vec_append(v->disk_usage.install_dirs, new install_dir_t{.path = "/opt", .size = 50 << 20});
    template_t *web = testkit::add_template(v->templates, "Web server", 1, 10 << 20, 20 << 20);
    testkit::add_template(web->templates, "Web modules", 0, 1 << 20, 2 << 20);
    testkit::add_template(v->templates, "Mail server", 1, 5 << 20, 5 << 20);
    testkit::add_template(v->templates, "Database", 0, 200 << 20, 400 << 20);
    return v;
}

// Builds one radio row as the screen is expected to draw it: a space, then name, download and
// install text, each padded or cut to 10 characters, with fixed gaps of 10 and 6 spaces between
// them. That is 47 characters at most, well inside the buffer.
std::string item(const char *name, const std::string &download, const std::string &install) {
    char line[128];
    snprintf(line, sizeof line, " %-10.10s          %-10.10s      %-10.10s", name,
             download.c_str(), install.c_str());
    return line;
}

// Takes MiB and shifts them into bytes before formatting, so size_text(116) formats 116 << 20.
std::string size_text(int64_t mib) { return util_format_size(mib << 20, 0, ""); }

// Only top-level templates are read, in index order, so nested ones never show up here. For
// version_with_templates, {1, 1, 0} means Web server and Mail server are marked and Database is
// not.
std::vector<int> marks(const version_t *v) {
    std::vector<int> out;
    for (int i = 0; i < vec_count(v->templates); ++i)
        out.push_back(vec_at<template_t>(v->templates, i)->selected);
    return out;
}

TEST_F(TextTest, ComponentsNameTheVersionAndTheSets) {
    version_t *v = testkit::make_version("Linux", "x86_64-longer", "4.7.0",
                                         "Calivane Orvelle 4.7 with a long name");
    // The context gets a fresh vector holding only v, so the text is built for this version alone.
    ctx_.selected_versions = vec_new();
    vec_append(ctx_.selected_versions, v);
    ASSERT_EQ(scr_components_text(lines_.get(), &ctx_), 0);
    // The architecture "x86_64-longer" comes out as "x86_64-l" (cut to 8 columns). The name keeps
    // its first 20 columns, "Calivane Orvelle 4.7".
    EXPECT_EQ(texts(lines_.get()),
              (std::vector<std::string>{
                  "Your system supports Calivane Orvelle 4.7 for the x86_64-l architecture.",
                  " ",
                  "Select the Calivane components to download to and install on your computer:",
                  "",
                  "Default - includes the Calivane distribution and one ready-to-use OS",
                  "          template with a number of application templates.",
                  "Full    - includes the Calivane distribution and a number of ready-to-use",
                  "          OS and application templates.",
                  "Custom  - customize the set of ready-to-use OS and application templates",
                  "          to be downloaded to and installed on your computer.",
                  "",
                  "                        Download Size   Installation Size",
              }));
    // The vector is freed without an element destructor, so v is released separately and exactly
    // once.
    vec_free(ctx_.selected_versions, nullptr);
    index_version_free(v);
}

// The version's name and architecture from the index on the label: cut at
// 20 and 8 terminal columns, whole characters only, and shown as written.
TEST_F(TextTest, TheVersionsNameIsCutInColumnsAndShownAsWritten) {
    // The current locale name is copied into a string, because the pointer setlocale returns can
    // be overwritten by the next call. C.UTF-8 is needed so multibyte names are measured in
    // terminal columns.
    const std::string saved = setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    struct name_case {
        const char *name, *arch;
        std::string shown;  // the first line, as the label draws it
    };
    // "Calivane modèle été " fills 20 columns, trailing space included, and "x86_64-é" fills 8.
    // Each kanji or kana is 2 columns wide, so 10 characters fill 20. "</5>Calivane <C>Orve" is 20
    // plain characters. The newline in the architecture is drawn as a space.
    const name_case cases[] = {
        {"Calivane Orvelle 4.7 with a long name", "x86_64",
         "Your system supports Calivane Orvelle 4.7 for the x86_64 architecture."},
        {"Calivane modèle été 4.7", "x86_64-été",
         "Your system supports Calivane modèle été  for the x86_64-é architecture."},
        {"漢字のカリヴァン・オルヴェル", "x86_64",
         "Your system supports 漢字のカリヴァン・オ for the x86_64 architecture."},
        {"</5>Calivane <C>Orvelle", "x86\n64",
         "Your system supports </5>Calivane <C>Orve for the x86 64 architecture."},
    };
    for (const name_case &c : cases) {
        SCOPED_TRACE(c.name);
        version_t *v = testkit::make_version("Linux", c.arch, "4.7.0", c.name);
        ctx_.selected_versions = vec_new();
        vec_append(ctx_.selected_versions, v);
        ASSERT_EQ(scr_components_text(lines_.get(), &ctx_), 0);
        int length = 0, justification = 0;
        // The label is parsed as markup. A left justification and colour pair 0 on every cell show
        // that the name's tag-like text stayed literal and styled nothing.
        chtype *cells = tui_markup_to_cells(vec_text(lines_.get(), 0), &length, &justification);
        ASSERT_NE(cells, nullptr);
        char *text = tui_cells_to_text(cells);
        EXPECT_EQ(text, c.shown);
        EXPECT_EQ(justification, TUI_POS_LEFT);
        for (int i = 0; i < length; ++i)
            EXPECT_EQ(PAIR_NUMBER(cells[i]), 0) << i;
        tui_free_chars(text);
        tui_free_cells(cells);
        lines_.reset(vec_new());
        vec_free(ctx_.selected_versions, nullptr);
        index_version_free(v);
    }
    setlocale(LC_CTYPE, saved.c_str());
}

TEST(ComponentsSizeTest, EachSelectedTemplateCountsOnce) {
    struct size_case_t {
        template_set_t set;
        int64_t download_mib;
        int64_t install_mib;
    };
    // Version: archive 100, distribution 300, /opt 50. Default: Web server
    // (10 + 20, nested 1 + 2) and Mail server (5 + 5); Full adds Database
    // (200 + 400).
    const size_case_t cases[] = {
        {TEMPLATE_SET_DEFAULT, 100 + 10 + 1 + 5, 100 + 300 + 50 + (10 + 1 + 5) + (20 + 2 + 5)},
        {TEMPLATE_SET_FULL, 100 + 10 + 1 + 5 + 200,
         100 + 300 + 50 + (10 + 1 + 5 + 200) + (20 + 2 + 5 + 400)},
    };
    // Default gives download 100+10+1+5 = 116 and install 450+16+27 = 493. Full adds Database,
    // giving 316 and 1093. The screen test expects the same figures.
    version_t *v = version_with_templates();
    for (const size_case_t &c : cases) {
        // Applying a set rewrites the version's marks, and the sizes below follow those marks.
        index_apply_template_set(v, c.set);
        EXPECT_EQ(scr_components_install_size(v), c.install_mib << 20) << c.set;
        // The label is passed only as the name; the sizes come from the version's current marks,
        // so "Default" is right for both sets.
        char *text = scr_components_item_text(v, "Default");
        EXPECT_EQ(text, item("Default", size_text(c.download_mib), size_text(c.install_mib)));
        free(text);
    }
    // Without a version the sizes stay blank.
    char *custom = scr_components_item_text(nullptr, "Custom");
    EXPECT_EQ(custom, item("Custom", "", ""));
    free(custom);
    // Without templates: archive, distribution and directories.
    version_t *bare = testkit::make_version("Linux", "x86_64", "4.6.0");
    bare->disk_usage.archive_size = 7;
    bare->disk_usage.distribution_size = 11;
    vec_append(bare->disk_usage.install_dirs, new install_dir_t{.path = "/opt", .size = 13});
    EXPECT_EQ(scr_components_install_size(bare), 7 + 11 + 13);
    index_version_free(bare);
    index_version_free(v);
}

// The version goes into both the version list and the selection, the screen reading the
// selection's first entry as in the text test.
class ComponentsTest : public ChecksScreenTest {
protected:
    void SetUp() override {
        ChecksScreenTest::SetUp();
        version_ = version_with_templates();
        vec_append(ctx_->versions, version_);
        vec_append(ctx_->selected_versions, version_);
    }
    // The refresh draws the form, so screen_ holds its text before any key is sent.
    tui_form_t *create() {
        tui_form_t *form = scr_components_create(ctx_.get());
        if (form != nullptr)
            tui_form_refresh(form);
        return form;
    }
    // Runs the screen and gives the state that its leave function picks.
    int run_and_leave(tui_form_t *form, int *result) {
        const screen_result_t ran = run(form, scr_components_handle_key);
        *result = ran;
        // The state is reset to the components screen before leaving, so the returned state shows
        // only where the leave function moved on to.
        ctx_->wizard_state = WIZ_COMPONENTS;
        scr_components_leave(ran, ctx_.get());
        return ctx_->wizard_state;
    }
    version_t *version_ = nullptr;
};

TEST_F(ComponentsTest, TheFirstVisitOffersTheDefaultSetWithTheSizesOfEach) {
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    // The screen is 19 rows by 80 columns; the rebuild test relies on this height to centre it.
    EXPECT_EQ(scr_place(form).height, 19);
    EXPECT_EQ(scr_place(form).width, 80);
    std::string text = screen_.text();
    EXPECT_NE(text.find("┤ Select Calivane Orvelle Components ├"), std::string::npos) << text;
    EXPECT_NE(text.find("Your system supports Calivane Orvelle 4.7 for the x86_64 architecture."),
              std::string::npos)
        << text;
    // Each line under its own marks, whatever the choice.
    EXPECT_NE(text.find("(*)" + item("Default", size_text(116), size_text(493))),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("( )" + item("Full", size_text(316), size_text(1093))), std::string::npos)
        << text;
    EXPECT_NE(text.find("( ) Custom"), std::string::npos) << text;
    EXPECT_NE(text.find("[< Next >]"), std::string::npos) << text;
    // The list starts on Default (row 0), and the buttons hold focus with their third button
    // current, so Enter presses Next.
    EXPECT_EQ(tui_radiolist_get_current(g_components.radio), 0);
    EXPECT_EQ(tui_button_group_get_current(g_components.buttons), 2);
    EXPECT_EQ(tui_form_get_focus(form), g_components.buttons);
    // Building left the version with the marks of the stored set.
    EXPECT_EQ(marks(version_), (std::vector<int>{1, 1, 0}));

    int result = 0;
    key(KEY_ENTER);
    EXPECT_EQ(run_and_leave(form, &result), WIZ_SUMMARY);
    EXPECT_EQ(result, SCR_NEXT);
    EXPECT_EQ(ctx_->template_set, TEMPLATE_SET_DEFAULT);
    // Leaving clears the global widget pointers, so a later create starts from nothing.
    EXPECT_EQ(g_components.radio, nullptr);
    EXPECT_EQ(g_components.buttons, nullptr);
}

TEST_F(ComponentsTest, TheSetsLeadOnWithTheirMarks) {
    struct set_case_t {
        std::vector<int> keys;
        int set;
        std::vector<int> marks;
        int result;
        int next_state;
    };
    // Back-tab walks the buttons from Next to Quit, then enters the list on
    // its last row.
    const int B = KEY_BTAB;
    // After three back-tabs, focus is on the Custom row. 'f', 'F', 'C' and 'c' are the list's
    // hotkeys. In the "c, Up, Enter" case the highlight sits on Full, yet Custom stays selected.
    // The last case selects Full and then, after the refused exit, 'd' takes Default back.
    const set_case_t cases[] = {
        // The list's hotkey, Tab back to the buttons, Next.
        {{B, B, B, 'f', '\t', 'n'}, TEMPLATE_SET_FULL, {1, 1, 1}, SCR_NEXT, WIZ_SUMMARY},
        {{B, B, B, 'F', KEY_ENTER}, TEMPLATE_SET_FULL, {1, 1, 1}, SCR_NEXT, WIZ_SUMMARY},
        {{B, B, B, 'C', KEY_ENTER}, TEMPLATE_SET_CUSTOM, {1, 1, 0}, SCR_NEXT, WIZ_TEMPLATES},
        // Arrows and Space select; Enter goes on with it.
        {{B, B, B, KEY_UP, ' ', KEY_ENTER}, TEMPLATE_SET_FULL, {1, 1, 1}, SCR_NEXT, WIZ_SUMMARY},
        // A highlight moved without selecting leaves the set selected last.
        {{B, B, B, 'c', KEY_UP, KEY_ENTER}, TEMPLATE_SET_CUSTOM, {1, 1, 0}, SCR_NEXT,
         WIZ_TEMPLATES},
        {{B, B, B, KEY_ENTER}, TEMPLATE_SET_DEFAULT, {1, 1, 0}, SCR_NEXT, WIZ_SUMMARY},
        // The set letters are no hotkeys of the buttons.
        {{'f', 'c', 'B'}, TEMPLATE_SET_DEFAULT, {1, 1, 0}, SCR_BACK, WIZ_WELCOME},
        // Escape or Quit ask; No stays with everything bound.
        {{27, 'n', 'q', 'n', 'N'}, TEMPLATE_SET_DEFAULT, {1, 1, 0}, SCR_NEXT, WIZ_SUMMARY},
        {{B, B, B, 'f', 27, 'n', 'd', KEY_ENTER}, TEMPLATE_SET_DEFAULT, {1, 1, 0}, SCR_NEXT,
         WIZ_SUMMARY},
    };
    for (const set_case_t &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        // The leave function stores the chosen set into the context, so each case starts again
        // from Default.
        ctx_->template_set = TEMPLATE_SET_DEFAULT;
        tui_form_t *form = create();
        ASSERT_NE(form, nullptr);
        for (int k : c.keys)
            key(k);
        int result = 0;
        EXPECT_EQ(run_and_leave(form, &result), c.next_state);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ctx_->template_set, c.set);
        EXPECT_EQ(marks(version_), c.marks);
    }
}

TEST_F(ComponentsTest, AClickOnARowSelectsItAndOnAButtonChoosesIt) {
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(click_on("( ) Full", 6));
    // Back is chosen after the click on Full, so the set is still stored and the marks still
    // follow Full even though the road goes back to welcome.
    ASSERT_TRUE(click_on("[ Back ]"));
    int result = 0;
    EXPECT_EQ(run_and_leave(form, &result), WIZ_WELCOME);
    EXPECT_EQ(ctx_->template_set, TEMPLATE_SET_FULL);
    EXPECT_EQ(marks(version_), (std::vector<int>{1, 1, 1}));
}

TEST_F(ComponentsTest, ARebuildKeepsTheSetAndResetsHandMadeMarks) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    ctx_->template_set = TEMPLATE_SET_CUSTOM;
    // Marks made by hand on the template screen.
    vec_at<template_t>(version_->templates, 0)->selected = 0;
    vec_at<template_t>(version_->templates, 2)->selected = 1;
    // The live widget count before building is compared after the rebuild, so any widget left
    // behind by the torn-down screen shows as a difference.
    int widgets = live(g_tui_all_widgets);
    tui_form_t *form = create();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(marks(version_), (std::vector<int>{1, 1, 0}));
    // The resize to 30 rows by 100 columns makes the run end with a request to rebuild instead of
    // a choice.
    EXPECT_EQ(run_resized(form, scr_components_handle_key, 30, 100), SCR_REBUILD);
    EXPECT_EQ(live(g_tui_all_widgets), widgets);
    EXPECT_EQ(g_components.radio, nullptr);

    // The second build restores Custom as both the selected and the current row.
    form = create();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(tui_radiolist_get_selected(g_components.radio), TEMPLATE_SET_CUSTOM);
    EXPECT_EQ(tui_radiolist_get_current(g_components.radio), TEMPLATE_SET_CUSTOM);
    EXPECT_NE(screen_.text().find("(*) Custom"), std::string::npos) << screen_.text();
    // The 19-row screen is centred in 30 rows, so its top row, which carries the title, is 15 -
    // 19/2 = 6.
    EXPECT_EQ(screen_.find("┤ Select Calivane Orvelle Components ├").y, 15 - 9);
    int result = 0;
    // Next with Custom leads to the template screen, as in the key cases.
    key('n');
    EXPECT_EQ(run_and_leave(form, &result), WIZ_TEMPLATES);
}

}  // namespace
