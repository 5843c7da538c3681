// SIGTERM in the unattended mode ends a BitTorrent download within about a
// second, and a later run completes it. The download runs in a child process
// of its own (torrent_fetch) against a rate-limited web seed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "fixtures/servers.h"
#include "fixtures/poll.h"
#include "fixtures/testkit.h"

namespace {

using namespace std::chrono_literals;
using testkit::NginxServer;

// The fetch program, its output in a file; its exit status is kept.
class Fetch {
public:
    Fetch(const std::string &torrent, const std::string &save_dir, const std::string &log,
          const std::string &out) {
        pid_ = fork();
        if (pid_ == 0) {
            int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            execl(KR_TORRENT_FETCH, KR_TORRENT_FETCH, torrent.c_str(), save_dir.c_str(),
                  log.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
    }
    ~Fetch() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void signal(int sig) { kill(pid_, sig); }

    // The exit status once it has ended within the time, else -1.
    int wait_for(std::chrono::milliseconds limit) {
        int status = testkit::reap_within(pid_, limit);
        if (status >= 0)
            pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
};

using testkit::poll_until;

TEST(TorrentSignal, SigtermEndsTheDownloadAndALaterRunCompletesIt) {
    testkit::TempDir tmp;
    const std::string payload = testkit::pseudo_random_bytes(4 << 20, 5);
    testkit::write_file(tmp / "seed/archive.bin", payload);
    const std::string torrent = tmp / "meta/archive.bin.torrent";
    const std::string log = tmp / "kitrunner.log";
    const std::string save_dir = tmp / "downloads";
    int port = 0;
    {
        // 4 MiB at 256 KiB/s: some 16 seconds.
        NginxServer slow(tmp / "seed",
                         {.limit_rate = "256k", .extra = "", .tls = false, .port = 0});
        port = slow.port();
        testkit::make_torrent(tmp / "seed/archive.bin", torrent,
                              {.trackers = {}, .web_seeds = {slow.url("/archive.bin")},
                               .v1_only = false, .piece_size = 0});
        Fetch fetch(torrent, save_dir, log, tmp / "out1");
        // Two progress reports of the downloading state: data flows.
        ASSERT_TRUE(poll_until(
            [&] {
                std::string out = testkit::read_file(tmp / "out1");
                size_t first = out.find("downloading");
                return first != std::string::npos &&
                       out.find("downloading", first + 1) != std::string::npos;
            },
            20s))
            << testkit::read_file(tmp / "out1");

        auto sent = std::chrono::steady_clock::now();
        fetch.signal(SIGTERM);
        int status = fetch.wait_for(3s);

        EXPECT_EQ(status, 2) << testkit::read_file(tmp / "out1");  // OP_CANCELLED
        EXPECT_LT(std::chrono::steady_clock::now() - sent, 3s);
        // The reason that the unattended mode shows is the last message.
        std::string out = testkit::read_file(tmp / "out1");
        EXPECT_EQ(out.substr(out.rfind('\n', out.size() - 2) + 1),
                  "[transport] download was terminated by user\n");
        std::string logged = testkit::read_file(log);
        EXPECT_NE(logged.find("[INFO] [transport] download was terminated by user"),
                  std::string::npos);
        EXPECT_TRUE(testkit::read_file(save_dir + "/archive.bin") != payload);
    }

    // The same web seed, now at full speed.
    NginxServer fast(tmp / "seed", {.limit_rate = "", .extra = "", .tls = false, .port = port});
    Fetch again(torrent, save_dir, log, tmp / "out2");
    EXPECT_EQ(again.wait_for(60s), 1) << testkit::read_file(tmp / "out2");  // OP_DONE
    EXPECT_TRUE(testkit::read_file(save_dir + "/archive.bin") == payload);
    EXPECT_NE(testkit::read_file(tmp / "out2").find("completed"), std::string::npos);
}

}  // namespace
