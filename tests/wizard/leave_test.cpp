// The state table and the leave rules as tables of cases.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/context.h"
#include "wizard/wizard.h"

namespace {

// Each row holds the screen's state and result, the context facts the leave rules read, the step
// the screen left, and the state expected afterwards.
struct leave_case_t {
    int state;
    screen_result_t result;
    int download_only;
    int can_install;
    template_set_t template_set;
    int next_step;
    int expected;
};

// One-letter names for the template sets keep each row on one line.
constexpr template_set_t D = TEMPLATE_SET_DEFAULT;
constexpr template_set_t F = TEMPLATE_SET_FULL;
constexpr template_set_t C = TEMPLATE_SET_CUSTOM;

// Welcome's Next goes to the checks only when download_only is 0 and can_install is 1, and to the
// versions otherwise; a next_step of 0 or STEP_SUMMARY keeps it on the welcome screen. Back from
// the summary leads to the versions on the download-only row, to the templates for the custom set
// and to the components for the full set. Back from the templates likewise leads to the versions
// or to the components.
const leave_case_t CASES[] = {
    // Welcome: Next by the chosen step; Back and other results stay.
    {WIZ_WELCOME, SCR_NEXT, 0, 1, D, STEP_PROCEED, WIZ_CHECKS},
    {WIZ_WELCOME, SCR_NEXT, 1, 1, D, STEP_PROCEED, WIZ_VERSIONS},
    {WIZ_WELCOME, SCR_NEXT, 0, 0, D, STEP_PROCEED, WIZ_VERSIONS},
    {WIZ_WELCOME, SCR_NEXT, 1, 0, D, STEP_PROCEED, WIZ_VERSIONS},
    {WIZ_WELCOME, SCR_NEXT, 0, 1, D, STEP_SETTINGS, WIZ_SETTINGS},
    {WIZ_WELCOME, SCR_NEXT, 1, 0, D, STEP_SETTINGS, WIZ_SETTINGS},
    {WIZ_WELCOME, SCR_NEXT, 0, 1, D, 0, WIZ_WELCOME},
    {WIZ_WELCOME, SCR_NEXT, 0, 1, D, STEP_SUMMARY, WIZ_WELCOME},
    {WIZ_WELCOME, SCR_BACK, 0, 1, D, STEP_PROCEED, WIZ_WELCOME},
    {WIZ_WELCOME, SCR_REBUILD, 0, 1, D, STEP_PROCEED, WIZ_WELCOME},
    // Settings: back to the welcome screen.
    {WIZ_SETTINGS, SCR_BACK, 0, 1, D, STEP_SETTINGS, WIZ_WELCOME},
    {WIZ_SETTINGS, SCR_NEXT, 0, 1, D, STEP_SETTINGS, WIZ_SETTINGS},
    // Components: templates only for the custom set.
    {WIZ_COMPONENTS, SCR_NEXT, 0, 1, C, STEP_PROCEED, WIZ_TEMPLATES},
    {WIZ_COMPONENTS, SCR_NEXT, 0, 1, D, STEP_PROCEED, WIZ_SUMMARY},
    {WIZ_COMPONENTS, SCR_NEXT, 0, 1, F, STEP_PROCEED, WIZ_SUMMARY},
    {WIZ_COMPONENTS, SCR_BACK, 0, 1, C, STEP_PROCEED, WIZ_WELCOME},
    // Checks.
    {WIZ_CHECKS, SCR_NEXT, 0, 1, D, STEP_PROCEED, WIZ_COMPONENTS},
    {WIZ_CHECKS, SCR_BACK, 0, 1, D, STEP_PROCEED, WIZ_WELCOME},
    {WIZ_CHECKS, SCR_STAY, 0, 1, D, STEP_PROCEED, WIZ_CHECKS},
    // Versions: only its own Next step leads on.
    {WIZ_VERSIONS, SCR_NEXT, 1, 0, D, STEP_SUMMARY, WIZ_SUMMARY},
    {WIZ_VERSIONS, SCR_NEXT, 1, 0, D, STEP_PROCEED, WIZ_VERSIONS},
    {WIZ_VERSIONS, SCR_BACK, 1, 0, D, STEP_SUMMARY, WIZ_WELCOME},
    // Templates: back by the road.
    {WIZ_TEMPLATES, SCR_NEXT, 0, 1, C, STEP_PROCEED, WIZ_SUMMARY},
    {WIZ_TEMPLATES, SCR_BACK, 1, 1, C, STEP_SUMMARY, WIZ_VERSIONS},
    {WIZ_TEMPLATES, SCR_BACK, 0, 1, C, STEP_PROCEED, WIZ_COMPONENTS},
    // Summary: the download-only road ends here.
    {WIZ_SUMMARY, SCR_NEXT, 1, 0, D, STEP_SUMMARY, WIZ_FINISHED},
    {WIZ_SUMMARY, SCR_NEXT, 0, 1, C, STEP_PROCEED, WIZ_INSTALL},
    {WIZ_SUMMARY, SCR_BACK, 1, 0, C, STEP_SUMMARY, WIZ_VERSIONS},
    {WIZ_SUMMARY, SCR_BACK, 0, 1, C, STEP_PROCEED, WIZ_TEMPLATES},
    {WIZ_SUMMARY, SCR_BACK, 0, 1, F, STEP_PROCEED, WIZ_COMPONENTS},
    {WIZ_SUMMARY, SCR_QUIT, 0, 1, D, STEP_PROCEED, WIZ_SUMMARY},
    // Installation.
    {WIZ_INSTALL, SCR_NEXT, 0, 1, D, STEP_PROCEED, WIZ_FINISHED},
    {WIZ_INSTALL, SCR_BACK, 0, 1, D, STEP_PROCEED, WIZ_SUMMARY},
};

// A context with the wizard's table and the facts the rules look at.
context_t wizard_context(int download_only, int can_install, template_set_t template_set) {
    // CONTEXT_DEFAULTS gives the starting state, and ctx_set_screens installs WIZARD_SCREENS so
    // that ctx.screens[state].leave calls that screen's own leave rule.
    context_t ctx = CONTEXT_DEFAULTS;
    ctx_set_screens(&ctx, WIZARD_SCREENS);
    ctx.download_only = download_only;
    ctx.can_install = can_install;
    ctx.template_set = template_set;
    return ctx;
}

TEST(LeaveTest, EveryStateLeadsWhereItsRowSays) {
    for (const leave_case_t &c : CASES) {
        // Each row gets a fresh context, and only the state and next_step are set on top of the
        // row's facts before that state's leave runs with the row's result.
        context_t ctx = wizard_context(c.download_only, c.can_install, c.template_set);
        ctx.wizard_state = c.state;
        ctx.next_step = c.next_step;
        ctx.screens[c.state].leave(c.result, &ctx);
        EXPECT_EQ(ctx.wizard_state, c.expected)
            << "state " << c.state << " result " << c.result << " download_only "
            << c.download_only << " can_install " << c.can_install << " set " << c.template_set
            << " step " << c.next_step;
    }
}

// The roads as a user walks them: each screen's result in turn.
struct road_t {
    const char *name;
    int download_only;
    int can_install;
    template_set_t template_set;
    std::vector<std::pair<screen_result_t, int>> steps;  // result, next_step left by the screen
    // The visited list starts with the context's initial state, so it holds one more entry than
    // steps.
    std::vector<int> states;                             // the states visited, FINISHED last
};

TEST(LeaveTest, TheRoadsVisitTheirScreensInOrder) {
    const road_t roads[] = {
        {"install, default set", 0, 1, D,
         {{SCR_NEXT, STEP_PROCEED}, {SCR_NEXT, STEP_PROCEED}, {SCR_NEXT, STEP_PROCEED},
          {SCR_NEXT, STEP_PROCEED}, {SCR_NEXT, STEP_PROCEED}},
         {WIZ_WELCOME, WIZ_CHECKS, WIZ_COMPONENTS, WIZ_SUMMARY, WIZ_INSTALL, WIZ_FINISHED}},
        {"install, custom set", 0, 1, C,
         {{SCR_NEXT, STEP_PROCEED}, {SCR_NEXT, STEP_PROCEED}, {SCR_NEXT, STEP_PROCEED},
          {SCR_NEXT, STEP_PROCEED}, {SCR_NEXT, STEP_PROCEED}, {SCR_NEXT, STEP_PROCEED}},
         {WIZ_WELCOME, WIZ_CHECKS, WIZ_COMPONENTS, WIZ_TEMPLATES, WIZ_SUMMARY, WIZ_INSTALL,
          WIZ_FINISHED}},
        {"download only", 1, 0, D,
         {{SCR_NEXT, STEP_PROCEED}, {SCR_NEXT, STEP_SUMMARY}, {SCR_NEXT, STEP_SUMMARY}},
         {WIZ_WELCOME, WIZ_VERSIONS, WIZ_SUMMARY, WIZ_FINISHED}},
        {"settings and back", 0, 1, D,
         {{SCR_NEXT, STEP_SETTINGS}, {SCR_BACK, STEP_SETTINGS}},
         {WIZ_WELCOME, WIZ_SETTINGS, WIZ_WELCOME}},
    };
    for (const road_t &road : roads) {
        // The road starts from the state the defaults give, which every road here expects to be
        // WIZ_WELCOME.
        context_t ctx = wizard_context(road.download_only, road.can_install, road.template_set);
        std::vector<int> visited = {ctx.wizard_state};
        for (auto [result, step] : road.steps) {
            // next_step is set before each leave because the rules read what the screen left; for
            // example, STEP_SUMMARY makes the versions screen's Next lead to the summary.
            ctx.next_step = step;
            ctx.screens[ctx.wizard_state].leave(result, &ctx);
            visited.push_back(ctx.wizard_state);
        }
        EXPECT_EQ(visited, road.states) << road.name;
    }
}

// Every state below WIZ_SCREEN_COUNT needs a create and a handler; the summary and installation
// screens run the viewer loop, and all others run the widget loop.
TEST(LeaveTest, WidgetScreensRunTheWidgetLoopAndViewersTheViewerLoop) {
    for (int state = 0; state < WIZ_SCREEN_COUNT; ++state) {
        const wizard_screen_t &row = WIZARD_SCREENS[state];
        EXPECT_NE(row.create, nullptr) << state;
        EXPECT_NE(row.handler, nullptr) << state;
        bool viewer = state == WIZ_SUMMARY || state == WIZ_INSTALL;
        EXPECT_EQ(row.run, viewer ? scr_run_viewer : scr_run_widgets) << state;
    }
}

}  // namespace
