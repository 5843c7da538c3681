// The download driver over a repository on 127.0.0.1: nginx serving the
// torrent files, the payloads as their web seeds and an update list.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "fixtures/repo/fixture_repo.h"
#include "fixtures/servers.h"
#include "install_fixture.h"
#include "transport/http.h"

namespace {

using testkit::NginxServer;
using testkit::TempDir;

// The largest size a signed 64-bit field can hold.
constexpr int64_t LARGEST = std::numeric_limits<int64_t>::max();

class DownloadRun : public install_test::InstallTest {
protected:
    // Adds a meta directory to the install fixture and uses the web server's root URL as the
    // repository.
    void SetUp() override {
        InstallTest::SetUp();
        ctx_set_field(ctx_->meta_dir, (tmp_ / "meta").c_str());
        ctx_set_field(ctx_->repository, web_.url("").c_str());
        version_->name = "Calivane";
    }

    // A payload in the repository and its torrent file, whose web seed is
    // the payload; the torrent file's path in the repository.
    std::string publish(const std::string &name, const std::string &content) {
        // The web seed is the payload's own URL on the server, so the payload is fetched over HTTP
        // with no tracker.
        testkit::write_file(www_ / ("payloads/" + name), content);
        testkit::make_torrent(www_ / ("payloads/" + name), www_ / ("torrents/" + name + ".torrent"),
                              {.trackers = {},
                               .web_seeds = {web_.url("/payloads/" + name)},
                               .v1_only = false,
                               .piece_size = 0});
        // The path is relative to the repository, the form index entries use.
        return "torrents/" + name + ".torrent";
    }
    // Templates are marked selected so the run fetches them.
    void add_template(const std::string &name, const std::string &torrent, int64_t size) {
        template_t *t = index_template_new();
        t->name = name;
        t->torrent_file = torrent;
        t->disk_usage.archive_size = size;
        t->selected = 1;
        vec_append(version_->templates, t);
    }
    op_result_t download() {
        // The run's printed output is captured and thrown away so it does not mix into the test
        // output.
        testing::internal::CaptureStdout();
        op_result_t r = dl_download_versions(nullptr, ctx_.get());
        testing::internal::GetCapturedStdout();
        return r;
    }
    std::string version_dir() const { return tmp_ / "dl/Linux/x86_64"; }

    // www_ must stay declared before web_, which is constructed from www_.path().
    TempDir www_;
    NginxServer web_{www_.path()};
};

TEST_F(DownloadRun, SizesFromTheIndexDoNotWrap) {
    // The index may give any size up to the largest 64-bit one.
    version_->torrent_file = publish("calivane.sfx", "#!/bin/sh\nexit 0\n");
    // The version and the template each claim the largest 64-bit size, so adding them directly
    // would overflow; both progress totals must still come out as LARGEST.
    version_->disk_usage.archive_size = LARGEST;
    add_template("Web server", publish("web.tar", "web\n"), LARGEST);

    ASSERT_EQ(download(), OP_DONE) << log_.text();

    EXPECT_EQ(g_download_progress.total_bytes, LARGEST);
    EXPECT_EQ(g_download_progress.done_bytes, LARGEST);
    // Two files are recorded: the version's payload at index 0 and the template's, under
    // templates/, at index 1.
    ASSERT_EQ(vec_count(ctx_->downloaded_files), 2);
    EXPECT_EQ(std::string(vec_text(ctx_->downloaded_files, 1)), version_dir() + "/templates/web.tar");
}

TEST_F(DownloadRun, AFailedRunKeepsItsReasonAndStatusPastTheUpdates) {
    // The update fetches after the failure get answers of their own.
    testkit::write_file(www_ / "updates/patch.bin", "patch\n");
    testkit::write_file(www_ / "updates/list.xml", "<cvupdates><u><URL>" +
                                                       web_.url("/updates/patch.bin") +
                                                       "</URL></u></cvupdates>");
    version_->updates = web_.url("/updates/list.xml");
    // The version's torrent is absent from the server, so the run fails with a 404 before it
    // fetches any payload.
    version_->torrent_file = "torrents/gone.torrent";

    EXPECT_EQ(download(), OP_ERROR);

    // The last log line and the last response code must still be the 404, not the 200s of the
    // update fetches that follow it.
    EXPECT_EQ(std::string(log_last_message()), "[transport] 404 not found");
    EXPECT_EQ(http_last_response_code(), 404);
    EXPECT_EQ(testkit::read_file(version_dir() + "/updates/patch.bin"), "patch\n");
    // The server must have seen exactly these three requests, the failed torrent first.
    EXPECT_EQ(testkit::requests_once(web_, 3),
              (std::vector<std::string>{"GET /torrents/gone.torrent 404 -",
                                        "GET /updates/list.xml 200 -",
                                        "GET /updates/patch.bin 200 -"}));
}

TEST_F(DownloadRun, NothingIsWrittenThroughALinkBelowTheDownloadDirectory) {
    version_->torrent_file = publish("calivane.sfx", "#!/bin/sh\nexit 0\n");
    add_template("Web server", publish("web.tar", "web\n"), 4);
    const std::string outside = tmp_ / "outside", victim = outside + "/victim";
    struct link_case {
        std::string link, target;
        int fetched;  // payloads in place before the refusal
    };
    // Links replace the version payload, the templates directory, the template payload, or the
    // platform directory. fetched is 1 where the version payload was already written before the
    // template step was refused.
    const link_case cases[] = {
        {version_dir() + "/calivane.sfx", victim, 0},
        {version_dir() + "/templates", outside + "/dir", 1},
        {version_dir() + "/templates/web.tar", victim, 1},
        {tmp_ / "dl/Linux", outside + "/dir", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        testkit::remove_tree(tmp_ / "dl");
        testkit::remove_tree(outside);
        testkit::write_file(victim, "victim", 0644);
        testkit::write_file(outside + "/dir/.keep", "");
        // The link's parent directory is created through a placeholder file so that symlink has a
        // directory to go into.
        testkit::write_file(std::filesystem::path(c.link).parent_path() / ".keep", "");
        ASSERT_EQ(symlink(c.target.c_str(), c.link.c_str()), 0);

        EXPECT_EQ(download(), OP_ERROR);

        EXPECT_EQ(std::string(log_last_message()),
                  "[general] refusing to write through symbolic link " + c.link);
        EXPECT_EQ(vec_count(ctx_->downloaded_files), c.fetched);
        EXPECT_EQ(testkit::read_file(victim), "victim");
        // The link target keeps its content and its mode, and the outside directory still holds
        // only .keep.
        EXPECT_EQ(testkit::file_mode(victim), 0644);
        EXPECT_EQ(testkit::read_file(outside + "/dir/.keep"), "");
        std::error_code ec;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside + "/dir", ec),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(LocatePayload, APayloadReportedDoneIsOnDisk) {
    TempDir tmp;
    testkit::LogCapture log;
    // A torrent file named otherwise than the payload that it describes.
    testkit::write_file(tmp / "src/database.tar", "rows\n");
    // The torrent file's name without .torrent gives the derived path dl/database-latest, while
    // the torrent itself names database.tar.
    const std::string torrent = tmp / "meta/database-latest.torrent";
    testkit::make_torrent(tmp / "src/database.tar", torrent);
    const std::string broken = tmp / "meta/broken.torrent";
    testkit::write_file(broken, "not a torrent\n");
    const std::string dest = tmp / "dl";
    const std::string derived = dest + "/database-latest";
    const std::string missing = "[general] downloaded file " + derived + " is missing";

    struct payload_case {
        std::vector<std::string> present;  // files in the destination
        std::string torrent;
        op_result_t result;
        std::string path, message;  // message: the line logged, if any
    };
    // The derived file wins when present. Otherwise the payload named inside the torrent is used
    // and the mismatch is logged. An unreadable torrent leaves only the derived name, so the
    // result is an error even with database.tar present.
    const payload_case cases[] = {
        {{"database-latest", "database.tar"}, torrent, OP_DONE, derived, ""},
        {{"database.tar"},
         torrent,
         OP_DONE,
         dest + "/database.tar",
         "[general] torrent " + torrent + " names its payload database.tar, not database-latest"},
        {{}, torrent, OP_ERROR, derived, missing},
        {{"database.tar"}, broken, OP_ERROR, derived, missing},
    };
    for (const auto &c : cases) {
        testkit::remove_tree(dest);
        // The .keep file makes the destination directory exist while it holds no payload.
        testkit::write_file(dest + "/.keep", "");
        for (const auto &name : c.present)
            testkit::write_file(dest + "/" + name, "rows\n");
        char path[CTX_PATH_SIZE];
        ctx_set_field(path, derived.c_str());
        // Clears the last message so that a case that logs nothing can expect an empty one.
        log_restore_last_message("");
        EXPECT_EQ(dl_locate_payload(path, c.torrent.c_str(), dest.c_str()), c.result) << c.path;
        EXPECT_EQ(std::string(path), c.path);
        EXPECT_EQ(std::string(log_last_message()), c.message);
    }
}

}  // namespace

namespace {

TEST(LocatePayload, ALinkIsNoPayloadAndNamesAreLoggedFiltered) {
    TempDir tmp;
    testkit::LogCapture log;
    testkit::write_file(tmp / "src/database.tar", "rows\n");
    testkit::write_file(tmp / "outside/victim", "victim", 0644);
    const std::string dest = tmp / "dl";
    testkit::write_file(dest + "/database.tar", "rows\n");
    // Names of the index and of torrent files may hold any character.
    const std::string torrent = tmp / "meta/data\xc2\x9b\nFORGED x.torrent";
    testkit::make_torrent(tmp / "src/database.tar", torrent);
    const std::string derived = dest + "/data\xc2\x9b\nFORGED x";
    // The derived name is a link to an outside file. It is not taken as the payload, and path
    // moves to database.tar, the name inside the torrent.
    ASSERT_EQ(symlink((tmp / "outside/victim").c_str(), derived.c_str()), 0);
    char path[CTX_PATH_SIZE];
    ctx_set_field(path, derived.c_str());

    EXPECT_EQ(dl_locate_payload(path, torrent.c_str(), dest.c_str()), OP_DONE);

    EXPECT_EQ(std::string(path), dest + "/database.tar");
    // Control characters in both names are logged as ?, and the raw bytes must not appear anywhere
    // in the captured log.
    EXPECT_EQ(std::string(log_last_message()),
              "[general] torrent " + (tmp / "meta/data??FORGED x.torrent") +
                  " names its payload database.tar, not data??FORGED x");
    EXPECT_EQ(log.text().find("\xc2\x9b"), std::string::npos);
}

}  // namespace
