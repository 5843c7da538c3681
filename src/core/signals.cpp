// Run-mode flags and the signal handlers that set them. Handlers only store
// into a volatile sig_atomic_t (the wizard's handlers also pass their signal
// on to the key reader's thread); the main thread polls.
#include <pthread.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/context.h"
#include "core/log.h"

volatile sig_atomic_t g_console_mode = 0;
volatile sig_atomic_t g_terminate_requested = 0;
volatile sig_atomic_t g_resize_pending = 0;
volatile sig_atomic_t g_stop_pending = 0;

namespace {

volatile sig_atomic_t g_terminate_signal = 0;

// The thread that installed the resize handler: the one that reads keys.
pthread_t g_key_thread;
volatile sig_atomic_t g_key_thread_known = 0;

// The key reader lets the wizard's signals in only while it waits, so a
// signal that comes just before may be taken by another thread (the
// BitTorrent library's): passed on, it ends that wait. True when it was
// passed on.
bool pass_to_key_thread(int sig) {
    if (g_key_thread_known && !pthread_equal(pthread_self(), g_key_thread))
        return pthread_kill(g_key_thread, sig) == 0;
    return false;
}

int install(int sig, void (*handler)(int), bool block_all, int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    if (block_all)
        sigfillset(&sa.sa_mask);
    else
        sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    if (sigaction(sig, &sa, nullptr) != 0) {
        log_message(LOG_FATAL, "[general] sigaction error: %s\n", strerror(errno));
        return -1;
    }
    return 0;
}

}  // namespace

void ctx_on_sigwinch(int sig) {
    int saved = errno;
    g_resize_pending = 1;
    pass_to_key_thread(sig);
    errno = saved;
}

int ctx_set_sigwinch() {
    g_resize_pending = 0;
    g_key_thread = pthread_self();
    g_key_thread_known = 1;
    // No SA_RESTART: a blocked key read must fail with EINTR so the key
    // reader turns it into a resize.
    return install(SIGWINCH, ctx_on_sigwinch, true, 0);
}

int ctx_set_terminate_signals() {
    g_terminate_requested = 0;
    g_terminate_signal = 0;
    // Installed before curses starts, which then leaves them alone. The key
    // reader waits in ppoll, which a signal ends whatever the flags; other
    // calls are restarted.
    for (int sig : CTX_TERMINATE_SIGNALS)
        if (install(sig, ctx_on_terminate, true, SA_RESTART) != 0)
            return -1;
    return 0;
}

int ctx_init_signals() {
    return ctx_set_sigwinch() != 0 || ctx_set_terminate_signals() != 0 ? -1 : ctx_set_sigtstp();
}

void ctx_on_sigtstp(int sig) {
    int saved = errno;
    // The flag is raised on the key reader's thread alone: a stop noted on
    // another could be acted on before the signal passed on arrives, which
    // would then raise the flag again and stop the program a second time.
    if (!pass_to_key_thread(sig))
        g_stop_pending = 1;
    errno = saved;
}

int ctx_set_sigtstp() {
    g_stop_pending = 0;
    struct sigaction current {};
    if (sigaction(SIGTSTP, nullptr, &current) == 0 && current.sa_handler == SIG_IGN &&
        (current.sa_flags & SA_SIGINFO) == 0)
        return 0;
    // As SIGWINCH: a blocked wait must end on it.
    return install(SIGTSTP, ctx_on_sigtstp, true, 0);
}

void ctx_stop_by_default() {
    struct sigaction own {};
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &own);
    sigset_t only, saved;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    pthread_sigmask(SIG_UNBLOCK, &only, &saved);
    raise(SIGTSTP);
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    sigaction(SIGTSTP, &own, nullptr);
}

ctx_default_stops::ctx_default_stops() {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    restore_ = sigaction(SIGTSTP, nullptr, &own_) == 0 && own_.sa_handler == ctx_on_sigtstp &&
               sigaction(SIGTSTP, &dfl, nullptr) == 0;
}

ctx_default_stops::~ctx_default_stops() {
    if (restore_)
        sigaction(SIGTSTP, &own_, nullptr);
}

void ctx_on_sigchld(int) {
    int saved = errno;
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    errno = saved;
}

int ctx_set_sigchld(int enable) {
    return install(SIGCHLD, enable ? ctx_on_sigchld : SIG_DFL, false, 0);
}

void ctx_on_terminate(int sig) {
    int saved = errno;
    // The first signal is the one that the program ends by.
    if (!g_terminate_requested)
        g_terminate_signal = sig;
    g_terminate_requested = 1;
    pass_to_key_thread(sig);
    errno = saved;
}

int ctx_terminate_signal() { return g_terminate_signal; }

void ctx_end_by_signal(int sig) {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(sig);
    // A signal whose default is to go on (none of ours): the status that a
    // shell shows for it.
    _exit(128 + sig);
}

// A handler, not SIG_IGN: an ignored disposition would be inherited by the
// children we start, a caught one is reset to default by exec.
void ctx_on_ignored_signal(int) {}

void ctx_enter_console_mode() {
    g_terminate_requested = 0;
    // SA_RESTART: in console mode a signal only raises the flag; the work
    // that it interrupts goes on.
    install(SIGTERM, ctx_on_terminate, false, SA_RESTART);
    install(SIGINT, ctx_on_terminate, false, SA_RESTART);
    install(SIGPIPE, ctx_on_ignored_signal, false, SA_RESTART);
    install(SIGHUP, ctx_on_ignored_signal, false, SA_RESTART);
    g_console_mode = 1;
}

int ctx_console_mode() { return g_console_mode; }

int ctx_terminate_requested() { return g_terminate_requested; }
