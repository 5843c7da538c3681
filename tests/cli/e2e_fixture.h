// What the end-to-end runs of the program share: a home of their own, the
// screen that the output leaves (each line as its last carriage return left
// it), the free-space figures that the host decides masked, and a run that
// can be signalled while it goes on.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/repo/fixture_repo.h"
#include "fixtures/poll.h"
#include "fixtures/testkit.h"

namespace e2e {

using namespace std::chrono_literals;

// Each line as a terminal shows it at the end: the text after its last
// carriage return.
inline std::string screen(const std::string &out) {
    std::string result;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        bool newline = end != std::string::npos;
        std::string line = out.substr(pos, newline ? end - pos : std::string::npos);
        size_t cr = line.rfind('\r');
        result += cr == std::string::npos ? line : line.substr(cr + 1);
        if (newline)
            result += '\n';
        pos = newline ? end + 1 : out.size();
    }
    return result;
}

// The free space of this host as a placeholder.
inline std::string masked(const std::string &text) {
    return std::regex_replace(text, std::regex("(The available free space:  ).*"), "$1FREE");
}

// A server in front of a repository: the requests of its locations are
// answered by it, every other one by the repository behind it.
inline testkit::NginxServer::Options in_front_of(const testkit::FixtureRepo &repo,
                                                 const std::string &locations) {
    return {.limit_rate = "",
            .extra = locations + "    location / { proxy_pass " + repo.url() + "; }\n",
            .tls = false,
            .port = 0};
}

// Whether this test may mount file systems in a mount namespace of its own.
inline bool private_mounts_allowed() {
    return testkit::run({"/usr/bin/unshare", "-m", "/bin/true"}).status == 0;
}

// A repository's options, changed by the test.
inline testkit::RepoOptions repo_options(const std::function<void(testkit::RepoOptions &)> &set) {
    testkit::RepoOptions options;
    set(options);
    return options;
}
inline testkit::RepoOptions no_seeder() {
    return repo_options([](testkit::RepoOptions &o) { o.seeder = false; });
}

class E2eTest : public ::testing::Test {
protected:
    testkit::RunResult run(std::vector<std::string> args,
                           const std::map<std::string, std::string> &env = {},
                           const std::string &redirections = "") {
        testkit::RunOptions opts;
        opts.env = env;
        opts.redirections = redirections;
        opts.timeout_seconds = 60;
        return testkit::run_program(home_.path(), args, opts);
    }
    std::string log() const { return testkit::read_file(home_ / "calivane/logs/cvkitrunner.log"); }
    std::string download_dir() const { return home_ / "calivane/download"; }

    testkit::TempDir home_;
};

// The program in the background with its output in files, for the runs that
// are signalled midway.
class LiveRun {
public:
    LiveRun(const std::string &home, const std::vector<std::string> &args,
            const std::map<std::string, std::string> &env = {})
        : out_(dir_ / "out"), err_(dir_ / "err") {
        pid_ = fork();
        if (pid_ == 0) {
            int in = open("/dev/null", O_RDONLY);
            int out = open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            setenv("HOME", home.c_str(), 1);
            testkit::set_locale_environment("C");
            for (const auto &[k, v] : env)
                setenv(k.c_str(), v.c_str(), 1);
            const std::string program = testkit::program_path();
            std::vector<char *> argv{const_cast<char *>(program.c_str())};
            for (const auto &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~LiveRun() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    LiveRun(const LiveRun &) = delete;
    LiveRun &operator=(const LiveRun &) = delete;

    std::string out() const { return testkit::read_file(out_); }
    std::string err() const { return testkit::read_file(err_); }
    void signal(int sig) { kill(pid_, sig); }
    bool wait_until(const std::function<bool()> &ready, std::chrono::milliseconds limit = 30s) {
        return testkit::poll_until(ready, limit);
    }
    // The exit status once it ended within the limit, else -1.
    int wait_for_exit(std::chrono::milliseconds limit) {
        int status = -1;
        bool ended = wait_until(
            [&] {
                int s = 0;
                if (waitpid(pid_, &s, WNOHANG) != pid_)
                    return false;
                status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
                return true;
            },
            limit);
        if (ended)
            pid_ = -1;
        return ended ? status : -1;
    }

private:
    testkit::TempDir dir_;
    std::string out_, err_;
    pid_t pid_ = -1;
};

}  // namespace e2e
