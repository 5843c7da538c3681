// The context: the one record that every part of the program receives.
//
// Ownership: one context per process, made by ctx_create and ended by
// ctx_destroy right before the process exits. It owns every setting and path,
// the log stream, the versions of the loaded index (and through them their
// templates), the texts of downloaded_files, check_messages and check_lines,
// version_filter and the main form. selected_versions only borrows from
// versions. The core knows neither the catalogue nor the toolkit: the layers
// that make versions and the main form register how they are freed
// (ctx_set_versions_free, ctx_set_main_screen_release), and the wizard
// installs its state table (ctx_set_screens).
#pragma once

#include <sys/types.h>

#include <csignal>
#include <cstdio>

#include "core/vector.h"

// Archives pass 4 GiB and file systems 16 TiB: without large-file support a
// 32-bit build calls stat, statvfs and readdir that fail on them.
static_assert(sizeof(off_t) == 8, "build with -D_FILE_OFFSET_BITS=64");

constexpr int CTX_PATH_SIZE = 4096;
constexpr int CTX_HOST_SIZE = 256;

extern const char *const g_program_version;  // "4.7.0"
extern const char *const g_program_build;    // "6"

enum op_result_t { OP_DONE = 1, OP_CANCELLED = 2, OP_ERROR = 3 };

enum wizard_state_t {
    WIZ_WELCOME = 0,
    WIZ_SETTINGS = 1,
    WIZ_COMPONENTS = 2,
    WIZ_CHECKS = 3,
    WIZ_VERSIONS = 4,
    WIZ_TEMPLATES = 5,
    WIZ_SUMMARY = 6,
    WIZ_INSTALL = 7,
    WIZ_FINISHED = 8,
};
constexpr int WIZ_SCREEN_COUNT = 8;

enum screen_result_t {
    SCR_STAY = 0,
    SCR_QUIT = 1,
    SCR_NEXT = 2,
    SCR_BACK = 3,
    SCR_REBUILD = 4,
    // The wizard's state loop only: the screen, or a dialog kept to be shown
    // again over it, found no room on the terminal.
    SCR_NO_ROOM = 5,
};

enum next_step_t { STEP_PROCEED = 1, STEP_SETTINGS = 2, STEP_SUMMARY = 6 };

// The wizard's components choice (the context's template_set); never stored
// in a version's components_set.
enum template_set_t {
    TEMPLATE_SET_DEFAULT = 0,
    TEMPLATE_SET_FULL = 1,
    TEMPLATE_SET_CUSTOM = 2,
};

struct context_t;
struct tui_form_t;
struct tui_widget_t;

using screen_handler_fn_t = screen_result_t (*)(tui_widget_t *widget, int key, context_t *ctx);
using screen_create_fn_t = tui_form_t *(*)(context_t *ctx);
using screen_run_fn_t = screen_result_t (*)(tui_form_t *form, context_t *ctx,
                                            tui_form_t *main_form, screen_handler_fn_t handler);
using screen_leave_fn_t = void (*)(screen_result_t result, context_t *ctx);

struct wizard_screen_t {
    screen_create_fn_t create;
    screen_run_fn_t run;
    screen_handler_fn_t handler;
    screen_leave_fn_t leave;
};

struct context_t {
    char conf_path[CTX_PATH_SIZE];
    char log_path[CTX_PATH_SIZE];
    char download_dir[CTX_PATH_SIZE];
    char temp_dir[CTX_PATH_SIZE];
    char meta_dir[CTX_PATH_SIZE];
    char repository[CTX_PATH_SIZE];
    char proxy[CTX_PATH_SIZE];
    char proxy_login[CTX_PATH_SIZE];
    char proxy_passwd[CTX_PATH_SIZE];
    char proxy_credential[CTX_PATH_SIZE];
    FILE *log_stream;
    char logs_dir[CTX_PATH_SIZE];
    ptr_vector_t *versions;           // of version_t, owned
    int download_only;
    int proxy_enabled;
    ptr_vector_t *selected_versions;  // borrowed version_t pointers
    ptr_vector_t *downloaded_files;   // owned texts
    char host_arch[CTX_HOST_SIZE];
    char host_platform[CTX_HOST_SIZE];
    template_set_t template_set;
    wizard_screen_t screens[WIZ_SCREEN_COUNT];
    int wizard_state;
    int next_step;
    tui_form_t *main_screen;
    int can_install;
    int checks_result;
    ptr_vector_t *check_messages;  // owned texts
    ptr_vector_t *check_lines;     // owned texts
    char *version_filter;          // owned (malloc), or none
    char extract_dir[CTX_PATH_SIZE];  // the extracted product set; empty until extracted
};

extern const context_t CONTEXT_DEFAULTS;

// Opens /dev/null on each of the standard descriptors 0 to 2 that is not
// open: the log or any other file opened later would take its number, and
// what is written to the console would go into that file. Called first.
void ctx_open_standard_descriptors();
context_t *ctx_create();
int ctx_init(context_t *ctx);
const char *ctx_home_dir();
// Ends the program with status 1 when home plus a default path does not fit
// its field.
void ctx_make_paths(context_t *ctx);
void ctx_open_log(context_t *ctx);
void ctx_close_log(context_t *ctx);
// Ends the main form (through the registered release) when one is set, then
// ctx_free. Every way out of the program passes here.
void ctx_destroy(context_t *ctx);
void ctx_free(context_t *ctx);

// The item destructor of versions, registered by the catalogue when it makes
// a version; none while no version was ever made.
void ctx_set_versions_free(vec_item_free_fn item_free);
// Destroys the main form's widgets and the form and restores the terminal;
// registered by the wizard with the main form. none: nothing to release.
using ctx_screen_release_fn = void (*)(tui_form_t *main_screen);
void ctx_set_main_screen_release(ctx_screen_release_fn release);
// Copies the wizard's state table (WIZ_SCREEN_COUNT entries) into the
// context; the defaults hold an empty one.
void ctx_set_screens(context_t *ctx, const wizard_screen_t (&table)[WIZ_SCREEN_COUNT]);

// Signals and run-mode flags.
// The wizard's set-up, before curses starts: ctx_set_sigwinch,
// ctx_set_terminate_signals, then ctx_set_sigtstp.
int ctx_init_signals();
int ctx_set_sigwinch();
void ctx_on_sigwinch(int sig);
// Ctrl-Z in the wizard: the program's own handler, which only raises
// g_stop_pending; nothing when SIGTSTP is ignored. Who acts on the flag, and
// how: the rules of stops, src/tui/stops.h.
int ctx_set_sigtstp();
void ctx_on_sigtstp(int sig);
// Stops the process by SIGTSTP's default action, as a job that a shell
// then reports stopped; returns once it is continued (at once where the
// kernel does not stop it: a process group that no shell watches). The
// program's handler is in place again after it.
void ctx_stop_by_default();
// Uninstalls the program's handler for the time of a scope and puts it back
// after: a stop then stops the program at once, with the child that owns the
// terminal meanwhile (the installer), as one job.
class ctx_default_stops {
public:
    ctx_default_stops();
    ~ctx_default_stops();
    ctx_default_stops(const ctx_default_stops &) = delete;
    ctx_default_stops &operator=(const ctx_default_stops &) = delete;

private:
    struct sigaction own_ {};
    bool restore_ = false;
};
// The signals that end the wizard once its loops have acted on them.
inline constexpr int CTX_TERMINATE_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// The wizard's handlers of CTX_TERMINATE_SIGNALS: each raises the
// termination flag (clearing it first), as in the unattended mode, and
// keeps the first signal for ctx_end_by_signal.
int ctx_set_terminate_signals();
int ctx_set_sigchld(int enable);
void ctx_on_sigchld(int sig);
void ctx_enter_console_mode();
void ctx_on_terminate(int sig);
void ctx_on_ignored_signal(int sig);
int ctx_console_mode();
int ctx_terminate_requested();
// The signal that raised the termination flag first; 0 before any.
int ctx_terminate_signal();
// Ends the process by the signal's default action (its status then shows
// the signal to the caller), once the terminal has been restored.
[[noreturn]] void ctx_end_by_signal(int sig);

extern volatile sig_atomic_t g_console_mode;
extern volatile sig_atomic_t g_terminate_requested;
extern volatile sig_atomic_t g_resize_pending;
extern volatile sig_atomic_t g_stop_pending;

// Copies text into a fixed field, cut to its size less one.
void ctx_copy_field(char *field, size_t size, const char *text);
template <size_t N>
inline void ctx_set_field(char (&field)[N], const char *text) {
    ctx_copy_field(field, N, text);
}
