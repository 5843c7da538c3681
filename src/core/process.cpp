#include "core/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char **environ;

namespace {

// Starts argv with /dev/null as standard input and standard error and the
// write end of a pipe as standard output; the read end, or -1 when the
// child could not be started.
int spawn_reading(const char *const argv[], pid_t *pid) {
    int fds[2];
    if (argv == nullptr || argv[0] == nullptr || pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    int rc = posix_spawn(pid, argv[0], &actions, nullptr, const_cast<char *const *>(argv),
                         environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    return fds[0];
}

// Hands everything the child writes to on_data, then closes the pipe.
template <class OnData>
void drain(int fd, OnData on_data) {
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        on_data(buf, static_cast<size_t>(n));
    }
    close(fd);
}

// Waits for the child: 1 when it exited (its status in *exit_status), 0
// when a signal ended it, -1 when it could not be waited for.
int reap(pid_t pid, int *exit_status) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    if (!WIFEXITED(status))
        return 0;
    *exit_status = WEXITSTATUS(status);
    return 1;
}

}  // namespace

int proc_capture(const char *const argv[], std::string *out, int *exit_status,
                 size_t max_out) {
    pid_t pid = -1;
    int fd = spawn_reading(argv, &pid);
    if (fd < 0)
        return -1;
    out->clear();
    drain(fd, [&](const char *data, size_t n) {
        if (out->size() < max_out)
            out->append(data, std::min(n, max_out - out->size()));
    });
    return reap(pid, exit_status) == 1 ? 0 : -1;
}

// A line longer than this arrives in pieces of this size, each one handed
// out once more than this waits without a newline: a child that never ends
// its line cannot fill the memory.
constexpr size_t MAX_LINE = 8191;

int proc_read_lines(const char *const argv[],
                    const std::function<void(std::string_view line)> &on_line,
                    int *exit_status) {
    pid_t pid = -1;
    int fd = spawn_reading(argv, &pid);
    if (fd < 0)
        return -1;
    std::string pending;
    drain(fd, [&](const char *data, size_t n) {
        pending.append(data, n);
        size_t start = 0;
        for (;;) {
            size_t end = pending.find('\n', start);
            if (end != std::string::npos && end - start <= MAX_LINE) {
                on_line(std::string_view(pending).substr(start, end - start));
                start = end + 1;
            } else if (pending.size() - start > MAX_LINE) {
                on_line(std::string_view(pending).substr(start, MAX_LINE));
                start += MAX_LINE;
            } else {
                break;
            }
        }
        pending.erase(0, start);
    });
    if (!pending.empty())
        on_line(pending);
    int status = -1;
    if (reap(pid, &status) < 0)
        return -1;
    if (exit_status != nullptr)
        *exit_status = status;
    return 0;
}
