// The download command end to end: a repository on 127.0.0.1 (nginx with
// web seeds, a seeder behind a tracker), the program as a process.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "core/util.h"
#include "e2e_fixture.h"
#include "fixtures/servers.h"
#include "fixtures/testkit.h"
#include "index/version_dir.h"

namespace {

using namespace e2e;
using testkit::FixtureRepo;

// Sizes in expected console text go through util_format_size, so expectations follow its
// formatting instead of hard-coded strings.
std::string size_text(int64_t bytes) { return util_format_size(bytes, 0, ""); }

// The files under a directory, relative to it.
std::set<std::string> files_under(const std::string &dir) {
    std::set<std::string> files;
    std::error_code ec;
    // Errors go to ec, so a missing directory gives an empty set instead of throwing. The substr
    // drops dir and one separator, so dir must not end in a slash.
    for (const auto &e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file())
            files.insert(e.path().string().substr(dir.size() + 1));
    return files;
}

std::string readme(const char *const *lines, int count) {
    std::string text;
    // Every line, the last included, gets a newline, matching the README the program writes.
    for (int i = 0; i < count; ++i)
        text += std::string(lines[i]) + "\n";
    return text;
}

class DownloadTest : public E2eTest {
protected:
    // The console line of a finished file: prefix, colon, blank, sizes.
    static std::string done_line(int n, int count, const std::string &name, int64_t size) {
        char line[256];
        // %6.6s pads a shorter size text to six columns and cuts a longer one at six. Both sides
        // show the full size because the file is finished.
        snprintf(line, sizeof line, "[%d/%d] %s: %6.6s / %6.6s (100%%)\n", n, count, name.c_str(),
                 size_text(size).c_str(), size_text(size).c_str());
        return line;
    }
    int64_t payload(FixtureRepo &repo, const std::string &name) {
        // A payload's size is the length of its fixture bytes in the repository.
        return static_cast<int64_t>(repo.file("payloads/" + name).size());
    }
    std::string summary_row(const std::string &label, const char *set, int64_t size) {
        char line[256];
        // The label is left-aligned in 40 columns, the set name right-aligned in 15 and the size
        // in 10, each cut if longer.
        snprintf(line, sizeof line, "   %-40.40s %15.15s %10.10s\n", label.c_str(), set,
                 size_text(size).c_str());
        return line;
    }
    // An unattended download into dir, with a tmpfs of that size mounted on
    // it in a mount namespace of the program's own.
    testkit::RunResult download_on_tmpfs(FixtureRepo &repo, const std::string &size,
                                         const std::string &dir) {
        testkit::RunOptions opts;
        opts.env["HOME"] = home_.path();
        opts.locale = "C";
        opts.timeout_seconds = 60;
        // sh gets dir as $0 and the program with its arguments as $@. It mounts the tmpfs on dir,
        // then replaces itself with the program, which runs inside the new namespace and sees the
        // mount.
        return testkit::run({"/usr/bin/unshare", "-m", "/bin/sh", "-c",
                             "mount -t tmpfs -o size=" + size + " kr-test \"$0\" && exec \"$@\"",
                             dir, testkit::program_path(), "download", "--repo", repo.url(), "-t",
                             "none", "--download-dir", dir},
                            opts);
    }
};

TEST_F(DownloadTest, TheHostsVersionWithItsDefaultTemplates) {
    FixtureRepo repo;
    const std::string arch = FixtureRepo::host_arch();
    const std::string sfx = "calivane-4.7.0-" + arch + ".sfx";
    const int64_t sfx_size = payload(repo, sfx), web = payload(repo, "web-server.tar"),
                  modules = payload(repo, "web-modules.tar");

    // With no platform, architecture or template option, the run takes the host's platform and
    // architecture and the default template set.
    auto r = run({"download", "--repo", repo.url()});

    ASSERT_EQ(r.status, 0) << r.err << log();
    EXPECT_EQ(r.err, "");
    // Three files come down, so the total is the archive plus both templates, and each done line
    // counts out of 3. Free space varies by host, so the expected text holds FREE in its place.
    EXPECT_EQ(masked(screen(r.out)),
              "Downloading index files...\n"
              "Components for download:\n" +
                  summary_row("Calivane Orvelle 4.7/" + arch, "(Default set)",
                              sfx_size + web + modules) +
                  "     Web server\n"
                  "\nThe total download size:   " + size_text(sfx_size + web + modules) + "\n"
                  "The available free space:  FREE\n\n"
                  "Downloading distribution(s)...\n" +
                  done_line(1, 3, "Calivane Orvelle 4.7", sfx_size) +
                  done_line(2, 3, "Web server", web) + done_line(3, 3, "Web modules", modules));
    const std::string dir = download_dir() + "/Linux/" + arch;
    // Each file fetched by torrent leaves a dot-named .fastresume beside it; the update files and
    // the README have none.
    EXPECT_EQ(files_under(dir),
              (std::set<std::string>{sfx, "." + sfx + ".fastresume", "README",
                                     "templates/web-server.tar", "templates/.web-server.tar.fastresume",
                                     "templates/web-modules.tar",
                                     "templates/.web-modules.tar.fastresume", "updates/patch-1.bin",
                                     "updates/patch-2.bin"}));
    EXPECT_TRUE(testkit::read_file(dir + "/" + sfx) == repo.file("payloads/" + sfx));
    EXPECT_TRUE(testkit::read_file(dir + "/templates/web-server.tar") ==
                repo.file("payloads/web-server.tar"));
    EXPECT_EQ(testkit::read_file(dir + "/updates/patch-1.bin"), "first update\n");
    EXPECT_EQ(testkit::read_file(dir + "/README"), readme(README_TEXT, README_TEXT_LINES));
    // The archive must be left executable by its owner.
    EXPECT_EQ(std::filesystem::status(dir + "/" + sfx).permissions() &
                  std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
}

TEST_F(DownloadTest, AnotherPlatformWithEveryTemplate) {
    FixtureRepo repo;
    const int64_t exe = payload(repo, "calivane4.6_x86_64.exe"),
                  tools = payload(repo, "windows-tools.zip");

    // --platforms w2k3 picks the other platform's version, and --templates full picks the full
    // set.
    auto r = run({"download", "--repo", repo.url(), "--platforms", "w2k3", "--templates", "full"});

    ASSERT_EQ(r.status, 0) << r.err << log();
    EXPECT_EQ(masked(screen(r.out)),
              "Downloading index files...\n"
              "Components for download:\n" +
                  summary_row("Calivane Orvelle 4.6 for Windows/x86_64", "(Full set)",
                              exe + tools) +
                  "     Windows tools\n"
                  "\nThe total download size:   " + size_text(exe + tools) + "\n"
                  "The available free space:  FREE\n\n"
                  "Downloading distribution(s)...\n" +
                  done_line(1, 2, "Calivane Orvelle 4.6 for Windows", exe) +
                  done_line(2, 2, "Windows tools", tools));
    // The templates of a Windows version lie beside its archive.
    const std::string dir = download_dir() + "/w2k3/x86_64";
    // No updates directory is made for this version, and its README carries the foreign text.
    EXPECT_EQ(files_under(dir),
              (std::set<std::string>{"calivane4.6_x86_64.exe", ".calivane4.6_x86_64.exe.fastresume",
                                     "windows-tools.zip", ".windows-tools.zip.fastresume",
                                     "README"}));
    EXPECT_EQ(testkit::read_file(dir + "/README"),
              readme(README_FOREIGN_TEXT, README_FOREIGN_TEXT_LINES));
}

TEST_F(DownloadTest, EveryTemplateFromEachSource) {
    // "Mail server" comes from the seeder; "Database" has a torrent file
    // named otherwise than its payload.
    FixtureRepo repo;
    const std::string arch = FixtureRepo::host_arch();
    // The -t value is split at the semicolon and each part matched to a template, as the stderr
    // lines report. -X gives the architecture and -S the platform.
    auto r = run({"download", "--repo", repo.url(), "-t", "mail;data", "-X", arch, "-S", "Linux"});

    ASSERT_EQ(r.status, 0) << r.err << log();
    EXPECT_EQ(r.err, "matched 'Mail server' 'mail'\nmatched 'Database' 'data'\n");
    EXPECT_NE(r.out.find("(Custom set)"), std::string::npos) << r.out;
    const std::string dir = download_dir() + "/Linux/" + arch + "/templates";
    EXPECT_TRUE(testkit::read_file(dir + "/mail-server.tar") == repo.file("payloads/mail-server.tar"));
    EXPECT_TRUE(testkit::read_file(dir + "/database.tar") == repo.file("payloads/database.tar"));
    // The payload name inside the torrent wins over the index's name: a warning is logged and the
    // file lands as database.tar.
    EXPECT_NE(log().find("[WARN] [general] torrent " + (home_ / "calivane/meta/database-latest.torrent") +
                         " names its payload database.tar, not database-latest\n"),
              std::string::npos);
    // Only the chosen templates come down.
    EXPECT_FALSE(testkit::exists(dir + "/web-server.tar"));
}

TEST_F(DownloadTest, NothingToTakeOrNoRoomForIt) {
    // With no seeder and an index claiming an archive of 2^60 bytes, no disk can hold the
    // download.
    FixtureRepo repo(repo_options([](testkit::RepoOptions &o) {
        o.seeder = false;
        o.claimed_archive_size = int64_t(1) << 60;
    }));
    // No distribution exists for sparc, so the run stops after the index with status 255.
    auto r = run({"download", "--repo", repo.url(), "--archs", "sparc"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "Downloading index files...\n");
    EXPECT_EQ(r.err, "No distributions available to download\n");

    // The space check fails before any transfer, and stdout ends with the totals and the masked
    // free space.
    r = run({"download", "--repo", repo.url(), "-t", "none"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "\nError! There is not enough free disk space forCalivane download.\n");
    EXPECT_EQ(masked(r.out).substr(r.out.find("\nThe total")),
              "\nThe total download size:   " + size_text(int64_t(1) << 60) + "\n"
              "The available free space:  FREE\n\n");

    // --ignore-diskspace-errors turns the error into a warning on stderr, and the download
    // completes with its README.
    r = run({"download", "--repo", repo.url(), "-t", "none", "--ignore-diskspace-errors"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "\nWarning! There is not enough free disk space forCalivane download.\n");
    EXPECT_TRUE(testkit::exists(download_dir() + "/Linux/" + FixtureRepo::host_arch() + "/README"));
}

// Past every 32-bit limit of sizes and offsets on the way: an archive over
// 4 GiB (sparse on the server), made executable, with its README. The run
// finds what a killed one leaves, the whole file allocated and its holes in
// place, checks all of it against the torrent and fetches from the web seed
// the pieces that carry data, across 2 GiB, across 4 GiB and at the end.
// (Under an emulator hashing is slow: a whole transfer would take minutes.)
TEST_F(DownloadTest, AnArchiveOverFourGiB) {
    // 4 GiB + 3 MiB + 77 bytes is 4298113101 bytes, past 2^32 and no round number.
    const int64_t size = (int64_t(4) << 30) + (int64_t(3) << 20) + 77;
    FixtureRepo repo(repo_options([&](testkit::RepoOptions &o) {
        o.seeder = false;
        o.archive_bytes = size;
    }));
    const std::string arch = FixtureRepo::host_arch();
    const std::string dir = download_dir() + "/Linux/" + arch;
    const std::string archive = dir + "/calivane-4.7.0-" + arch + ".sfx";
    ASSERT_EQ(util_mkdir_p(dir.c_str()), 0);
    // resize_file gives the archive its full length, all zeros and sparse, as a killed run leaves
    // it. The program must check every piece against the torrent and fetch only those that differ.
    testkit::write_file(archive, "");
    std::filesystem::resize_file(archive, static_cast<uintmax_t>(size));
    testkit::RunOptions opts;
    // Hashing more than 4 GiB needs far longer than the usual timeout.
    opts.timeout_seconds = 280;
    auto r = testkit::run_program(home_.path(), {"download", "--repo", repo.url(), "-t", "none"},
                                  opts);

    ASSERT_EQ(r.status, 0) << r.err << log();
    EXPECT_EQ(r.err, "");
    EXPECT_NE(screen(r.out).find(done_line(1, 1, "Calivane Orvelle 4.7", size)),
              std::string::npos)
        << r.out;
    ASSERT_EQ(std::filesystem::file_size(archive), static_cast<uintmax_t>(size));
    std::ifstream file(archive, std::ios::binary);
    const std::string sfx = testkit::read_file(testkit::fixtures_dir() + "/repo/fake-sfx");
    // The archive must start with the fake-sfx fixture, and each position from large_archive_marks
    // must hold the mark.
    std::string start(sfx.size(), '\0');
    file.read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_TRUE(start == sfx);
    for (int64_t at : testkit::large_archive_marks(size)) {
        // sizeof counts the terminating NUL of the mark array, hence the minus one.
        std::string mark(sizeof testkit::LARGE_ARCHIVE_MARK - 1, '\0');
        file.seekg(at);
        file.read(mark.data(), static_cast<std::streamsize>(mark.size()));
        EXPECT_EQ(mark, testkit::LARGE_ARCHIVE_MARK) << "at " << at;
    }
    EXPECT_EQ(std::filesystem::status(archive).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::owner_exec);
    EXPECT_EQ(testkit::read_file(dir + "/README"), readme(README_TEXT, README_TEXT_LINES));
    // The web seed was asked for bytes past 4 GiB.
    int64_t furthest = -1;
    std::string asked;
    for (const std::string &line : repo.web().requests()) {
        // In a logged request, the text 11 characters past the start of " 206 bytes=" is the first
        // byte of a partial response; stoll reads it up to the dash.
        const size_t range = line.find(" 206 bytes=");
        if (line.starts_with("GET /payloads/calivane-4.7.0-") && range != std::string::npos)
            furthest = std::max<int64_t>(furthest, std::stoll(line.substr(range + 11)));
        asked += line + "\n";
    }
    // At least one range must begin at or past 2^32, which is 4294967296.
    EXPECT_GE(furthest, int64_t(1) << 32) << asked;
}

// The download directory on a file system of 20 TiB, more blocks than 32
// bits count: a tmpfs in a mount namespace of the run's own.
TEST_F(DownloadTest, TheVerdictOnAFileSystemOver16TiB) {
    if (!private_mounts_allowed())
        GTEST_SKIP() << "no mount namespace can be made here";
    const std::string big = home_ / "big";
    ASSERT_EQ(util_mkdir_p(big.c_str()), 0);
    // The empty tmpfs shows all its 20 TiB as free.
    const std::string free_line = "The available free space:  " + size_text(int64_t(20) << 40);
    struct verdict_case {
        int64_t claimed;
        int status;
        std::string err;
    };
    // 1000 GiB fits on the 20 TiB tmpfs and passes. 25 TiB exceeds it and must fail with status
    // 255.
    const verdict_case cases[] = {
        {int64_t(1000) << 30, 0, ""},
        {int64_t(25) << 40, 255,
         "\nError! There is not enough free disk space forCalivane download.\n"},
    };
    for (const verdict_case &c : cases) {
        FixtureRepo repo(repo_options([&](testkit::RepoOptions &o) {
            o.seeder = false;
            o.claimed_archive_size = c.claimed;
        }));
        auto r = download_on_tmpfs(repo, "20T", big);
        EXPECT_EQ(r.status, c.status) << size_text(c.claimed) << "\n" << r.out << r.err;
        EXPECT_EQ(r.err, c.err) << size_text(c.claimed);
        EXPECT_NE(r.out.find("\nThe total download size:   " + size_text(c.claimed) + "\n" +
                             free_line + "\n"),
                  std::string::npos)
            << r.out;
    }
}

TEST_F(DownloadTest, AFailedTorrentEndsTheRunAndKeepsItsReason) {
    FixtureRepo repo(no_seeder());
    const std::string arch = FixtureRepo::host_arch();
    const std::string torrent = "/torrents/web-server.tar.torrent";
    // The front server is configured to answer the web-server torrent with a 302 to the same file
    // on the repository.
    testkit::NginxServer front(repo.root(), in_front_of(repo, "    location = " + torrent +
                                                              " { return 302 " + repo.url() +
                                                              torrent + "; }\n"));
    struct failure_case {
        const char *removed;  // none: nothing
        std::string repository;
        std::string reason;
    };
    // Removals are never undone, so the cases build up: the third runs with the payload already
    // gone, and its reported reason is the missing torrent.
    const failure_case cases[] = {
        {nullptr, front.url(""),
         "[transport] server response: 302 (redirect to " + repo.url() + torrent +
             ", not followed)"},
        {"payloads/web-server.tar", repo.url(),
         "[http transport] general error (404 Not Found) for url " + repo.url() +
             "/payloads/web-server.tar"},
        {"torrents/web-server.tar.torrent", repo.url(), "[transport] 404 not found"},
    };
    for (const auto &c : cases) {
        if (c.removed != nullptr)
            repo.remove(c.removed);
        auto r = run({"download", "--repo", c.repository});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.err, "\nDownload failed - " + c.reason + "\n") << log();
        const std::string dir = download_dir() + "/Linux/" + arch;
        // The archive, fetched before the web-server template, stays after the failure.
        EXPECT_TRUE(testkit::exists(dir + "/calivane-4.7.0-" + arch + ".sfx"));
        // The updates are fetched after a failure too.
        EXPECT_EQ(testkit::read_file(dir + "/updates/patch-2.bin"), "second update\n");
        // The README appears only after a run without failure.
        EXPECT_FALSE(testkit::exists(dir + "/README"));
        // Cleared so the next case starts from an empty directory.
        testkit::remove_tree(dir);
    }
}

TEST_F(DownloadTest, AnUpdateThatIsNotFetchedIsNamedAndTheDownloadStands) {
    FixtureRepo repo(no_seeder());
    // The first update file of the list is moved elsewhere.
    testkit::NginxServer moved(repo.root(), {.limit_rate = "",
                                             .extra = "    location / { return 301 " + repo.url() +
                                                      "$request_uri; }\n",
                                             .tls = false,
                                             .port = 0});
    // The moved server answers every path with a 301 to the same path on the repository, and the
    // first update's URL in the list is pointed at it.
    const std::string first = "/updates/files/patch-1.bin";
    std::string list = repo.file("updates/list.xml");
    ASSERT_NE(list.find(repo.url() + first), std::string::npos);
    list.replace(list.find(repo.url() + first), (repo.url() + first).size(), moved.url(first));
    repo.write("updates/list.xml", list);

    auto r = run({"download", "--repo", repo.url(), "-t", "none"});

    // A lost update becomes a warning on stderr and in the log. The status stays 0, and the other
    // update and the README are written.
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string warning = "[general] update file " + moved.url(first) +
                                " not fetched: server response: 301 (redirect to " + repo.url() +
                                first + ", not followed)";
    EXPECT_EQ(r.err, "Warning - " + warning + "\n");
    EXPECT_NE(log().find("[WARN] " + warning + "\n"), std::string::npos) << log();
    const std::string dir = download_dir() + "/Linux/" + FixtureRepo::host_arch();
    EXPECT_FALSE(testkit::exists(dir + "/updates/patch-1.bin"));
    EXPECT_EQ(testkit::read_file(dir + "/updates/patch-2.bin"), "second update\n");
    EXPECT_TRUE(testkit::exists(dir + "/README"));
}

TEST_F(DownloadTest, AConsoleThatIsFullOrClosedLeavesTheDownloadItsStatus) {
    // The progress is decoration; closed, the console takes no file of ours.
    FixtureRepo repo(no_seeder());
    const std::string readme = download_dir() + "/Linux/" + FixtureRepo::host_arch() + "/README";
    // With /dev/full, writes to stdout fail. With >&-, descriptor 1 is closed, so the next file
    // the program opens could take it and receive console output. The log must therefore hold no
    // progress line, and it is cleared each pass so the search sees only this run.
    for (const char *redirections : {">/dev/full", ">&-"}) {
        testkit::remove_tree(download_dir());
        testkit::remove_tree(home_ / "calivane/logs");
        auto r = run({"download", "--repo", repo.url(), "-t", "none"}, {}, redirections);
        EXPECT_EQ(r.status, 0) << redirections << "\n" << r.err;
        EXPECT_TRUE(testkit::exists(readme)) << redirections;
        EXPECT_EQ(log().find("[1/1]"), std::string::npos) << redirections << "\n" << log();
        EXPECT_NE(log().find("[INFO] [transport] downloaded ("), std::string::npos) << log();
    }
}

TEST_F(DownloadTest, ADownloadDirectoryOnATmpfsIsMeasured) {
    if (!private_mounts_allowed())
        GTEST_SKIP() << "no mount namespace can be made here";
    FixtureRepo repo(repo_options([](testkit::RepoOptions &o) {
        o.seeder = false;
        // 3 MiB is claimed against a 2 MiB tmpfs. The free figure must be the tmpfs's 2 MiB, not
        // that of the file system beneath it.
        o.claimed_archive_size = 3 << 20;
    }));
    // A tmpfs of 2 MiB, in a mount namespace of the program's own.
    const std::string dir = home_ / "small";
    ASSERT_EQ(util_mkdir_p(dir.c_str()), 0);
    auto r = download_on_tmpfs(repo, "2m", dir);
    EXPECT_EQ(r.status, 255) << r.err;
    EXPECT_NE(r.out.find("The total download size:   " + size_text(3 << 20) +
                         "\nThe available free space:  " + size_text(2 << 20) + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.err, "\nError! There is not enough free disk space forCalivane download.\n");
}

TEST_F(DownloadTest, SigtermEndsTheDownload) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    FixtureRepo repo(repo_options([](testkit::RepoOptions &o) {
        // At a rate of 8k, the web-server template is slow enough to be caught mid-transfer.
        o.limit_rate = "8k";
        o.seeder = false;
    }));
    LiveRun run(home_.path(), {"download", "--repo", repo.url()});
    // Its torrent under way: a share of it shown.
    ASSERT_TRUE(run.wait_until([&] {
        const std::string out = run.out();
        const size_t item = out.find("[2/3] Web server");
        return item != std::string::npos && out.find("%)", item) != std::string::npos;
    })) << run.out() << run.err() << log();
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait_for_exit(5s), 255);
    EXPECT_EQ(run.err(), "\nDownload failed - [transport] download was terminated by user\n");
    // No README is written after a cancel.
    EXPECT_FALSE(testkit::exists(download_dir() + "/Linux/" + FixtureRepo::host_arch() + "/README"));
}

TEST_F(DownloadTest, ASignalEndsAStalledTransferAtOnce) {
    KR_NEEDS(signals_keep_thread_state, NO_THREAD_STATE_AFTER_SIGNALS);
    // A server that stalls never ends a transfer by itself.
    testkit::TrickleServer stalled;
    FixtureRepo repo(repo_options([](testkit::RepoOptions &o) {
        o.limit_rate = "8k";
        o.seeder = false;
    }));
    // The update list that follows the host's archives stalls.
    std::string index = repo.file("cvkitrunner/data/index.xml");
    const std::string list = repo.web().url("/updates/list.xml");
    ASSERT_NE(index.find(list), std::string::npos);
    // The stalled server's URL replaces the update list's, so a run that reaches the updates hangs
    // there until signalled.
    index.replace(index.find(list), list.size(), stalled.url("/updates/list.xml"));
    repo.write("cvkitrunner/data/index.xml", index);

    const struct {
        const char *what;
        int sig;
        std::string repository;
        std::function<bool(const LiveRun &)> going;
        std::string failure;
    } cases[] = {
        {"the index", SIGINT, stalled.url("/cv"),
         [&](const LiveRun &) {
             return stalled.requests().find("/cv/cvkitrunner/data/index.xml") !=
                    std::string::npos;
         },
         "Unable download index file - [transport] download was terminated by user\n"},
        {"a torrent, then the update list after its cancel", SIGTERM, repo.url(),
         [&](const LiveRun &run) {
             return run.out().find("[2/3] Web server") != std::string::npos &&
                    log().find("web-server.tar.torrent\n") != std::string::npos;
         },
         "\nDownload failed - [transport] download was terminated by user\n"},
    };
    // In the first case the repository itself is the stalled server, so the index fetch hangs. In
    // the second, the signal comes during the web-server torrent; the update list is still fetched
    // afterwards and stalls. The run can then exit within 5 seconds only if the cancel also ends
    // that fetch.
    for (const auto &c : cases) {
        const size_t logged = log().size();
        LiveRun run(home_.path(), {"download", "--repo", c.repository});
        ASSERT_TRUE(run.wait_until([&] { return c.going(run); })) << c.what << run.err() << log();
        run.signal(c.sig);
        EXPECT_EQ(run.wait_for_exit(5s), 255) << c.what << "\n" << run.err() << log();
        EXPECT_EQ(run.err(), c.failure) << c.what;
        // The cancel must be logged at INFO level after this case's log offset.
        EXPECT_NE(log().find("[INFO] [transport] download was terminated by user", logged),
                  std::string::npos)
            << c.what;
    }
}

TEST_F(DownloadTest, ThroughTheProxyAndNoSecretShows) {
    FixtureRepo repo(no_seeder());
    // The proxy demands this login. The password must appear in none of stdout, stderr or the log.
    testkit::SquidProxy proxy("kruser", "kr-secret-pw");
    auto r = run({"download", "--repo", repo.url(), "--proxy", proxy.address(), "--proxy-login",
                  "kruser", "--proxy-passw", "kr-secret-pw"});
    ASSERT_EQ(r.status, 0) << r.err << log();
    EXPECT_TRUE(testkit::exists(download_dir() + "/Linux/" + FixtureRepo::host_arch() +
                                "/templates/web-modules.tar"));
    for (const std::string &where : {r.out, r.err, log()})
        EXPECT_EQ(where.find("kr-secret-pw"), std::string::npos);
}

}  // namespace
