// The wizard's road of the transfers in a real terminal: the demo front end
// in tmux fetches from nginx over HTTP and downloads over BitTorrent from a
// web seed in the progress dialog, and extracts the fixture's archive; each
// is cancelled by key or by click through the question, or goes on to its
// end when the question is answered No.
#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/poll.h"
#include "fixtures/servers.h"
#include "fixtures/testkit.h"
#include "fixtures/tui/tmux_session.h"

namespace {

using namespace std::chrono_literals;

constexpr int DONE = 1;
constexpr int CANCELLED = 2;

using testkit::place_on_screen;
using testkit::screen_lines;
using testkit::ScreenPlace;

// The line of the screen that holds the text; empty without one.
std::string line_with(const std::string &screen, const std::string &text) {
    for (const std::string &line : screen_lines(screen))
        if (line.find(text) != std::string::npos)
            return line;
    return "";
}

// The live (not zombie) processes of a process group.
int live_members(int group) { return testkit::live_group_members(group); }

// The process whose command line holds the text, or -1.
int process_with(const std::string &text) {
    int found = -1;
    DIR *proc = opendir("/proc");
    while (dirent *entry = proc != nullptr ? readdir(proc) : nullptr) {
        std::string cmdline =
            testkit::read_file(std::string("/proc/") + entry->d_name + "/cmdline");
        if (cmdline.find(text) != std::string::npos &&
            cmdline.find("transfer_demo") == std::string::npos)
            found = std::atoi(entry->d_name);
    }
    if (proc != nullptr)
        closedir(proc);
    return found;
}

class TransferDemoTest : public ::testing::Test {
protected:
    void SetUp() override { setlocale(LC_ALL, "C.UTF-8"); }

    // Serves n pseudo-random bytes as /payload.bin at the rate given.
    void serve(size_t n, const std::string &rate) {
        payload_ = testkit::pseudo_random_bytes(n, 13);
        testkit::write_file(served_ / "payload.bin", payload_);
        web_ = std::make_unique<testkit::NginxServer>(
            served_.path(), testkit::NginxServer::Options{
                                .limit_rate = rate, .extra = "", .tls = false, .port = 0});
    }
    // A torrent of the payload, web-seeded by the server, in its "torrents".
    void make_torrent() {
        std::filesystem::create_directories(served_ / "torrents");
        testkit::make_torrent(served_ / "payload.bin", served_ / "torrents/payload.bin.torrent",
                              {.trackers = {},
                               .web_seeds = {web_->url("/payload.bin")},
                               .v1_only = false,
                               .piece_size = 0});
    }
    void start(const std::vector<std::string> &args, const std::vector<std::string> &env = {}) {
        std::vector<std::string> argv = {"/usr/bin/env", "HOME=" + home_.path()};
        argv.insert(argv.end(), env.begin(), env.end());
        argv.push_back(KR_TRANSFER_DEMO);
        argv.insert(argv.end(), args.begin(), args.end());
        tmux_ = std::make_unique<testkit::TmuxSession>(argv);
    }
    void start_download() {
        make_torrent();
        start({"download", web_->url(""), "torrents/payload.bin.torrent", "Big payload",
               std::to_string(payload_.size())});
    }
    // The demo's screen once the text shows on it.
    std::string wait_for(const std::string &text, int timeout_ms = 20000) {
        EXPECT_TRUE(tmux_->wait_for(text, timeout_ms)) << text << "\n" << tmux_->capture();
        return tmux_->capture();
    }
    void click_on(const std::string &text) {
        ScreenPlace at = place_on_screen(tmux_->capture(), text);
        ASSERT_GE(at.x, 0) << text << "\n" << tmux_->capture();
        tmux_->click(at.x + 2, at.y);
    }
    // The overall line changes while the question is open: the transfer
    // goes on behind it.
    void expect_transfer_goes_on() {
        std::string before = line_with(tmux_->capture(), "File: ");
        EXPECT_TRUE(testkit::poll_until(
            [&] { return line_with(tmux_->capture(), "File: ") != before; }, 20s))
            << tmux_->capture();
        EXPECT_NE(tmux_->capture().find("Cancel "), std::string::npos) << "still asked";
    }
    int finish(const std::string &result) {
        wait_for("result: " + result, 60000);
        tmux_->send_text("q");
        int status = tmux_->wait_exit(20000);
        EXPECT_NE(status, -1) << tmux_->capture();
        return status;
    }
    std::string log() const { return testkit::read_file(home_ / "calivane/logs/cvkitrunner.log"); }
    std::vector<std::string> files_in(const std::string &dir) const {
        std::vector<std::string> names;
        if (DIR *d = opendir(dir.c_str())) {
            while (dirent *entry = readdir(d))
                if (std::string name = entry->d_name; name != "." && name != "..")
                    names.push_back(name);
            closedir(d);
        }
        return names;
    }

    testkit::TempDir home_;
    testkit::TempDir served_;
    std::string payload_;
    std::unique_ptr<testkit::NginxServer> web_;
    std::unique_ptr<testkit::TmuxSession> tmux_;
};

TEST_F(TransferDemoTest, ARepositoryFetchCancelledWithTheKeyboard) {
    serve(4 << 20, "100k");
    // A copy of an earlier fetch, where the cut transfer would have gone.
    const std::string earlier = home_ / "calivane/meta/payload.bin";
    std::filesystem::create_directories(home_ / "calivane/meta");
    testkit::write_file(earlier, "the earlier copy");
    start({"fetch", web_->url("/payload.bin")});
    wait_for("┤ Downloading files ├");
    // The first report replaces "Please wait ...": a single fetch counts
    // no files.
    wait_for("File: 0/0");
    tmux_->send_keys({"Enter"});
    wait_for("Cancel download?");
    expect_transfer_goes_on();
    tmux_->send_keys({"Left"});
    tmux_->send_keys({"Enter"});
    EXPECT_EQ(finish("cancelled"), CANCELLED);
    EXPECT_NE(log().find("[INFO] [transport] download was terminated by user"), std::string::npos)
        << log();
    // Nothing of the cut transfer is left, under its name or another.
    EXPECT_EQ(files_in(home_ / "calivane/meta"), std::vector<std::string>{"payload.bin"});
    EXPECT_EQ(testkit::read_file(earlier), "the earlier copy");
}

TEST_F(TransferDemoTest, ATorrentDownloadCancelledWithAClick) {
    serve(4 << 20, "100k");
    start_download();
    // The item's name in the message window; the payload's figures show
    // once the torrent runs.
    wait_for("│ Big payload");
    wait_for("/    4MB (");
    wait_for("File: 1/1");
    click_on("[< Abort >]");
    wait_for("Cancel download?");
    expect_transfer_goes_on();
    click_on("[ Yes ]");
    EXPECT_EQ(finish("cancelled"), CANCELLED);
    EXPECT_NE(log().find("[INFO] [transport] download was terminated by user"), std::string::npos)
        << log();
}

TEST_F(TransferDemoTest, ATerminationSignalCancelsATorrentAsYesDoes) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    serve(4 << 20, "100k");
    start_download();
    wait_for("/    4MB (");
    // The question left unanswered changes nothing.
    click_on("[< Abort >]");
    wait_for("Cancel download?");
    ASSERT_GT(tmux_->program_pid(), 0);
    kill(tmux_->program_pid(), SIGTERM);
    EXPECT_EQ(finish("cancelled"), CANCELLED);
    EXPECT_NE(log().find("[INFO] [transport] download was terminated by user"), std::string::npos)
        << log();
}

TEST_F(TransferDemoTest, ATorrentDownloadAnsweredNoRunsToItsEnd) {
    serve(2 << 20, "200k");
    start_download();
    wait_for("/    2MB (");
    tmux_->send_keys({"Space"});
    wait_for("Cancel download?");
    // Escape in the question answers No; curses tells it from a key
    // sequence by waiting, so nothing follows it at once.
    tmux_->send_keys({"Escape"});
    EXPECT_TRUE(testkit::poll_until(
        [&] { return tmux_->capture().find("Cancel download?") == std::string::npos; }, 20s))
        << tmux_->capture();
    EXPECT_EQ(finish("done"), DONE);
    EXPECT_TRUE(testkit::read_file(home_ / "calivane/download/Linux/x86_64/payload.bin") ==
                payload_)
        << "the payload differs";
    EXPECT_EQ(log().find("terminated by user"), std::string::npos) << log();
}

TEST_F(TransferDemoTest, AResizeWhileTheQuestionIsOpen) {
    serve(4 << 20, "100k");
    start({"fetch", web_->url("/payload.bin")});
    wait_for("File: 0/0");
    tmux_->send_keys({"Enter"});
    wait_for("Cancel download?");
    tmux_->resize(100, 30);
    // The dialog of 8 rows moves to row 15 - 4 and column 50 - 30, the
    // question into its middle; the progress goes on there.
    EXPECT_TRUE(testkit::poll_until(
        [&] {
            std::string screen = tmux_->capture();
            ScreenPlace title = place_on_screen(screen, "┤ Downloading files ├");
            ScreenPlace question = place_on_screen(screen, "┤ Warning ├");
            return title.y == 11 && title.x == 20 + 19 && question.y == 12 && question.x == 39 + 5;
        },
        20s))
        << tmux_->capture();
    expect_transfer_goes_on();
    tmux_->send_keys({"Tab"});
    tmux_->send_keys({"Enter"});
    wait_for("result: cancelled", 60000);
    // Once the dialog is gone the screen is laid out for the new size.
    EXPECT_TRUE(testkit::poll_until(
        [&] { return place_on_screen(tmux_->capture(), "result: cancelled").y == 29; }, 20s))
        << tmux_->capture();
    EXPECT_EQ(place_on_screen(tmux_->capture(), "Transfer demo").y, 0);
    tmux_->send_text("q");
    EXPECT_EQ(tmux_->wait_exit(20000), CANCELLED);
}

TEST_F(TransferDemoTest, AnExtractionCancelledFromItsDialog) {
    const std::string archive = home_ / "calivane/download/Linux/x86_64/calivane.sfx";
    testkit::write_file(archive, testkit::read_file(testkit::fixtures_dir() + "/repo/fake-sfx"),
                        0755);
    start({"extract"}, {"FAKE_SFX_SLEEP=120"});
    wait_for("┤ Extracting ├");
    wait_for("42%");
    // The archive leads a process group of its own, its sleep in it.
    const int group = process_with(archive);
    ASSERT_GT(group, 0);
    EXPECT_GE(live_members(group), 2);
    tmux_->send_keys({"Enter"});
    wait_for("Cancel extraction?");
    tmux_->send_keys({"Left"});
    tmux_->send_keys({"Enter"});
    EXPECT_EQ(finish("cancelled"), CANCELLED);
    EXPECT_NE(log().find("[INFO] [general] extraction process was terminated by user"),
              std::string::npos)
        << log();
    EXPECT_TRUE(testkit::poll_until([&] { return live_members(group) == 0; }, 20s))
        << "the archive's process group is gone";
}

}  // namespace
