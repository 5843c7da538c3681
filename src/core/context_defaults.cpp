#include "core/context.h"

const char *const g_program_version = "4.7.0";
const char *const g_program_build = "6";

// The repository default is a setting of ours; it never resolves, so nothing
// is fetched until the user names a repository.
const context_t CONTEXT_DEFAULTS = {
    .conf_path = "/calivane/conf",
    .log_path = "/calivane/logs/cvkitrunner.log",
    .download_dir = "/calivane/download",
    .temp_dir = "/calivane/tmp",
    .meta_dir = "/calivane/meta",
    .repository = "http://repository.invalid",
    .proxy = "",
    .proxy_login = "",
    .proxy_passwd = "",
    .proxy_credential = "",
    .log_stream = nullptr,
    .logs_dir = "/calivane/logs",
    .versions = nullptr,
    .download_only = 0,
    .proxy_enabled = 0,
    .selected_versions = nullptr,
    .downloaded_files = nullptr,
    .host_arch = "",
    .host_platform = "Linux",
    .template_set = TEMPLATE_SET_DEFAULT,
    // Empty: the core knows no screen; the wizard installs its table at start.
    .screens = {},
    .wizard_state = WIZ_WELCOME,
    .next_step = 0,
    .main_screen = nullptr,
    .can_install = 1,
    .checks_result = 0,
    .check_messages = nullptr,
    .check_lines = nullptr,
    .version_filter = nullptr,
    .extract_dir = "",
};
