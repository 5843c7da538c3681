/*
 * Tests the process context. They cover where the home directory comes from, what ctx_create
 * builds under it, and how the uid decides between installing and only downloading. They also
 * check the signal handlers for console mode, wizard termination, resize and stop, the hooks
 * ctx_destroy and ctx_open_log call to release the main form and free versions, and the wizard's
 * screen table. Signals are raised inside this process, so each test sets the dispositions it
 * touched back to the default. HOME is changed and then restored.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/context.h"
#include "core/log.h"
#include "fixtures/testkit.h"

namespace {

TEST(Context, HomeComesFromTheEnvironmentThenThePasswordDatabase) {
    const char *saved = getenv("HOME");
    // The value is copied because a later setenv may invalidate the pointer getenv returned.
    std::string keep = saved ? saved : "";
    setenv("HOME", "/home/somewhere", 1);
    EXPECT_STREQ(ctx_home_dir(), "/home/somewhere");
    // An empty one names no directory.
    for (bool set : {true, false}) {
        if (set)
            setenv("HOME", "", 1);
        else
            unsetenv("HOME");
        // Both an empty and an unset HOME fall back to the password database entry for the real
        // uid. The loop ends with HOME unset, so if it was unset at the start it stays that way.
        EXPECT_STREQ(ctx_home_dir(), getpwuid(getuid())->pw_dir) << set;
    }
    if (saved)
        setenv("HOME", keep.c_str(), 1);
}

// Everything lands under HOME/calivane. The fresh home has no conf, so the log must hold "using
// default settings". After ctx_destroy the global log stream is null again.
TEST(Context, CreateMakesPathsDirectoriesAndLog) {
    testkit::TempDir home;
    const char *saved = getenv("HOME");
    std::string keep = saved ? saved : "";
    setenv("HOME", home.path().c_str(), 1);
    context_t *ctx = ctx_create();
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(std::string(ctx->conf_path), home / "calivane/conf");
    EXPECT_EQ(std::string(ctx->log_path), home / "calivane/logs/cvkitrunner.log");
    for (const char *dir : {"calivane/download", "calivane/tmp", "calivane/meta", "calivane/logs"})
        EXPECT_TRUE(testkit::exists(home / dir)) << dir;
    EXPECT_NE(ctx->log_stream, nullptr);
    EXPECT_EQ(vec_count(ctx->versions), 0);
    EXPECT_NE(ctx->selected_versions, nullptr);
    // Only root may install; every other user is set to download only.
    EXPECT_EQ(ctx->can_install, getuid() == 0 ? 1 : 0);
    EXPECT_EQ(ctx->download_only, getuid() == 0 ? 0 : 1);
    ctx_destroy(ctx);
    EXPECT_EQ(log_stream(), nullptr);
    EXPECT_NE(testkit::read_file(home / "calivane/logs/cvkitrunner.log").find("[config] using default settings"),
              std::string::npos);
    if (saved)
        setenv("HOME", keep.c_str(), 1);
}

TEST(Context, AnyUserButRootOnlyDownloads) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to start as another user";
    testkit::TempDir home;
    // This lets the unprivileged child create the calivane directories here.
    chmod(home.path().c_str(), 0777);
    pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.path().c_str(), 1);
        // The group is dropped before the user, because after setuid the process may no longer
        // change its gid. Exit code 2 marks a failed switch, apart from a wrong result.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        context_t *ctx = ctx_create();
        bool ok = ctx != nullptr && ctx->can_install == 0 && ctx->download_only == 1;
        ctx_destroy(ctx);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(Context, ConsoleModeFlagsAndSignals) {
    // SIGPIPE and SIGHUP are handled without ending the process or raising the flag, while SIGTERM
    // and SIGINT raise it. Entering console mode again clears the flag.
    EXPECT_EQ(ctx_console_mode(), 0);
    ctx_enter_console_mode();
    EXPECT_EQ(ctx_console_mode(), 1);
    EXPECT_EQ(ctx_terminate_requested(), 0);
    raise(SIGPIPE);  // neither ends the process nor sets the flag
    raise(SIGHUP);
    EXPECT_EQ(ctx_terminate_requested(), 0);
    raise(SIGTERM);
    EXPECT_EQ(ctx_terminate_requested(), 1);
    ctx_enter_console_mode();
    EXPECT_EQ(ctx_terminate_requested(), 0);
    raise(SIGINT);
    EXPECT_EQ(ctx_terminate_requested(), 1);
    for (int sig : {SIGTERM, SIGINT, SIGPIPE, SIGHUP})
        signal(sig, SIG_DFL);
}

TEST(Context, TheWizardsSignalsRaiseTheFlagAndTheFirstIsKept) {
    // All four signals raise the flag, but only the first, SIGHUP, is recorded. Calling
    // ctx_set_terminate_signals again clears both, so the next SIGQUIT is recorded.
    ASSERT_EQ(ctx_set_terminate_signals(), 0);
    EXPECT_EQ(ctx_terminate_requested(), 0);
    EXPECT_EQ(ctx_terminate_signal(), 0);
    for (int sig : {SIGHUP, SIGQUIT, SIGINT, SIGTERM})
        raise(sig);  // none ends the process
    EXPECT_EQ(ctx_terminate_requested(), 1);
    EXPECT_EQ(ctx_terminate_signal(), SIGHUP);
    ASSERT_EQ(ctx_set_terminate_signals(), 0);
    EXPECT_EQ(ctx_terminate_requested(), 0);
    raise(SIGQUIT);
    EXPECT_EQ(ctx_terminate_signal(), SIGQUIT);
    for (int sig : CTX_TERMINATE_SIGNALS)
        signal(sig, SIG_DFL);
}

TEST(ContextDeathTest, TheEndBySignalIsTheSignalsOwn) {
    // The "threadsafe" style runs each death statement in a freshly started copy of the test
    // binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Caught by our handler, or held off: the process still ends by it.
    EXPECT_EXIT(
        {
            ctx_set_terminate_signals();
            ctx_end_by_signal(SIGINT);
        },
        ::testing::KilledBySignal(SIGINT), "");
    // Even with the program's own handler installed or the signal blocked, the process must end
    // killed by that signal rather than exit normally.
    EXPECT_EXIT(
        {
            sigset_t hup;
            sigemptyset(&hup);
            sigaddset(&hup, SIGHUP);
            pthread_sigmask(SIG_BLOCK, &hup, nullptr);
            ctx_end_by_signal(SIGHUP);
        },
        ::testing::KilledBySignal(SIGHUP), "");
}

TEST(Context, ResizeFlag) {
    // Setting the handler clears g_resize_pending, SIGWINCH raises it, and ctx_init_signals clears
    // it again.
    ASSERT_EQ(ctx_set_sigwinch(), 0);
    EXPECT_EQ(g_resize_pending, 0);
    raise(SIGWINCH);
    EXPECT_EQ(g_resize_pending, 1);
    ASSERT_EQ(ctx_init_signals(), 0);
    EXPECT_EQ(g_resize_pending, 0);
    for (int sig : {SIGWINCH, SIGTSTP})
        signal(sig, SIG_DFL);
}

// Ctrl-Z only raises the flag: the loops stop the program once the terminal
// is given back. An ignored SIGTSTP stays ignored; around the installer the
// default action stands.
TEST(Context, StopFlag) {
    const auto disposition = [] {
        // Passing a null new action reads the current SIGTSTP handler without changing it.
        struct sigaction current {};
        sigaction(SIGTSTP, nullptr, &current);
        return current.sa_handler;
    };
    signal(SIGTSTP, SIG_IGN);
    ASSERT_EQ(ctx_set_sigtstp(), 0);
    EXPECT_EQ(disposition(), SIG_IGN);

    signal(SIGTSTP, SIG_DFL);
    ASSERT_EQ(ctx_set_sigtstp(), 0);
    EXPECT_EQ(g_stop_pending, 0);
    raise(SIGTSTP);  // does not stop this process
    EXPECT_EQ(g_stop_pending, 1);
    {
        // While this guard lives, SIGTSTP has its default action. Leaving the scope puts
        // ctx_on_sigtstp back.
        const ctx_default_stops stops;
        EXPECT_EQ(disposition(), SIG_DFL);
    }
    EXPECT_EQ(disposition(), ctx_on_sigtstp);
    ASSERT_EQ(ctx_set_sigtstp(), 0);
    EXPECT_EQ(g_stop_pending, 0);
    signal(SIGTSTP, SIG_DFL);
}

// What the registered release and destructor were handed.
std::vector<tui_form_t *> g_released;
// The number of times the registered versions destructor ran.
int g_versions_freed = 0;

void record_release(tui_form_t *form) {
    g_released.push_back(form);
    // For the exit test: the order of what reaches standard error.
    fprintf(stderr, "released %zu\n", g_released.size());
}

void count_version_free(void *item) {
    ++g_versions_freed;
    free(item);
}

// These pointers are only stored and compared by record_release, never dereferenced.
tui_form_t *fake_form(int n) { return reinterpret_cast<tui_form_t *>(static_cast<intptr_t>(n)); }

struct ReleaseHooks : ::testing::Test {
    // The hooks are process-wide, so TearDown unregisters them to keep other tests from calling
    // these recorders.
    void SetUp() override {
        g_released.clear();
        g_versions_freed = 0;
        ctx_set_main_screen_release(record_release);
        ctx_set_versions_free(count_version_free);
    }
    void TearDown() override {
        ctx_set_main_screen_release(nullptr);
        ctx_set_versions_free(nullptr);
    }
    context_t *made() {
        auto *ctx = new context_t;
        EXPECT_EQ(ctx_init(ctx), 0);
        return ctx;
    }
};

// ctx_destroy passes the main form to the release hook exactly once and calls the versions
// destructor once per element, 3 here. A context without a main form triggers no release.
TEST_F(ReleaseHooks, DestroyEndsTheMainFormOnceAndFreesTheVersions) {
    context_t *ctx = made();
    ctx->main_screen = fake_form(42);
    for (int i = 0; i < 3; ++i)
        vec_append(ctx->versions, strdup("version"));
    ctx_destroy(ctx);
    EXPECT_EQ(g_released, std::vector<tui_form_t *>{fake_form(42)});
    EXPECT_EQ(g_versions_freed, 3);

    // The unattended mode has no main form: nothing to release.
    ctx_destroy(made());
    EXPECT_EQ(g_released.size(), 1u);
}

TEST_F(ReleaseHooks, ALogThatCannotBeReopenedEndsTheFormBeforeItSaysWhy) {
    // As after the installer: the wizard's form is up, the log is reopened.
    testkit::TempDir tmp;
    // A directory as the log path makes ctx_open_log exit with code 1. The pattern is anchored at
    // the start, so the release line must come before the error message.
    EXPECT_EXIT(
        {
            context_t *ctx = made();
            ctx->main_screen = fake_form(7);
            ctx_set_field(ctx->log_path, tmp.path().c_str());  // a directory
            ctx_open_log(ctx);
        },
        ::testing::ExitedWithCode(1), "^released 1\nError opening log file [^\n]*\n");
}

// One distinct set of slots per state, so that an entry copied to the wrong
// place shows.
template <int N>
struct stand_in_screen {
    static tui_form_t *create(context_t *) { return nullptr; }
    static screen_result_t run(tui_form_t *, context_t *, tui_form_t *, screen_handler_fn_t) {
        return static_cast<screen_result_t>(N);
    }
    static screen_result_t handler(tui_widget_t *, int, context_t *) {
        return static_cast<screen_result_t>(N);
    }
    static void leave(screen_result_t, context_t *ctx) { ctx->wizard_state = N; }
    // For each N, run and handler return N and leave stores N, so every index has its own distinct
    // functions.
    static constexpr wizard_screen_t entry{create, run, handler, leave};
};

TEST(Context, TheDefaultsHoldAnEmptyStateTableThatTheWizardFills) {
    // The defaults leave every screen slot null until ctx_set_screens fills them.
    for (const wizard_screen_t &entry : CONTEXT_DEFAULTS.screens) {
        EXPECT_EQ(entry.create, nullptr);
        EXPECT_EQ(entry.run, nullptr);
        EXPECT_EQ(entry.handler, nullptr);
        EXPECT_EQ(entry.leave, nullptr);
    }
    const wizard_screen_t table[WIZ_SCREEN_COUNT] = {
        stand_in_screen<0>::entry, stand_in_screen<1>::entry, stand_in_screen<2>::entry,
        stand_in_screen<3>::entry, stand_in_screen<4>::entry, stand_in_screen<5>::entry,
        stand_in_screen<6>::entry, stand_in_screen<7>::entry,
    };
    context_t ctx = CONTEXT_DEFAULTS;
    ctx_set_screens(&ctx, table);
    // ctx_set_screens must copy each entry to the same index, which is checked function by
    // function.
    for (int i = 0; i < WIZ_SCREEN_COUNT; ++i) {
        EXPECT_EQ(ctx.screens[i].create, table[i].create) << i;
        EXPECT_EQ(ctx.screens[i].run, table[i].run) << i;
        EXPECT_EQ(ctx.screens[i].handler, table[i].handler) << i;
        EXPECT_EQ(ctx.screens[i].leave, table[i].leave) << i;
    }
}

}  // namespace
