// The wizard's state table: one row per state, in state order.
#include "wizard/screen_checks.h"
#include "wizard/screen_components.h"
#include "wizard/screen_install.h"
#include "wizard/screen_settings.h"
#include "wizard/screen_summary.h"
#include "wizard/screen_templates.h"
#include "wizard/screen_versions.h"
#include "wizard/screen_welcome.h"
#include "wizard/wizard.h"

// WIZARD_SCREENS is indexed by wizard state: each of its eight rows gives that state's screen
// create, run, handler and leave callbacks. The first six screens run through scr_run_widgets with
// key handlers, and the summary and install screens run through scr_run_viewer with button
// handlers. Because the index is the state, rows must stay in state order. The array is sized
// WIZ_SCREEN_COUNT, so any state without a row would be zero-initialized and get null callbacks.
const wizard_screen_t WIZARD_SCREENS[WIZ_SCREEN_COUNT] = {
    {.create = scr_welcome_create,
     .run = scr_run_widgets,
     .handler = scr_welcome_handle_key,
     .leave = scr_welcome_leave},
    {.create = scr_settings_create,
     .run = scr_run_widgets,
     .handler = scr_settings_handle_key,
     .leave = scr_settings_leave},
    {.create = scr_components_create,
     .run = scr_run_widgets,
     .handler = scr_components_handle_key,
     .leave = scr_components_leave},
    {.create = scr_checks_create,
     .run = scr_run_widgets,
     .handler = scr_checks_handle_key,
     .leave = scr_checks_leave},
    {.create = scr_versions_create,
     .run = scr_run_widgets,
     .handler = scr_versions_handle_key,
     .leave = scr_versions_leave},
    {.create = scr_templates_create,
     .run = scr_run_widgets,
     .handler = scr_templates_handle_key,
     .leave = scr_templates_leave},
    {.create = scr_summary_create,
     .run = scr_run_viewer,
     .handler = scr_summary_handle_button,
     .leave = scr_summary_leave},
    {.create = scr_install_create,
     .run = scr_run_viewer,
     .handler = scr_install_handle_button,
     .leave = scr_install_leave},
};
