// The extracted set on the roads where no installer takes it away: the
// archive's process group ended first, then the set removed.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "core/log.h"
#include "core/owners.h"
#include "core/util.h"
#include "install/install.h"

namespace {

// How long what is left of a group may take to go once killed (a process
// in the middle of a system call ends when it returns).
constexpr auto KILL_WAIT = std::chrono::seconds(5);
constexpr auto GROUP_POLL = std::chrono::milliseconds(20);

// Whether a process of the group still runs. Members that have ended count
// for kill() until their parent reaps them, which a container's first
// process may never do: the process table tells them apart.
bool group_runs(pid_t group) {
    if (kill(-group, 0) != 0 && errno == ESRCH)
        return false;
    dir_ptr proc(opendir("/proc"));
    if (!proc)
        return true;
    bool runs = false;
    while (const dirent *entry = runs ? nullptr : readdir(proc.get())) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        file_ptr stat(fopen((std::string("/proc/") + entry->d_name + "/stat").c_str(), "re"));
        if (!stat)
            continue;
        char line[1024];
        const bool read = fgets(line, sizeof line, stat.get()) != nullptr;
        // After the command's closing parenthesis: state, parent, group.
        const char *after = read ? strrchr(line, ')') : nullptr;
        char state = 0;
        int parent = 0, pgrp = 0;
        if (after != nullptr && sscanf(after + 1, " %c %d %d", &state, &parent, &pgrp) == 3)
            runs = pgrp == group && state != 'Z' && state != 'X';
    }
    return runs;
}

// Reaps the leader while it is our child; true once nothing of the group
// runs, false when the limit has passed first. The wait can last the whole
// grace: a stop that comes meanwhile is taken at once.
bool group_gone_within(pid_t group, std::chrono::steady_clock::duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        transfer_follow_stop();
        while (waitpid(group, nullptr, WNOHANG) < 0 && errno == EINTR) {
        }
        if (!group_runs(group))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(GROUP_POLL);
    }
}

}  // namespace

void inst_end_archive_group(pid_t group, std::chrono::milliseconds grace) {
    if (group_gone_within(group, std::chrono::milliseconds(0)))
        return;
    kill(-group, SIGTRAP);
    if (group_gone_within(group, grace))
        return;
    kill(-group, SIGKILL);
    group_gone_within(group, KILL_WAIT);
}

void inst_remove_extracted_set(context_t *ctx) {
    if (ctx->extract_dir[0] == '\0')
        return;
    const std::string reason = log_last_message();
    util_remove_dir(ctx->extract_dir);
    log_restore_last_message(reason.c_str());
    ctx->extract_dir[0] = '\0';
}
