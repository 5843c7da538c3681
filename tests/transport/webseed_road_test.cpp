// A download whose only web seed can't be used ends with its reason, as the
// user sees it: the download command of the program, its exit status,
// standard error and log. The program here is the one that ships with its
// web seeds tried again every second (not every 15), so that giving one up
// takes seconds.
#include "fixtures/repo/fixture_repo.h"
#include "fixtures/servers.h"
#include "fixtures/testkit.h"

namespace {

using testkit::FixtureRepo;

size_t occurrences(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(WebSeedRoad, AWebSeedThatFailsBeforeItsFirstByteEndsTheDownloadAsARefusedOneDoes) {
    testkit::RepoOptions without_seeder;
    without_seeder.seeder = false;
    FixtureRepo repo(without_seeder);
    testkit::NginxServer https(repo.root(),
                               {.limit_rate = "", .extra = "", .tls = true, .port = 0});
    const std::string archive = "calivane-4.7.0-" + FixtureRepo::host_arch() + ".sfx";
    const std::string path = "/payloads/" + archive;
    struct Case {
        const char *what;
        std::string url;
        std::string reason;
    };
    const Case cases[] = {
        // The control: the rule that the others follow.
        {"refused", "http://127.0.0.1:" + std::to_string(testkit::free_port()) + path,
         "Connection refused"},
        {"untrusted certificate", https.url(path), "certificate verify failed"},
        {"https on a plain port", "https://127.0.0.1:" + std::to_string(repo.web().port()) + path,
         "wrong version number"},
    };
    size_t refused_tries = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        testkit::make_torrent(repo.root() + path, repo.root() + "/torrents/" + archive + ".torrent",
                              {.trackers = {}, .web_seeds = {c.url}, .v1_only = false,
                               .piece_size = 0});
        testkit::TempDir home;
        testkit::RunOptions opts;
        opts.env["HOME"] = home.path();
        opts.locale = "C";
        opts.timeout_seconds = 90;

        auto r = testkit::run({KR_QUICK_WEBSEEDS_PROGRAM, "download", "--repo", repo.url(), "-t",
                               "none"},
                              opts);

        const std::string line =
            "[http transport] general error (" + c.reason + ") for url " + c.url;
        const std::string log = testkit::read_file(home / "calivane/logs/cvkitrunner.log");
        EXPECT_EQ(r.status, 255) << log;
        EXPECT_EQ(r.err, "\nDownload failed - " + line + "\n");
        // Each try is a warning, and a web seed has as many as a refused one.
        const size_t tries = occurrences(log, "[WARN] " + line + "\n");
        EXPECT_GT(tries, 1u) << log;
        if (refused_tries == 0)
            refused_tries = tries;
        EXPECT_EQ(tries, refused_tries) << log;
    }
}

}  // namespace
