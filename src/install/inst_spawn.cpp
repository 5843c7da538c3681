// Child processes of the installation: an argument vector, no shell, no
// descriptor of ours, and exec failures reported back to the parent.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "install/install.h"

void inst_close_each(unsigned first, unsigned last) {
    long max = sysconf(_SC_OPEN_MAX);
    if (max < 1 || max > 65536)
        max = 65536;
    // Compared unsigned: a last of UINT_MAX is no -1 where long has 32 bits.
    last = std::min(last, static_cast<unsigned>(max - 1));
    for (unsigned fd = first; fd <= last; ++fd)
        close(static_cast<int>(fd));
}

namespace {

// Closes every descriptor from first to last; async-signal-safe.
void close_range_of(unsigned first, unsigned last) {
    if (first > last)
        return;
    if (syscall(SYS_close_range, first, last, 0) == 0)
        return;
    inst_close_each(first, last);
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void exec_child(char *const *argv, int in_fd, int out_fd, int new_session,
                             int status_fd) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // A standard descriptor that we were started without must not be
    // both source and target of the moves below.
    if (out_fd >= 0 && out_fd < 3)
        out_fd = fcntl(out_fd, F_DUPFD, 3);
    if ((in_fd != 0 && dup2(in_fd, 0) < 0) ||
        (out_fd >= 0 && (dup2(out_fd, 1) < 0 || dup2(out_fd, 2) < 0)) ||
        (new_session && setsid() < 0)) {
        int err = errno;
        (void)!write(status_fd, &err, sizeof err);
        _exit(127);
    }
    // A child in a session of its own is the archive, whose group a cancel
    // ends with SIGTRAP: by default that signal dumps core, into the
    // directory where the user started us.
    if (new_session) {
        struct rlimit core {};
        if (getrlimit(RLIMIT_CORE, &core) == 0) {
            core.rlim_cur = 0;
            setrlimit(RLIMIT_CORE, &core);
        }
    }
    // The status pipe closes itself at exec; everything else of ours goes now.
    close_range_of(3, static_cast<unsigned>(status_fd) - 1);
    close_range_of(static_cast<unsigned>(status_fd) + 1, UINT_MAX);
    execv(argv[0], argv);
    int err = errno;
    (void)!write(status_fd, &err, sizeof err);
    _exit(127);
}

// The descriptor moved above the standard ones (a program started with one
// of them closed gets it back from open or pipe); -1 on failure.
int above_stdio(int fd) {
    if (fd < 0 || fd > 2)
        return fd;
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    int err = errno;
    close(fd);
    errno = err;
    return moved;
}

}  // namespace

int inst_spawn(const std::vector<std::string> &argv, int out_fd, inst_session_t session,
               pid_t *pid, int *fork_failed, int in_fd) {
    *fork_failed = 1;
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    // Ours to close: /dev/null when no input is given.
    int null_fd = in_fd >= 0 ? -1 : above_stdio(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (in_fd < 0 && null_fd < 0)
        return -1;
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0 || (status[0] = above_stdio(status[0])) < 0 ||
        (status[1] = above_stdio(status[1])) < 0) {
        int err = errno;
        if (null_fd >= 0)
            close(null_fd);
        errno = err;
        return -1;
    }
    pid_t child = fork();
    if (child == 0)
        exec_child(args.data(), in_fd >= 0 ? in_fd : null_fd, out_fd,
                   session == INST_NEW_SESSION, status[1]);
    int err = errno;
    if (null_fd >= 0)
        close(null_fd);
    close(status[1]);
    if (child < 0) {
        close(status[0]);
        errno = err;
        return -1;
    }
    // Nothing to read means the exec went through.
    int exec_errno = 0;
    ssize_t n;
    do
        n = read(status[0], &exec_errno, sizeof exec_errno);
    while (n < 0 && errno == EINTR);
    close(status[0]);
    if (n == static_cast<ssize_t>(sizeof exec_errno)) {
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
        *fork_failed = 0;
        errno = exec_errno;
        return -1;
    }
    *pid = child;
    return 0;
}
