// The BitTorrent transport against a python3-libtorrent seeder behind
// opentracker, nginx as a web seed and squid as the proxy, all on 127.0.0.1.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>

#include "fixtures/poll.h"
#include "fixtures/servers.h"
#include "transport/torrent.h"
#include "transport_fixture.h"

namespace {

using namespace transport_test;
using testkit::NginxServer;
using namespace std::chrono_literals;

testkit::TorrentOptions web_seeded(const std::string &url) {
    return {.trackers = {}, .web_seeds = {url}, .v1_only = false, .piece_size = 0};
}

// Sets a process-wide setting of the session for the life of the object.
template <class T>
class Override {
public:
    Override(T &setting, T value) : setting_(setting), saved_(setting) { setting = value; }
    ~Override() { setting_ = saved_; }
    Override(const Override &) = delete;
    Override &operator=(const Override &) = delete;

private:
    T &setting_;
    T saved_;
};

// Each reading 20 seconds after the one before, so that no alert falls
// within the tracker grace period of an earlier one. It starts a day back:
// the reference time it leaves behind is not ahead of the real clock.
time_t twenty_seconds_per_reading(time_t *) {
    static time_t now = time(nullptr) - 86400;
    return now += 20;
}

// A file system of its own at dir, of the given size, unmounted at the end;
// mounting needs the privilege to, which a test may not have.
class SmallFileSystem {
public:
    SmallFileSystem(const std::string &dir, const std::string &size) : dir_(dir) {
        mkdir(dir.c_str(), 0755);
        mounted_ = mount("kr-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                         ("size=" + size).c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_)
            umount2(dir_.c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;
    bool mounted() const { return mounted_; }

private:
    std::string dir_;
    bool mounted_ = false;
};

// What a test does at each progress report of a download, on its thread.
std::function<void(double total, double done)> &on_progress() {
    static std::function<void(double, double)> hook;
    return hook;
}

void watch_progress(const char *title, double total, double done, double rate) {
    record_progress(title, total, done, rate);
    if (on_progress())
        on_progress()(total, done);
}

size_t occurrences(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class TorrentTest : public TransportTest {
protected:
    void SetUp() override {
        TransportTest::SetUp();
        seed_dir_ = tmp_ / "seed";
        save_dir_ = tmp_ / "downloads";
        payload_ = testkit::pseudo_random_bytes(4 << 20, 11);
        testkit::write_file(seed_dir_ + "/archive.bin", payload_);
    }

    // A torrent file named after its archive with one more extension.
    std::string make_torrent(const testkit::TorrentOptions &options,
                             const std::string &archive = "archive.bin") {
        std::string path = tmp_ / ("meta/" + archive + ".torrent");
        info_hash_ = testkit::make_torrent(seed_dir_ + "/" + archive, path, options);
        return path;
    }

    op_result_t download(const std::string &torrent, std::string *out = nullptr,
                         const std::string &save_dir = "") {
        PathBuffer buf(torrent);
        const std::string &dir = save_dir.empty() ? save_dir_ : save_dir;
        op_result_t r =
            torrent_download(buf.buf, dir.c_str(), ctx_.get(), watch_progress, nullptr);
        if (out != nullptr)
            *out = buf.str();
        return r;
    }

    std::string payload_path() const { return save_dir_ + "/archive.bin"; }
    std::string resume_path() const { return save_dir_ + "/.archive.bin.fastresume"; }

    // A resume file made by hand for the last torrent made (a v1 one), with
    // more bencoded keys after its info-hash.
    void write_resume(const std::string &keys) const {
        std::string hash;
        for (size_t i = 0; i + 1 < info_hash_.size(); i += 2)
            hash += static_cast<char>(std::stoi(info_hash_.substr(i, 2), nullptr, 16));
        testkit::write_file(resume_path(), "d11:file-format22:libtorrent resume file"
                                           "12:file-versioni1e9:info-hash20:" +
                                               hash + keys + "e");
    }

    // Changes one byte of the downloaded payload, its size kept.
    void flip_payload_byte(size_t at) const {
        std::fstream f(payload_path(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.put(static_cast<char>(payload_[at] ^ 0x40));
    }

    // Sets the payload's times to those of the resume file, moved by seconds.
    void time_payload_after_resume(int seconds) const {
        struct stat resume {};
        ASSERT_EQ(stat(resume_path().c_str(), &resume), 0);
        timespec t[2] = {resume.st_mtim, resume.st_mtim};
        t[0].tv_sec += seconds;
        t[1].tv_sec += seconds;
        ASSERT_EQ(utimensat(AT_FDCWD, payload_path().c_str(), t, 0), 0);
    }

    std::string seed_dir_, save_dir_, payload_, info_hash_;
};

TEST_F(TorrentTest, FromAWebSeedAlone) {
    NginxServer web(seed_dir_);
    std::string torrent = make_torrent(web_seeded(web.url("/archive.bin")));
    std::string out;

    ASSERT_EQ(download(torrent, &out), OP_DONE) << log_.text();

    EXPECT_EQ(out, payload_path());
    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
    EXPECT_TRUE(testkit::exists(resume_path()));
    EXPECT_FALSE(testkit::exists(resume_path() + ".part"));
    ASSERT_FALSE(web.requests().empty());
    EXPECT_NE(web.requests().front().find("GET /archive.bin 206 bytes="), std::string::npos);
    ASSERT_FALSE(progress_calls().empty());
    for (const auto &c : progress_calls())
        EXPECT_TRUE(c.title == "checking" || c.title == "downloading" || c.title == "completed" ||
                    c.title == "starting download")
            << c.title;
    EXPECT_EQ(progress_calls().back().title, "completed");
    EXPECT_EQ(progress_calls().back().done, static_cast<double>(payload_.size()));
}

TEST_F(TorrentTest, FromASeederFoundThroughTheTracker) {
    std::string torrent = tmp_ / "meta/archive.bin.torrent";
    // The tracker's URL is outside the info-hash: a first torrent without it
    // gives the hash for the tracker's list.
    std::string hash = testkit::make_torrent(seed_dir_ + "/archive.bin", tmp_ / "probe.torrent");
    testkit::Tracker tracker({hash});
    testkit::make_torrent(seed_dir_ + "/archive.bin", torrent,
                          {.trackers = {tracker.announce_url()}, .web_seeds = {}, .v1_only = false,
                           .piece_size = 0});
    testkit::Seeder seeder(torrent, seed_dir_);

    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
    EXPECT_TRUE(testkit::exists(resume_path()));
    EXPECT_EQ(progress_calls().back().title, "completed");
}

TEST_F(TorrentTest, OurOwnAddressInTheTrackersListLeavesThePeersOfTheSameHost) {
    // Every peer here is on 127.0.0.1, as peers behind one address are. The
    // tracker (nginx) lists the seeder, then ourselves: the connection to
    // ourselves must not cost the seeder.
    const std::string listen = "127.0.0.1:" + std::to_string(testkit::free_port());
    Override<const char *> listening(g_torrent_listen_interfaces, listen.c_str());
    const int tracker_port = testkit::free_port();
    std::string torrent = make_torrent(
        {.trackers = {"http://127.0.0.1:" + std::to_string(tracker_port) + "/announce"},
         .web_seeds = {},
         .v1_only = true,
         .piece_size = 0});
    testkit::Seeder seeder(torrent, seed_dir_);
    auto peer = [](const std::string &port) { return "d2:ip9:127.0.0.14:porti" + port + "ee"; };
    const std::string reply = "d8:intervali1800e5:peersl" + peer(std::to_string(seeder.port())) +
                              peer(listen.substr(listen.find(':') + 1)) + "ee";
    NginxServer tracker(seed_dir_, {.limit_rate = "",
                                    .extra = "    location /announce { return 200 \"" + reply +
                                             "\"; }",
                                    .tls = false,
                                    .port = tracker_port});

    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
}

TEST_F(TorrentTest, ATrackerThatAnswersIsKeptWhenAnotherListenAddressCannotReachIt) {
    // The session announces from two addresses. nginx hands the announces
    // from 127.0.0.1 to opentracker and those from 127.0.0.2 to a server
    // that never answers: they fail after a second, while the seeder that
    // the tracker named is still sending.
    Override<const char *> listen(g_torrent_listen_interfaces, "127.0.0.1:6881,127.0.0.2:6881");
    Override<time_t (*)(time_t *)> clock(g_torrent_clock, twenty_seconds_per_reading);
    const testkit::TorrentOptions v1{.trackers = {}, .web_seeds = {}, .v1_only = true,
                                     .piece_size = 0};
    testkit::Tracker tracker({testkit::make_torrent(seed_dir_ + "/archive.bin",
                                                    tmp_ / "probe.torrent", v1)});
    testkit::SilentPort silent;
    NginxServer front(
        seed_dir_,
        {.limit_rate = "",
         .extra = "    location /announce {\n"
                  "      proxy_read_timeout 1s;\n"
                  "      if ($remote_addr = 127.0.0.2) {\n"
                  "        proxy_pass http://127.0.0.1:" + std::to_string(silent.port()) + ";\n"
                  "      }\n"
                  "      proxy_pass http://127.0.0.1:" + std::to_string(tracker.port()) + ";\n"
                  "    }",
         .tls = false,
         .port = 0});
    std::string torrent = make_torrent(
        {.trackers = {front.url("/announce")}, .web_seeds = {}, .v1_only = true, .piece_size = 0});
    testkit::Seeder seeder(torrent, seed_dir_, 1 << 20);  // about 4 s for the payload

    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
    // The announce from the other address did fail meanwhile.
    EXPECT_NE(log_.text().find("[WARN] [transport] general error (archive.bin (" +
                               front.url("/announce") + ")[127.0.0.2:"),
              std::string::npos)
        << log_.text();
}

TEST_F(TorrentTest, ACompletedPayloadIsCheckedAgainAndDoneWithEverySourceDown) {
    std::string torrent;
    {
        NginxServer web(seed_dir_);
        torrent = make_torrent(web_seeded(web.url("/archive.bin")));
        ASSERT_EQ(download(torrent), OP_DONE) << log_.text();
    }
    const std::string first_run = log_.text();
    const size_t first_reports = progress_calls().size();

    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

    // Checked against the torrent's hashes, not taken from the resume file,
    // and found complete: nothing was looked for.
    std::string second_run = log_.text().substr(first_run.size());
    EXPECT_NE(second_run.find("state changed to: checking"), std::string::npos) << second_run;
    EXPECT_EQ(second_run.find("state changed to: downloading"), std::string::npos) << second_run;
    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
    ASSERT_GT(progress_calls().size(), first_reports);
    EXPECT_EQ(progress_calls().back().title, "completed");
}

TEST_F(TorrentTest, PeersNamedByAResumeFileAreNotTried) {
    // A resume file made by hand for this torrent, with no piece and a peer
    // to try: a port that would take the connection.
    testkit::SilentPort peer;
    NginxServer slow(seed_dir_, {.limit_rate = "2m", .extra = "", .tls = false, .port = 0});
    std::string torrent = make_torrent({.trackers = {},
                                        .web_seeds = {slow.url("/archive.bin")},
                                        .v1_only = true,
                                        .piece_size = 0});
    const std::string address{'\x7f', '\0', '\0', '\x01', static_cast<char>(peer.port() >> 8),
                              static_cast<char>(peer.port() & 0xff)};
    write_resume("5:peers6:" + address);

    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
    EXPECT_EQ(peer.connections(), 0);
}

TEST_F(TorrentTest, ABadResumeFileNeverStopsADownload) {
    // Another torrent's resume file, made by a real download.
    testkit::write_file(seed_dir_ + "/other.bin", testkit::pseudo_random_bytes(1 << 20, 3));
    NginxServer web(seed_dir_);
    std::string other = make_torrent(web_seeded(web.url("/other.bin")), "other.bin");
    ASSERT_EQ(download(other, nullptr, tmp_ / "other"), OP_DONE) << log_.text();
    const std::string foreign = testkit::read_file(tmp_ / "other/.other.bin.fastresume");
    ASSERT_FALSE(foreign.empty());
    std::string torrent = make_torrent(web_seeded(web.url("/archive.bin")));

    struct Case {
        const char *name;
        std::string content;
    };
    const Case cases[] = {
        {"empty", ""},
        {"corrupt", "d8:file-format22:libtorrent resume filei3"},
        {"another torrent's", foreign},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::remove_tree(save_dir_);
        testkit::write_file(resume_path(), c.content);

        ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

        EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
        // Replaced by this torrent's own.
        std::string resume = testkit::read_file(resume_path());
        EXPECT_FALSE(resume.empty());
        EXPECT_NE(resume, c.content);
    }
}

TEST_F(TorrentTest, APayloadChangedBesideItsResumeFileIsCheckedAndRepairedWhateverItsTime) {
    NginxServer web(seed_dir_);
    std::string torrent = make_torrent(web_seeded(web.url("/archive.bin")));
    struct Case {
        const char *name;
        std::function<void()> damage;  // of the completed payload
        bool one_piece;                // only one piece is damaged
    };
    const Case cases[] = {
        {"a byte changed after the resume file was written",
         [&] {
             flip_payload_byte(1 << 20);
             time_payload_after_resume(10);
         },
         true},
        // A restore, a copy with its times (cp -p) from a damaged disk.
        {"a byte changed, its time put back",
         [&] {
             flip_payload_byte(1 << 20);
             time_payload_after_resume(-10);
         },
         true},
        {"half written, older than the resume file",
         [&] {
             testkit::write_file(payload_path(), payload_.substr(0, payload_.size() / 2) +
                                                     std::string(payload_.size() / 2, '\0'));
             time_payload_after_resume(-10);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::remove_tree(save_dir_);
        ASSERT_EQ(download(torrent), OP_DONE) << log_.text();
        c.damage();
        const size_t requests_before = web.requests().size();

        ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

        EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
        if (c.one_piece)
            EXPECT_EQ(web.requests().size(), requests_before + 1) << "only the damaged piece";
        else
            EXPECT_GT(web.requests().size(), requests_before);
    }
}

TEST_F(TorrentTest, AResumeFileThatMarksMorePiecesThanTheTorrentHasIsNotTrusted) {
    NginxServer web(seed_dir_);
    std::string torrent = make_torrent({.trackers = {},
                                        .web_seeds = {web.url("/archive.bin")},
                                        .v1_only = true,
                                        .piece_size = 256 << 10});  // 16 pieces
    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();
    // A byte changed, and only then a resume file written that has all 16
    // pieces present and a 17th.
    flip_payload_byte(1 << 20);
    write_resume("6:pieces17:" + std::string(17, '\x01'));

    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

    // The data was checked and the damaged piece came again.
    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
}

TEST_F(TorrentTest, AWebSeedFailingAsTheOnlySourceEndsTheDownload) {
    NginxServer web(seed_dir_);
    std::string url = web.url("/missing.bin");
    std::string torrent = make_torrent(web_seeded(url));

    EXPECT_EQ(download(torrent), OP_ERROR);
    EXPECT_EQ(last_message(), "[http transport] general error (404 Not Found) for url " + url);
}

TEST_F(TorrentTest, AWebSeedThatGoesAwayEndsTheDownloadUnlessItComesBackInTime) {
    // The library tries a web seed that can't be reached again at this pace.
    Override<int> pace(g_torrent_webseed_retry_seconds, 1);
    const int port = testkit::free_port();
    const NginxServer::Options options{.limit_rate = "1m", .extra = "", .tls = false,
                                       .port = port};
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/archive.bin";
    std::string torrent = make_torrent(web_seeded(url));
    const std::string refused = "(Connection refused) for url " + url;
    struct Case {
        const char *name;
        std::vector<double> stops;  // where the server stops, as parts of the payload
        bool comes_back;            // after six connections refused
        op_result_t result;
    };
    const Case cases[] = {
        {"gone for good", {0.3}, false, OP_ERROR},
        // Together more tries than a web seed has, each time within them.
        {"back twice within the retries", {0.3, 0.7}, true, OP_DONE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testkit::remove_tree(save_dir_);
        std::optional<NginxServer> web(std::in_place, seed_dir_, options);
        size_t stops = 0;
        size_t refused_before = 0;
        auto stopped_at = std::chrono::steady_clock::now();
        on_progress() = [&](double total, double done) {
            const size_t now_refused = occurrences(log_.text(), "Connection refused");
            if (web && stops < c.stops.size() && total > 0 && done >= c.stops[stops] * total) {
                web.reset();
                ++stops;
                refused_before = now_refused;
                stopped_at = std::chrono::steady_clock::now();
            } else if (!web && c.comes_back && now_refused >= refused_before + 6) {
                web.emplace(seed_dir_, options);
            } else if (!web && std::chrono::steady_clock::now() - stopped_at > 90s) {
                g_terminate_requested = 1;  // waited long enough for an end
            }
        };
        const std::string before = log_.text();

        op_result_t result = download(torrent);

        on_progress() = nullptr;
        g_terminate_requested = 0;
        ASSERT_EQ(result, c.result) << log_.text();
        if (c.result == OP_DONE) {
            EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
        } else {
            EXPECT_EQ(last_message(), "[http transport] general error " + refused);
            // The failure and ten tries more, whatever each said.
            EXPECT_EQ(occurrences(log_.text().substr(before.size()), ") for url " + url), 11u);
        }
    }
}

TEST_F(TorrentTest, AWebSeedThatTakesConnectionsAndNeverAnswersEndsTheDownload) {
    Override<int> pace(g_torrent_webseed_retry_seconds, 1);
    Override<int> patience(g_torrent_webseed_timeout_seconds, 2);
    testkit::SilentPort silent;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/archive.bin";
    std::string torrent = make_torrent(web_seeded(url));
    const auto start = std::chrono::steady_clock::now();
    on_progress() = [&](double, double) {
        if (std::chrono::steady_clock::now() - start > 120s)
            g_terminate_requested = 1;  // waited long enough for an end
    };

    op_result_t result = download(torrent);

    on_progress() = nullptr;
    g_terminate_requested = 0;
    ASSERT_EQ(result, OP_ERROR) << log_.text();
    const std::string line = "[http transport] general error (timed out: inactivity) for url " + url;
    EXPECT_EQ(last_message(), line);
    EXPECT_EQ(occurrences(log_.text(), line), 11u) << log_.text();
}

TEST_F(TorrentTest, APeerKeepsATorrentGoingBesideAWebSeedThatCannotBeReached) {
    Override<int> pace(g_torrent_webseed_retry_seconds, 1);
    std::string hash = testkit::make_torrent(seed_dir_ + "/archive.bin", tmp_ / "probe.torrent");
    testkit::Tracker tracker({hash});
    // Nothing listens there.
    const std::string dead = "http://127.0.0.1:" + std::to_string(testkit::free_port()) + "/a";
    std::string torrent = make_torrent(
        {.trackers = {tracker.announce_url()}, .web_seeds = {dead}, .v1_only = false,
         .piece_size = 0});
    // Some 16 seconds for the payload: more than the web seed's tries.
    testkit::Seeder seeder(torrent, seed_dir_, 256 << 10);

    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();

    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
    EXPECT_GE(occurrences(log_.text(), "(Connection refused) for url " + dead), 11u)
        << log_.text();
}

TEST_F(TorrentTest, AWebSeedThatCannotServeRangesEndsTheDownload) {
    // nginx without byte ranges answers every request with the whole file. A
    // payload larger than one web seed request can then never come.
    testkit::write_file(seed_dir_ + "/large.bin", std::string(48 << 20, 'x'));
    NginxServer web(seed_dir_,
                    {.limit_rate = "", .extra = "    max_ranges 0;", .tls = false, .port = 0});
    std::string url = web.url("/large.bin");
    std::string torrent = make_torrent(web_seeded(url), "large.bin");

    EXPECT_EQ(download(torrent), OP_ERROR);
    EXPECT_EQ(last_message(), "[http transport] general error (invalid HTTP range) for url " + url);
    // The server did ignore the range (logged once the connection is gone).
    ASSERT_TRUE(testkit::poll_until([&] { return !web.requests().empty(); },
                                    std::chrono::seconds(10)));
    EXPECT_NE(web.requests().front().find("GET /large.bin 200 bytes="), std::string::npos)
        << web.requests().front();
}

TEST_F(TorrentTest, AFullDiskEndsTheDownloadWithItsReason) {
    SmallFileSystem small(tmp_ / "small", "1m");
    if (!small.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    NginxServer web(seed_dir_);
    std::string torrent = make_torrent(web_seeded(web.url("/archive.bin")));

    EXPECT_EQ(download(torrent, nullptr, tmp_ / "small"), OP_ERROR);

    // The payload's path names the file system that is full.
    EXPECT_EQ(last_message(), "[transport] cannot write to file " + (tmp_ / "small/archive.bin") +
                                  " (No space left on device)");
    EXPECT_NE(log_.text().find("[WARN] [transport] general file error ("), std::string::npos)
        << log_.text();
}

TEST_F(TorrentTest, WhatATrackerAnswersIsLoggedFilteredAndAsItSaidIt) {
    // A web seed delivers meanwhile.
    const std::string reason = "nope\x1b[2J\x1b]0;pwned\x07\nFAKE LINE \xc2\x9b";
    struct answer_case {
        std::string body;    // of the tracker's answer
        std::string logged;  // what the log shows of it
    };
    const answer_case cases[] = {
        // A refusal whose reason would clear the screen, set the terminal's
        // title and forge a log line.
        {"d14:failure reason" + std::to_string(reason.size()) + ":" + reason + "e",
         "nope?[2J?]0;pwned??FAKE LINE ?"},
        // No bencoding at all: the tracker answered, so that is no time-out.
        {"no answer", "[WARN] [transport] general error (archive.bin (http://127.0.0.1:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        NginxServer web(seed_dir_, {.limit_rate = "2m",
                                    .extra = "    location /announce { return 200 \"" + c.body +
                                             "\"; }",
                                    .tls = false,
                                    .port = 0});
        std::string torrent = make_torrent({.trackers = {web.url("/announce")},
                                            .web_seeds = {web.url("/archive.bin")},
                                            .v1_only = false,
                                            .piece_size = 0});
        const size_t before = log_.text().size();

        ASSERT_EQ(download(torrent, nullptr, tmp_ / ("saved-" + std::to_string(before))), OP_DONE)
            << log_.text();

        const std::string logged = log_.text().substr(before);
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        EXPECT_EQ(logged.find("timeout downloading"), std::string::npos) << logged;
        EXPECT_EQ(logged.find_first_of("\x1b\x07"), std::string::npos) << logged;
        EXPECT_EQ(logged.find("\nFAKE"), std::string::npos) << logged;
    }
}

TEST_F(TorrentTest, ATorrentFileThatIsNoTorrentDoesNotStart) {
    std::string bad = tmp_ / "meta/bad.bin.torrent";
    testkit::write_file(bad, "not bencoded at all");

    EXPECT_EQ(download(bad), OP_ERROR);
    EXPECT_EQ(std::string(last_message()).rfind("[transport] error starting download (", 0), 0u)
        << last_message();
    float progress;
    torrent_state_t state;
    torrent_get_progress(&progress, &state);
    EXPECT_EQ(state, TORRENT_IDLE);
}

TEST_F(TorrentTest, OneTorrentAtATime) {
    NginxServer web(seed_dir_);
    std::string torrent = make_torrent(web_seeded(web.url("/archive.bin")));
    ASSERT_EQ(torrent_start(torrent.c_str(), save_dir_.c_str(), ctx_.get()), 0)
        << torrent_last_error();
    std::string error_before = torrent_last_error();

    EXPECT_EQ(torrent_start(torrent.c_str(), (tmp_ / "elsewhere").c_str(), ctx_.get()), 1);
    EXPECT_EQ(torrent_last_error(), error_before);

    torrent_stop();
    float progress;
    torrent_state_t state;
    torrent_get_progress(&progress, &state);
    EXPECT_EQ(state, TORRENT_IDLE);
    EXPECT_FALSE(testkit::exists(tmp_ / "elsewhere"));
}

TEST_F(TorrentTest, ACancelConfirmedInTheDialogStopsTheDownload) {
    NginxServer slow(seed_dir_, {.limit_rate = "100k", .extra = "", .tls = false, .port = 0});
    std::string torrent = make_torrent(web_seeded(slow.url("/archive.bin")));
    PathBuffer buf(torrent);
    op_result_t result;
    {
        ConfirmedCancel cancel;
        result = torrent_download(buf.buf, save_dir_.c_str(), ctx_.get(), record_progress,
                                  cancel.dialog());
    }
    EXPECT_EQ(result, OP_CANCELLED);
    EXPECT_EQ(ConfirmedCancel::question, "<C> Cancel download?  ");
    EXPECT_EQ(last_message(), "[transport] download was terminated by user");
    EXPECT_EQ(buf.str(), torrent);
    EXPECT_FALSE(testkit::exists(resume_path()));
    // With a dialog the titles carry screen markup.
    ASSERT_FALSE(progress_calls().empty());
    EXPECT_EQ(progress_calls().front().title.rfind("<C><#HL>", 0), 0u)
        << progress_calls().front().title;
    float progress;
    torrent_state_t state;
    torrent_get_progress(&progress, &state);
    EXPECT_EQ(state, TORRENT_IDLE);
}

TEST_F(TorrentTest, AHungUpTerminalOrMouseIsNoLongerWatched) {
    // About two seconds of transfer.
    NginxServer slow(seed_dir_, {.limit_rate = "2m", .extra = "", .tls = false, .port = 0});
    std::string torrent = make_torrent(web_seeded(slow.url("/archive.bin")));
    PathBuffer buf(torrent);
    // The process's first start makes the session, which costs this thread
    // nearly what a spinning loop would: a start that fails at the
    // torrent file makes it outside the measurement.
    ASSERT_EQ(torrent_start((tmp_ / "none.torrent").c_str(), save_dir_.c_str(), ctx_.get()), 1);
    Measured m{};
    {
        HungUpInput gone;
        m = measured([&] {
            return torrent_download(buf.buf, save_dir_.c_str(), ctx_.get(), record_progress,
                                    gone.dialog());
        });
    }
    EXPECT_EQ(m.result, OP_DONE) << log_.text();
    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
    // The loop waited instead of spinning on the dead descriptors.
    EXPECT_GT(m.wall, 1.0);
    EXPECT_LT(m.cpu, m.wall / 8) << "CPU seconds in " << m.wall << " s";
}

TEST_F(TorrentTest, WebSeedsGoThroughTheProxyWithItsLogin) {
    testkit::SquidProxy proxy("kruser", "krpass");
    NginxServer web(seed_dir_);
    std::string torrent = make_torrent(web_seeded(web.url("/archive.bin")));

    set_proxy(proxy.address(), "kruser", "wrong");
    EXPECT_EQ(download(torrent), OP_ERROR);
    EXPECT_EQ(last_message(), "[http transport] general error (407 Proxy Authentication "
                              "Required) for url " + web.url("/archive.bin"));
    EXPECT_TRUE(web.requests().empty());

    set_proxy(proxy.address(), "kruser", "krpass");
    ASSERT_EQ(download(torrent), OP_DONE) << log_.text();
    EXPECT_TRUE(testkit::read_file(payload_path()) == payload_) << "the payload differs";
}

}  // namespace
