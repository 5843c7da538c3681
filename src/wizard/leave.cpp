// The leave functions: one table of rules, by state and result.
#include "wizard/wizard.h"

namespace {

// A rule gives the next state, or KEEP for the state itself.
constexpr int KEEP = -1;
using leave_rule_fn = int (*)(const scr_leave_facts_t &facts);

// One row per screen: on_next answers SCR_NEXT and on_back answers SCR_BACK. Any other result
// keeps the state without consulting the row.
struct leave_rule_t {
    int state;
    leave_rule_fn on_next;
    leave_rule_fn on_back;
};

// These rules ignore the facts and always give the same answer, so a screen whose move never
// depends on the context can share them.
int keep(const scr_leave_facts_t &) { return KEEP; }
int to_welcome(const scr_leave_facts_t &) { return WIZ_WELCOME; }
int to_components(const scr_leave_facts_t &) { return WIZ_COMPONENTS; }
int to_summary(const scr_leave_facts_t &) { return WIZ_SUMMARY; }
int to_finished(const scr_leave_facts_t &) { return WIZ_FINISHED; }

// Proceeding skips the checks when installing is impossible or only a download is wanted. For
// example, can_install 1 and download_only 0 gives WIZ_CHECKS, while can_install 0 gives
// WIZ_VERSIONS. STEP_SETTINGS opens the settings, and any other step stays on the welcome screen.
int welcome_next(const scr_leave_facts_t &f) {
    if (f.next_step == STEP_PROCEED)
        return f.can_install == 0 || f.download_only != 0 ? WIZ_VERSIONS : WIZ_CHECKS;
    if (f.next_step == STEP_SETTINGS)
        return WIZ_SETTINGS;
    return KEEP;
}

int components_next(const scr_leave_facts_t &f) { return f.custom ? WIZ_TEMPLATES : WIZ_SUMMARY; }

int versions_next(const scr_leave_facts_t &f) {
    return f.next_step == STEP_SUMMARY ? WIZ_SUMMARY : KEEP;
}

// Back retraces the way forward: in download-only mode the templates were reached from the
// versions screen, not the components.
int templates_back(const scr_leave_facts_t &f) {
    return f.download_only != 0 ? WIZ_VERSIONS : WIZ_COMPONENTS;
}

int summary_next(const scr_leave_facts_t &f) {
    return f.download_only != 0 ? WIZ_FINISHED : WIZ_INSTALL;
}

// This mirrors summary_next and components_next. Download only came from the versions screen, a
// custom template set came through the templates screen, and any other set came straight from the
// components.
int summary_back(const scr_leave_facts_t &f) {
    if (f.download_only != 0)
        return WIZ_VERSIONS;
    return f.custom ? WIZ_TEMPLATES : WIZ_COMPONENTS;
}

// The table is indexed by state, so row i must describe state i. A row left out would be
// zero-filled with state 0 and a null rule, which the check below rejects at compile time.
constexpr leave_rule_t LEAVE_RULES[WIZ_SCREEN_COUNT] = {
    {.state = WIZ_WELCOME, .on_next = welcome_next, .on_back = keep},
    {.state = WIZ_SETTINGS, .on_next = keep, .on_back = to_welcome},
    {.state = WIZ_COMPONENTS, .on_next = components_next, .on_back = to_welcome},
    {.state = WIZ_CHECKS, .on_next = to_components, .on_back = to_welcome},
    {.state = WIZ_VERSIONS, .on_next = versions_next, .on_back = to_welcome},
    {.state = WIZ_TEMPLATES, .on_next = to_summary, .on_back = templates_back},
    {.state = WIZ_SUMMARY, .on_next = summary_next, .on_back = summary_back},
    {.state = WIZ_INSTALL, .on_next = to_finished, .on_back = to_summary},
};

constexpr bool rules_in_state_order() {
    for (int i = 0; i < WIZ_SCREEN_COUNT; ++i)
        if (LEAVE_RULES[i].state != i)
            return false;
    return true;
}
static_assert(rules_in_state_order());

// Stores the next state in the context; the wizard loop reads wizard_state to pick the screen it
// shows next.
void leave(int state, screen_result_t result, context_t *ctx) {
    ctx->wizard_state = scr_next_state(state, result, scr_leave_facts(ctx));
}

}  // namespace

// A snapshot of the context fields the rules read; custom is true only for TEMPLATE_SET_CUSTOM.
scr_leave_facts_t scr_leave_facts(const context_t *ctx) {
    return {
        .download_only = ctx->download_only,
        .can_install = ctx->can_install,
        .custom = ctx->template_set == TEMPLATE_SET_CUSTOM,
        .next_step = ctx->next_step,
    };
}

// A state outside the table is returned unchanged, so the rule lookup is never out of bounds. KEEP
// from a rule, or a result other than next or back, also leaves the state as it was.
int scr_next_state(int state, screen_result_t result, const scr_leave_facts_t &facts) {
    if (state < 0 || state >= WIZ_SCREEN_COUNT)
        return state;
    const leave_rule_t &rule = LEAVE_RULES[state];
    int next = KEEP;
    if (result == SCR_NEXT)
        next = rule.on_next(facts);
    else if (result == SCR_BACK)
        next = rule.on_back(facts);
    return next == KEEP ? state : next;
}

void scr_welcome_leave(screen_result_t r, context_t *ctx) { leave(WIZ_WELCOME, r, ctx); }
void scr_settings_leave(screen_result_t r, context_t *ctx) { leave(WIZ_SETTINGS, r, ctx); }
void scr_components_leave(screen_result_t r, context_t *ctx) { leave(WIZ_COMPONENTS, r, ctx); }
void scr_checks_leave(screen_result_t r, context_t *ctx) { leave(WIZ_CHECKS, r, ctx); }
void scr_versions_leave(screen_result_t r, context_t *ctx) { leave(WIZ_VERSIONS, r, ctx); }
void scr_templates_leave(screen_result_t r, context_t *ctx) { leave(WIZ_TEMPLATES, r, ctx); }
void scr_summary_leave(screen_result_t r, context_t *ctx) { leave(WIZ_SUMMARY, r, ctx); }
void scr_install_leave(screen_result_t r, context_t *ctx) { leave(WIZ_INSTALL, r, ctx); }
