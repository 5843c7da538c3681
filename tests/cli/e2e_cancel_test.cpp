// A termination signal ends an unattended run at the step where it comes:
// during the update fetches that follow the archives, the run fails as a
// cancelled download does, and nothing after that step starts.
#include <csignal>
#include <cstring>

#include "e2e_fixture.h"
#include "fixtures/servers.h"
#include "fixtures/testkit.h"

namespace {

using namespace e2e;
using testkit::FixtureRepo;

class CancelTest : public E2eTest {};

TEST_F(CancelTest, ASignalDuringTheUpdatesFailsTheRunAndNothingFollows) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    FixtureRepo repo(no_seeder());
    const std::string index = repo.file("cvkitrunner/data/index.xml");
    const std::string list = repo.web().url("/updates/list.xml");
    // The index must name the update list URL; otherwise find returns npos and the replace below
    // throws.
    ASSERT_NE(index.find(list), std::string::npos);
    const std::string dir = download_dir() + "/Linux/" + FixtureRepo::host_arch();
    testkit::TempDir record;

    const struct {
        const char *command;
        bool list_stalls;  // else the first file of the list
        int sig;
    } cases[] = {
        {"download", true, SIGINT},
        {"download", false, SIGTERM},
        {"install", true, SIGTERM},
        {"install", false, SIGINT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.list_stalls ? ", the list, " : ", a file, ") +
                     strsignal(c.sig));
        testkit::TrickleServer stalled;
        const std::string path = c.list_stalls ? "/updates/list.xml" : "/updates/files/patch-1.bin";
        std::string list_url = stalled.url(path);
        // For a stalled file, a list is written whose first update sits on the stalled server and
        // whose second sits on the repository's server, so patch-2.bin appearing would show the
        // run went on past the cancel.
        if (!c.list_stalls) {
            repo.write("updates/stalling.xml",
                       "<cvupdates><u><URL>" + stalled.url(path) + "</URL></u><u><URL>" +
                           repo.web().url("/updates/files/patch-2.bin") + "</URL></u></cvupdates>");
            list_url = repo.web().url("/updates/stalling.xml");
        }
        // Each pass starts the replacement from the unchanged index, so earlier stalled URLs do
        // not pile up.
        std::string changed = index;
        changed.replace(index.find(list), list.size(), list_url);
        repo.write("cvkitrunner/data/index.xml", changed);
        // Downloads and the archive record are cleared so the checks below see this pass only, and
        // the log size marks where this pass's lines begin.
        testkit::remove_tree(download_dir());
        testkit::remove_tree(record / "sfx-args");
        const size_t logged = log().size();

        LiveRun run(home_.path(), {c.command, "--repo", repo.url(), "-t", "none"},
                    {{"FAKE_SFX_RECORD", record.path()}});
        // Once the stalled server has received the request, the run is blocked in that fetch when
        // the signal arrives.
        ASSERT_TRUE(run.wait_until(
            [&] { return stalled.requests().find(path) != std::string::npos; }))
            << run.out() << run.err() << log();
        run.signal(c.sig);

        EXPECT_EQ(run.wait_for_exit(5s), 255) << run.err() << log().substr(logged);
        EXPECT_EQ(run.err(), "\nDownload failed - [transport] download was terminated by user\n");
        // The archive was fetched before the updates and stays.
        EXPECT_TRUE(testkit::exists(dir + "/calivane-4.7.0-" + FixtureRepo::host_arch() + ".sfx"));
        // The update after the cancelled one, the README, the archive.
        EXPECT_FALSE(testkit::exists(dir + "/updates/patch-2.bin"));
        EXPECT_FALSE(testkit::exists(dir + "/README"));
        // No sfx-args file in the directory given as FAKE_SFX_RECORD shows the archive was never
        // run.
        EXPECT_FALSE(testkit::exists(record / "sfx-args"));
        EXPECT_EQ(log().find("[general] extracting", logged), std::string::npos)
            << log().substr(logged);
    }
}

}  // namespace
